/*
 * Drives coroutines through a list of heap-held entries, one for each started routine. Start runs
 * a routine to its first co_await, whose awaitable calls Suspend to record the wait in the entry.
 * The two phase methods then pick the entries whose wait is over and hand them to Resume, which
 * runs the next step and releases the entry once it ends. Release destroys the coroutine frame but
 * leaves the entry flagged, and Compact drops flagged entries when no resume is on the stack.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

namespace detail {
void Suspend(Routine::promise_type& promise, Wait wait) {
    promise.scheduler->Suspend(promise, std::move(wait));
}
}  // namespace detail

bool RoutineHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().Routines().IsRunning(*this);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        if (entry && entry->handle) entry->handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Lifetimed* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    if (owner) entry->owner = owner->LifeToken();
    // The promise needs its id and scheduler before the first step runs, because a co_await in
    // that step reaches Suspend through them.
    handle.promise().id = entry->id;
    handle.promise().scheduler = this;
    // The reference stays good even if the first step starts further routines and entries_
    // reallocates, since only the unique_ptrs move.
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    Resume(started);
    return RoutineHandle{started.id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Entry*>(static_cast<const RoutineScheduler*>(this)->Find(id));
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    // Entries stay in start order and compaction keeps it, so ids ascend.
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), id,
        [](const std::unique_ptr<Entry>& e, std::uint64_t wanted) { return e->id < wanted; });
    // With ids 3, 5 and 9, looking for 6 lands on 9, which does not match, so the result is null.
    // Id 0 matches nothing, as ids start at 1.
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Entry* entry = Find(handle.id);
    if (!entry || entry->finished) return;
    // A routine stopped from inside its own step is still executing, so its frame cannot be
    // destroyed yet. Resume sees the flag when control comes back and releases it then.
    if (entry->running) {
        entry->stopRequested = true;
        return;
    }
    Release(*entry);
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const Entry* entry = Find(handle.id);
    return entry && !entry->finished && !entry->stopRequested;
}

void RoutineScheduler::Suspend(Routine::promise_type& promise, Wait wait) {
    Entry* entry = Find(promise.id);
    if (!entry) return;
    // A wait begun in frame 10 is passed over by the routine phase of frame 10 and first
    // considered in frame 11, so even Seconds{0} waits a frame.
    entry->waitFrame = currentFrame_;
    // The wake time is absolute: 0.5 seconds asked for at game time 12.0 gives 12.5. The two kinds
    // compare against different clocks, so each adds to its own.
    if (wait.kind == WaitKind::Seconds) entry->wakeAt = gameTime_ + wait.seconds;
    if (wait.kind == WaitKind::RealSeconds) entry->wakeAt = realTime_ + wait.seconds;
    entry->wait = std::move(wait);
}

void RoutineScheduler::Resume(Entry& entry) {
    // The owner is looked at only here, so a routine whose owner has died keeps its frame until
    // its wait comes due, and is then destroyed without running.
    if (entry.owner && !entry.owner->alive) {
        Release(entry);
        return;
    }
    // Cleared before the step so that the old wait cannot be taken for a new one; the next
    // co_await fills it in through Suspend.
    entry.wait = Wait{};
    entry.running = true;
    ++depth_;
    entry.handle.resume();
    --depth_;
    entry.running = false;
    // The final suspend leaves a finished coroutine's frame in place, so it has to be destroyed
    // here.
    if (entry.handle.done() || entry.stopRequested) Release(entry);
}

void RoutineScheduler::Release(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = nullptr;
    entry.finished = true;
}

void RoutineScheduler::ResumeFrameWaiters(std::int64_t frame, double gameTime, double realTime) {
    currentFrame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
    // Routines started during the loop are appended past this count. They have already run their
    // first step and are left for a later frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (!entry || entry->finished || entry->running || entry->waitFrame >= frame) continue;
        bool ready = false;
        switch (entry->wait.kind) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = gameTime >= entry->wakeAt;
                break;
            case WaitKind::RealSeconds:
                ready = realTime >= entry->wakeAt;
                break;
            case WaitKind::Until:
                ready = entry->wait.condition && entry->wait.condition();
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        if (ready) Resume(*entries_[i]);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaiters(std::int64_t frame) {
    currentFrame_ = frame;
    // Only routines that were already waiting when the phase began: one that waits for the
    // end of frame again from here resumes at the end of the next frame.
    std::vector<std::uint64_t> due;
    for (const auto& entry : entries_) {
        if (entry && !entry->finished && !entry->running && entry->wait.kind == WaitKind::EndOfFrame) {
            due.push_back(entry->id);
        }
    }
    for (std::uint64_t id : due) {
        // Looked up and checked again because a routine resumed earlier in this loop may have
        // stopped this one.
        Entry* entry = Find(id);
        if (entry && !entry->finished && !entry->running && entry->wait.kind == WaitKind::EndOfFrame)
            Resume(*entry);
    }
    Compact();
}

int RoutineScheduler::RunningCount() const {
    // A routine that stopped itself still counts until Resume releases it, although IsRunning
    // already answers false.
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e && !e->finished; }));
}

void RoutineScheduler::Compact() {
    // Resume calls further up the stack still hold references to their entries, so nothing may be
    // erased until the outermost one has returned.
    if (depth_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return !e || e->finished; }),
                   entries_.end());
}

}  // namespace engine
