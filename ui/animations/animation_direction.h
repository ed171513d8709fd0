// DaradEzivoduvora::UI::AnimationDirection: which way an anchored move runs.
#pragma once

namespace DaradEzivoduvora::UI {

enum class AnimationDirection { StartToEnd = 0, EndToStart = 1 };

}  // namespace DaradEzivoduvora::UI
