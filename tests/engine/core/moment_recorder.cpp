/*
 * Turns component moments into "label:moment" lines, such as "a:start", in one journal shared by
 * all recorders.
 */
#include "moment_recorder.h"

namespace velkar_test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

bool MomentRecorder::recordFrames = true;

void MomentRecorder::Note(const char* moment) {
    std::string text(moment);
    // The moments that repeat from frame to frame are dropped here, so quiet tests see only
    // lifecycle changes.
    if (!recordFrames && (text == "frame" || text == "after" || text == "physics")) return;
    Journal().push_back(label + ":" + text);
}

}  // namespace velkar_test

VELKAR_REFLECT(velkar_test::MomentRecorder) {
    type.Field<&MomentRecorder::label>()
        .Field<&MomentRecorder::buddy>()
        .Field<&MomentRecorder::partner>()
        .Field<&MomentRecorder::friends>();
}
