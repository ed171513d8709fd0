// engine::AnimationClip: keyframes of the local position, rotation and scale of objects below
// an animator, and keyed events. A content asset, loaded by path from a JSON file
// ("animations/Run" reads content/animations/Run.json):
//   {"length": 0.8, "loop": true,
//    "tracks": [{"path": "Body/ArmR",            // below the animator's object; "" = itself
//                "position": [{"time": 0, "value": [0, 1, 0]}, ...],
//                "rotation": [{"time": 0, "value": [0, 90, 0]}, ...],  // Euler degrees or [x, y, z, w]
//                "scale":    [{"time": 0, "value": [1, 1, 1]}, ...]}],
//    "events": [{"time": 0.4, "function": "Hit"}]}
// Times are seconds of clip time, keys in ascending order; values between keys are linear
// (rotations take the short way). `length` 0 means the time of the last key or event.
// An event calls the named reflected operation on the components of the animator's object
// each time playback passes its time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

struct Vec3Key {
    VELKAR_REFLECTED(Vec3Key);
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct QuatKey {
    VELKAR_REFLECTED(QuatKey);
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ClipTrack {
    VELKAR_REFLECTED(ClipTrack);
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

struct ClipEvent {
    VELKAR_REFLECTED(ClipEvent);
    float time = 0.0f;
    std::string function;
};

class AnimationClip final : public Asset {
    VELKAR_REFLECTED(AnimationClip);

public:
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    // Checks the keys, sorts the events and settles the length; `file` names the clip in the
    // ContentError it throws.
    void Prepare(const std::string& file);
    // Seconds of clip time (after Prepare, never 0 for a clip with keys).
    float Length() const { return length; }

    static Vec3 Sample(const std::vector<Vec3Key>& keys, float time);
    static Quat Sample(const std::vector<QuatKey>& keys, float time);
};

}  // namespace engine
