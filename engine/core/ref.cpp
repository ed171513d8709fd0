/*
 * Words the message for a dereferenced absent Ref, telling a reference that never had a target
 * from one whose target is gone, then stops through StopOnMisuse.
 */
#include "engine/core/ref.h"

#include <string>

#include "engine/core/misuse.h"

namespace engine::detail {

void AbsentTargetUsed(std::string_view type, const Life* life) {
    std::string message = "Ref<" + std::string(type) + "> used with no target: ";
    if (!life) {
        message += "it was never given one";
    } else {
#if VELKAR_CHECKED
        // An empty epitaph gets the plain wording.
        message += life->epitaph.empty() ? std::string("its target is gone")
                                         : "its target, " + life->epitaph + ", was destroyed";
#else
        message += "its target is gone";
#endif
    }
    StopOnMisuse(message);
}

}  // namespace engine::detail
