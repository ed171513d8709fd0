/*
 * Builds a sequence's timeline by turning each call into a start time that the manager's Place
 * files in order. Appending starts at the current duration, which Place then extends to cover the
 * new member, so chained calls follow one another.
 */
#include "engine/tween/sequence.h"

#include "engine/tween/tween_manager.h"

namespace engine {

Sequence& Sequence::Append(const Tween& member) {
    if (detail::TweenCore* core = Core())
        TweenManager::Current()->Place(*core, core->duration, &member, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& member) {
    if (detail::TweenCore* core = Core()) TweenManager::Current()->Place(*core, time, &member, nullptr);
    return *this;
}

Sequence& Sequence::Join(const Tween& member) {
    if (detail::TweenCore* core = Core()) {
        // Callbacks leave lastInsertStart alone, so a join after one still lines up with the last
        // tween placed.
        TweenManager::Current()->Place(*core, core->lastInsertStart, &member, nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (detail::TweenCore* core = Core()) {
        // A callback has no span, so whatever is appended next starts at the same time.
        TweenManager::Current()->Place(*core, core->duration, nullptr, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (detail::TweenCore* core = Core())
        TweenManager::Current()->Place(*core, time, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::TweenCore* core = Core()) TweenManager::Current()->Lengthen(*core, seconds);
    return *this;
}

}  // namespace engine
