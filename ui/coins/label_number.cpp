/*
 * Converts between a counter label's text and numbers.
 */
#include "ui/coins/label_number.h"

#include <charconv>
#include <cmath>

namespace DaradEzivoduvora::UI {

int ParseLabelNumber(const std::string& text) {
    int number = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [last, error] = std::from_chars(begin, end, number);
    // The whole text must be used up: "+12" gives 12, while "12 coins" and a number too large for
    // int give 0.
    if (error != std::errc() || last != end) return 0;
    return number;
}

std::string CountedNumberText(float value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

}  // namespace DaradEzivoduvora::UI
