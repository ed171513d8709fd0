#include "engine/core/misuse.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine::detail {

void ReportMisuse(const std::string& message) {
    if (kCheckedBuild) StopOnMisuse(message);
    log::Error("{}", message);
}

void StopOnMisuse(const std::string& message) {
    log::Error("{}", message);
    // Straight to stderr as well: a console sink may be set above errors, and the process
    // ends before anything else is flushed.
    std::fputs(("misuse: " + message + "\n").c_str(), stderr);
    std::abort();
}

}  // namespace engine::detail
