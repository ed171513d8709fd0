/*
 * Turns an animation file into a clip of position, rotation and scale keys with timed events, and
 * works out a track's value at a given time. The reflected fields guide the reading of the file
 * into a new clip, and Prepare then checks the times, orders the events and settles the length
 * before the clip is handed out. Sampling depends on that check, because it finds its place by
 * binary search over ascending key times.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/animation/animation_file.h"
#include "engine/core/content_error.h"

namespace engine {

VELKAR_REFLECT(engine::Vec3Key) {
    type.Field<&Vec3Key::time>().Field<&Vec3Key::value>();
}
VELKAR_REFLECT(engine::QuatKey) {
    type.Field<&QuatKey::time>().Field<&QuatKey::value>();
}
VELKAR_REFLECT(engine::ClipTrack) {
    type.Field<&ClipTrack::path>()
        .Field<&ClipTrack::position>()
        .Field<&ClipTrack::rotation>()
        .Field<&ClipTrack::scale>();
}
VELKAR_REFLECT(engine::ClipEvent) {
    type.Field<&ClipEvent::time>().Field<&ClipEvent::function>();
}
VELKAR_REFLECT(engine::AnimationClip) {
    type.Field<&AnimationClip::length>()
        .Field<&AnimationClip::loop>()
        .Field<&AnimationClip::tracks>()
        .Field<&AnimationClip::events>();
}

namespace {

// Returns the latest key time, or 0 for an empty list, so that Prepare can derive a length from
// it. A bad key throws with its index in the field name, such as tracks[2].position[4].time.
template <class Key>
float CheckKeys(const std::vector<Key>& keys, const std::string& file, const std::string& field) {
    float last = 0.0f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0.0f)
            throw ContentError(file, "", field + "[" + std::to_string(i) + "].time",
                               "a key time is never negative");
        // Equal times pass, so two keys at one time can make a sudden step.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw ContentError(file, "", field + "[" + std::to_string(i) + "].time",
                               "keys must be in ascending order of time");
        last = std::max(last, keys[i].time);
    }
    return last;
}

// The index of the last key at or before `time` (keys not empty).
template <class Key>
std::size_t KeyBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key later than the time. With keys at 0, 1, 1 and 2, time 1 stops at index 3
    // and the result is 2, the later of the equal pair.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// Initialising this constant is what registers the loader. An exception from Prepare leaves the
// loader before it returns a clip.
const bool kClipLoader = AssetLoaders::Register(typeid(AnimationClip), [](const std::string& path) {
    auto clip = std::make_shared<AnimationClip>();
    std::string file = animation_detail::ReadAnimationFile(path, *TypeOf<AnimationClip>(), clip.get());
    clip->Prepare(file);
    return std::static_pointer_cast<Asset>(clip);
});

}  // namespace

void AnimationClip::Prepare(const std::string& file) {
    (void)kClipLoader;
    if (length < 0.0f) throw ContentError(file, "", "length", "a clip's length is never negative");
    float last = 0.0f;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string field = "tracks[" + std::to_string(i) + "]";
        last = std::max(last, CheckKeys(tracks[i].position, file, field + ".position"));
        last = std::max(last, CheckKeys(tracks[i].rotation, file, field + ".rotation"));
        last = std::max(last, CheckKeys(tracks[i].scale, file, field + ".scale"));
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].time < 0.0f)
            throw ContentError(file, "", "events[" + std::to_string(i) + "].time",
                               "an event time is never negative");
        if (events[i].function.empty())
            throw ContentError(file, "", "events[" + std::to_string(i) + "].function",
                               "an event names an operation");
        last = std::max(last, events[i].time);
    }
    // Stable, so events at the same time keep their order from the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // A length of 0 means the last key or event sets it: keys up to 1.5 and an event at 2 give 2.
    // A length given in the file stands even if keys lie beyond it.
    if (length == 0.0f) length = last;
}

// Needs at least one key.
Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float time) {
    std::size_t i = KeyBefore(keys, time);
    // Times outside the keys hold the first or last value.
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const Vec3Key& a = keys[i];
    const Vec3Key& b = keys[i + 1];
    float span = b.time - a.time;
    // Between keys at 1 and 3, time 1.5 gives a weight of 0.25.
    return span > 0.0f ? glm::mix(a.value, b.value, (time - a.time) / span) : b.value;
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& keys, float time) {
    std::size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const QuatKey& a = keys[i];
    const QuatKey& b = keys[i + 1];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // A quaternion and its negative are the same rotation, so flipping the sign makes the blend
    // take the shorter arc.
    Quat to = glm::dot(a.value, b.value) < 0.0f ? -b.value : b.value;
    return glm::normalize(glm::slerp(a.value, to, (time - a.time) / span));
}

}  // namespace engine
