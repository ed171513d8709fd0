// Test components that write each moment they receive into one shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace velkar_test {

std::vector<std::string>& Journal();

class MomentRecorder : public engine::Component {
    VELKAR_REFLECTED(MomentRecorder);

public:
    explicit MomentRecorder(std::string name = "?") : label(std::move(name)) {}

    std::string label;
    engine::Ref<engine::Object> buddy;                 // a reference a copy must remap
    engine::Ref<MomentRecorder> partner;               // a component reference
    std::vector<engine::Ref<engine::Object>> friends;  // references inside a list

    void OnCreate() override { Note("create"); }
    void OnSceneStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnActivated() override { Note("activated"); }
    void OnDeactivated() override { Note("deactivated"); }
    void OnDestroyed() override { Note("destroyed"); }

    // Which moments are written down; the rest are only counted.
    static bool recordFrames;

private:
    void Note(const char* moment);
};

}  // namespace velkar_test
