// The whole number a counter label shows, and how a counted value is written into it.
#pragma once

#include <string>

namespace DaradEzivoduvora::UI {

// The label's text read as a decimal integer; 0 when it holds anything else (a scene text).
int ParseLabelNumber(const std::string& text);
// A counted value as the label shows it: truncated toward zero, in plain decimal form.
std::string CountedNumberText(float value);

}  // namespace DaradEzivoduvora::UI
