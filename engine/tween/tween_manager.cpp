#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/tween/internal/value_lanes.h"

namespace engine {
namespace {

TweenManager* g_current = nullptr;
// Serials are unique over the whole process, so a handle kept from an earlier engine never
// names a tween of a later one.
std::uint64_t g_lastSerial = 0;

// A step never replays more passes of a looping sequence than this (tiny loops, long frames).
constexpr int kMaxPassesPerStep = 1000;
constexpr double kTimeEpsilon = detail::kTweenTimeEpsilon;

[[maybe_unused]] const bool kRegistered = RegisterModule(
    300,
    [](Engine& engine) -> std::unique_ptr<EngineModule> { return std::make_unique<TweenManager>(engine); });

bool Backwards(const detail::TweenCore& core, long long pass) {
    return detail::PlaysBackwards(core.loopType, pass);
}

template <class T>
SinkDriver<T>& SinkOf(detail::TweenCore& core) {
    return static_cast<SinkDriver<T>&>(*core.driver);
}

// What a plain value tween's sink writes into.
const detail::Life* SinkOwner(const TweenDriver& driver) {
    switch (driver.Kind()) {
        case TweenValueKind::Float:
            return static_cast<const SinkDriver<float>&>(driver).Owner().get();
        case TweenValueKind::Vec2:
            return static_cast<const SinkDriver<Vec2>&>(driver).Owner().get();
        case TweenValueKind::Vec3:
            return static_cast<const SinkDriver<Vec3>&>(driver).Owner().get();
        case TweenValueKind::Color:
            return static_cast<const SinkDriver<Color>&>(driver).Owner().get();
        case TweenValueKind::Quat:
            break;
    }
    return static_cast<const SinkDriver<Quat>&>(driver).Owner().get();
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : lanes_(std::make_unique<detail::ValueLanes>()) {
    (void)engine;
    g_current = this;
}

TweenManager::~TweenManager() {
    // Callbacks released below may hold handles; with no current manager they do nothing.
    if (g_current == this) g_current = nullptr;
}

TweenManager* TweenManager::Current() {
    return g_current;
}

TweenManager& TweenManager::Require() {
    VELKAR_MISUSE_STOP_IF(!g_current, "tweens need a running engine with its tween module");
    return *g_current;
}

// --- creation

std::uint32_t TweenManager::NewSlot() {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        cores_.emplace_back();
    }
    // A freed general record is kept for the next tween; a lane's tween left none.
    if (!cores_[slot]) cores_[slot] = std::make_unique<Core>();
    return slot;
}

Tween TweenManager::Create(std::unique_ptr<TweenDriver> driver, float duration) {
    const std::uint32_t slot = NewSlot();
    Core& core = Slot(slot);
    core.serial = ++g_lastSerial;
    slots_[slot].serial = core.serial;
    core.self = slot;
    core.duration = std::isfinite(duration) ? std::max(0.0, static_cast<double>(duration)) : 0.0;
    const Ease ease = driver ? Ease::OutQuad : Ease::Linear;
    core.ease = {ease, DefaultEaseAmplitude(ease), DefaultEasePeriod(ease)};
    core.driver = std::move(driver);
    active_.push_back({slot, 0});
    return Tween(slot, core.serial);
}

Sequence TweenManager::CreateSequence() {
    const std::uint32_t slot = NewSlot();
    Core& core = Slot(slot);
    core.serial = ++g_lastSerial;
    slots_[slot].serial = core.serial;
    core.self = slot;
    core.isSequence = true;
    core.ease = {Ease::Linear, DefaultEaseAmplitude(Ease::Linear), DefaultEasePeriod(Ease::Linear)};
    active_.push_back({slot, 0});
    return Sequence(slot, core.serial);
}

// --- handles

std::optional<detail::TweenStatus> TweenManager::StatusOf(std::uint32_t slot, std::uint64_t serial) {
    if (serial == 0 || slot >= slots_.size()) return std::nullopt;
    const SlotRecord& record = slots_[slot];
    if (record.serial != serial) return std::nullopt;
    if (!cores_[slot]) {
        // Read from the lane: no general record is made for a look.
        if (!LaneTweenLives(record)) return std::nullopt;
        return lanes_->Visit(record.kind, [&](auto& lane) {
            return detail::TweenStatus{lane.Duration(record.lane), lane.Elapsed(record.lane),
                                       !lane.IsPaused(record.lane)};
        });
    }
    const Core* core = Find(slot, serial);
    if (!core) return std::nullopt;
    return detail::TweenStatus{core->duration, core->elapsed, IsPlaying(*core)};
}

detail::TweenCore* TweenManager::Find(std::uint32_t slot, std::uint64_t serial) {
    if (serial == 0 || slot >= slots_.size()) return nullptr;
    const SlotRecord& record = slots_[slot];
    if (record.serial != serial) return nullptr;
    if (!cores_[slot]) {
        if (!LaneTweenLives(record)) return nullptr;
        return &Restore(slot);
    }
    Core& core = *cores_[slot];
    if (core.killed) return nullptr;
    // A tween whose target (or whose sequence's target) is gone is dead already, even
    // before the next step removes it.
    for (const Core* at = &core; at; at = at->parent == detail::kNoSlot ? nullptr : &Slot(at->parent)) {
        if (at->TargetGone()) return nullptr;
    }
    PullFromLane(core);
    return &core;
}

bool TweenManager::LaneTweenLives(const SlotRecord& record) {
    return lanes_->Visit(record.kind, [&](auto& lane) { return !lane.IsOver(record.lane); });
}

detail::TweenCore& TweenManager::Restore(std::uint32_t slot) {
    const SlotRecord& record = slots_[slot];
    cores_[slot] = std::make_unique<Core>();
    Core& core = *cores_[slot];
    core.serial = record.serial;
    lanes_->Visit(record.kind, [&](auto& lane) { lane.Restore(record.lane, core); });
    restored_.emplace_back(slot, record.serial);
    return core;
}

void TweenManager::ReleaseRestored() {
    for (const auto& [slot, serial] : restored_) {
        const SlotRecord& record = slots_[slot];
        std::unique_ptr<Core>& core = cores_[slot];
        // Still the same tween, still in its lane (the handle calls kept it there: each change
        // was copied to the lane), and not ended (compaction frees those).
        if (record.serial != serial || !core || !record.InLane() || core->killed) continue;
        core.reset();
    }
    restored_.clear();
}

void TweenManager::EndedInLane(std::uint32_t slot) {
    // A general record made for a handle during this step ends with it.
    if (Core* core = cores_[slot].get()) {
        MarkKilled(*core);
        return;
    }
    ++leftSinceCompaction_;
}

void TweenManager::PullFromLane(Core& core) {
    const SlotRecord& record = RecordOf(core);
    if (!record.InLane()) return;
    lanes_->Visit(record.kind, [&](auto& lane) {
        using T = typename std::decay_t<decltype(lane)>::Value;
        lane.Pull(record.lane, core, SinkOf<T>(core));
    });
}

void TweenManager::Changed(Core& core) {
    const SlotRecord& record = RecordOf(core);
    if (!record.InLane()) return;
    if (!FitsALane(core)) {
        MakeGeneral(core);
        return;
    }
    lanes_->Visit(record.kind, [&](auto& lane) {
        using T = typename std::decay_t<decltype(lane)>::Value;
        lane.Update(record.lane, core, SinkOf<T>(core));
    });
}

void TweenManager::MakeGeneral(Core& core) {
    SlotRecord& record = RecordOf(core);
    if (!record.InLane()) return;
    PullFromLane(core);
    lanes_->Visit(record.kind, [&](auto& lane) { lane.SendToGeneral(record.lane); });
    record.lane = detail::kNoSlot;
}

bool TweenManager::FitsALane(const Core& core) const {
    // Bound to what its sink writes into, so the target's life guards every write.
    return !core.isSequence && core.parent == detail::kNoSlot && core.driver && core.driver->IsPlainValue() &&
           core.onStart.empty() && core.onStep.empty() && core.onComplete.empty() && core.target &&
           core.target.get() == SinkOwner(*core.driver);
}

const detail::TweenCore& TweenManager::Root(const Core& core) const {
    const Core* at = &core;
    while (at->parent != detail::kNoSlot)
        at = cores_[at->parent].get();
    return *at;
}

bool TweenManager::IsPlaying(const Core& core) const {
    const Core& root = Root(core);
    return !core.killed && !root.killed && !root.paused && !root.completing && !root.finishing;
}

bool TweenManager::Kill(Core& core, bool complete) {
    if (core.killed) return false;
    if (core.parent != detail::kNoSlot) {
        log::Warning("Tween: a tween inside a sequence is killed with its sequence; the kill is ignored");
        return false;
    }
    // Its completion callbacks are running: it ends right after them anyway.
    if (core.completing) return true;
    if (!complete || core.TargetGone()) {
        MarkKilled(core);
        return true;
    }
    if (core.finishing) return true;
    MakeGeneral(core);
    if (core.busy) {
        // Asked from one of its own callbacks: finished once the current step unwinds.
        core.completeRequested = true;
        return true;
    }
    FinishNow(core);
    return true;
}

void TweenManager::Place(Core& sequence, double time, const Tween* member, std::function<void()> callback) {
    const char* what = member ? "tween" : "callback";
    VELKAR_MISUSE_IF(sequence.started || sequence.parent != detail::kNoSlot,
                     "Sequence: a {} can only be placed before the sequence's first step and not in a "
                     "sequence that sits in another one",
                     what);
    if (!std::isfinite(time) || time < 0.0) {
        log::Warning("Sequence: a {} placed at {} s goes to the start of the timeline", what, time);
        time = 0.0;
    }
    Core* placed = nullptr;
    if (member) {
        placed = Find(member->slot_, member->serial_);
        VELKAR_MISUSE_IF(!placed,
                         "Sequence: the tween to place is not active (it has ended or was never made)");
        VELKAR_MISUSE_IF(placed == &sequence, "Sequence: a sequence cannot hold itself");
        VELKAR_MISUSE_IF(placed->parent != detail::kNoSlot,
                         "Sequence: the tween to place is already in a sequence");
        VELKAR_MISUSE_IF(placed->started || placed->elapsed > 0.0,
                         "Sequence: the tween to place has already started playing");
        if (placed->Infinite()) {
            log::Warning("Sequence: a tween with endless loops plays one pass inside a sequence");
            placed->loops = 1;
        }
        MakeGeneral(*placed);
        placed->parent = sequence.self;
        placed->paused = false;
        ++leftSinceCompaction_;
    }
    detail::SequenceEntry entry;
    entry.start = time;
    entry.slot = placed ? placed->self : detail::kNoSlot;
    entry.callback = std::move(callback);
    auto at = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), time,
                               [](double t, const detail::SequenceEntry& e) { return t < e.start; });
    sequence.entries.insert(at, std::move(entry));
    sequence.duration = std::max(sequence.duration, time + (placed ? placed->Span() : 0.0));
    if (placed) sequence.lastInsertStart = time;
}

void TweenManager::Lengthen(Core& sequence, double seconds) {
    VELKAR_MISUSE_IF(sequence.started || sequence.parent != detail::kNoSlot,
                     "Sequence: an interval can only be added before the sequence's first step and not to a "
                     "sequence that sits in another one");
    if (!std::isfinite(seconds) || seconds < 0.0) {
        log::Warning("Sequence: an interval of {} s is ignored", seconds);
        return;
    }
    sequence.duration += seconds;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const SlotRecord& record = slots_[slot];
        if (record.serial == 0) continue;
        const Core* core = cores_[slot].get();
        if (core ? !core->killed && !core->TargetGone()
                 : lanes_->Visit(record.kind, [&](auto& lane) { return !lane.IsOver(record.lane); })) {
            ++count;
        }
    }
    return count;
}

void TweenManager::KillAll() {
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].serial != 0 && cores_[slot]) cores_[slot]->killed = true;
    }
    lanes_->ForEach([](auto& lane) { lane.EndAll(); });
    leftSinceCompaction_ = std::max<std::size_t>(1, active_.size());
}

// --- the step

void TweenManager::StepTweens(float frameTime, float realFrameTime) {
    ReleaseRestored();
    PlaceNewInLanes();
    const std::uint64_t livesAtStart = detail::LivesEnded();
    // Tweens created during the step wait for the next one.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const StepEntry entry = active_[i];
        if (entry.count == 0) {
            StepGeneral(Slot(entry.index), frameTime, realFrameTime);
            continue;
        }
        lanes_->Visit(entry.kind, [&](auto& lane) {
            lane.Step(
                entry.index, entry.count, frameTime, realFrameTime, livesSeen_,
                [this](std::uint32_t slot) { EndedInLane(slot); },
                [&](std::uint32_t slot) { StepGeneral(Slot(slot), frameTime, realFrameTime); });
        });
    }
    // Every lane tween was looked at since the count last moved, unless it moved during the step.
    if (detail::LivesEnded() == livesAtStart) livesSeen_ = livesAtStart;
    constexpr std::size_t kShortList = 256;
    const std::size_t records = slots_.size() - freeSlots_.size();
    if (leftSinceCompaction_ > 0 && (records <= kShortList || leftSinceCompaction_ * 8 >= records)) {
        Compact();
    }
}

void TweenManager::StepGeneral(Core& core, float frameTime, float realFrameTime) {
    if (core.serial == 0 || core.killed || core.parent != detail::kNoSlot) return;
    if (core.TargetGone()) {
        MarkKilled(core);
        return;
    }
    if (core.paused) return;
    Advance(core, core.ignoreTimeScale ? realFrameTime : frameTime);
}

void TweenManager::PlaceNewInLanes() {
    if (offeredToLanes_ == active_.size()) return;
    // The new entries are general tweens at the end of the list: rewritten in place, as lane
    // runs where they fit a lane, joining the run before them where they follow on.
    std::vector<StepEntry> fresh(active_.begin() + static_cast<std::ptrdiff_t>(offeredToLanes_),
                                 active_.end());
    active_.resize(offeredToLanes_);
    // A level makes its tweens in one go: the lanes grow by that many at once instead of
    // doubling past it (a third of a lane's memory, on average).
    std::uint32_t joining[kValueKinds] = {};
    for (const StepEntry& entry : fresh) {
        if (Joins(Slot(entry.index))) ++joining[static_cast<int>(Slot(entry.index).driver->Kind())];
    }
    lanes_->ForEach([&](auto& lane) {
        using T = typename std::decay_t<decltype(lane)>::Value;
        lane.Reserve(joining[static_cast<int>(TweenValueKindOf<T>())]);
    });
    for (const StepEntry& entry : fresh) {
        Core& core = Slot(entry.index);
        if (!Joins(core)) {
            active_.push_back(entry);
            continue;
        }
        // The lane takes the whole tween; its general record and driver go.
        SlotRecord& record = slots_[entry.index];
        record.kind = core.driver->Kind();
        record.lane = lanes_->Visit(record.kind, [&](auto& lane) {
            using T = typename std::decay_t<decltype(lane)>::Value;
            return lane.Add(core, SinkOf<T>(core));
        });
        cores_[entry.index].reset();
        AppendToRun(active_, record.kind, record.lane);
    }
    offeredToLanes_ = active_.size();
}

bool TweenManager::Joins(const Core& core) const {
    // One whose target is gone already is killed by the general step: a lane only looks at
    // its targets when one has died since it last looked.
    return core.serial != 0 && !core.killed && !core.started && !core.TargetGone() && FitsALane(core);
}

void TweenManager::AppendToRun(std::vector<StepEntry>& entries, TweenValueKind kind, std::uint32_t record) {
    if (!entries.empty()) {
        StepEntry& last = entries.back();
        if (last.count > 0 && last.kind == kind && last.index + last.count == record) {
            ++last.count;
            return;
        }
    }
    entries.push_back({record, 1, kind});
}

void TweenManager::Advance(Core& core, double seconds) {
    core.elapsed += seconds;
    const double position = core.elapsed - core.delay;
    if (position < 0.0) return;

    core.busy = true;
    if (!core.started) Start(core, core);
    const double total = core.Total();
    const bool done = position >= total - kTimeEpsilon;
    if (!Interrupted(core)) Goto(core, done ? total : position, core);
    if (!core.onStep.empty() && !Interrupted(core)) Run(core.onStep, core);
    core.busy = false;

    if (core.killed) return;
    if (core.completeRequested) {
        FinishNow(core);
    } else if (done) {
        Complete(core);
    }
}

void TweenManager::Start(Core& core, Core& root) {
    core.started = true;
    if (core.driver) core.driver->Capture();
    Run(core.onStart, root);
}

void TweenManager::FinishNow(Core& core) {
    core.completeRequested = false;
    core.busy = true;
    core.finishing = true;
    if (!core.started) Start(core, core);
    if (!core.killed) Goto(core, EndPosition(core), core);
    core.busy = false;
    core.finishing = false;
    if (!core.killed) Complete(core);
}

void TweenManager::Complete(Core& core) {
    core.completing = true;
    Run(core.onComplete, core);
    core.completing = false;
    MarkKilled(core);
}

double TweenManager::EndPosition(const Core& core) const {
    if (!core.Infinite()) return core.Total();
    // An endless loop ends at the end of the pass it is in.
    return core.duration * static_cast<double>(core.pass + 1);
}

void TweenManager::Goto(Core& core, double position, Core& root) {
    if (!core.isSequence) {
        const detail::PassPoint at = detail::ValuePassAt(core.duration, core.loops, position);
        ApplyValue(core, at.pass, at.local);
        return;
    }
    if (core.duration <= 0.0) {
        // A timeline without length plays whole at every arrival; a finite loop count plays
        // all its passes at once.
        const long long passes = core.Infinite() ? core.pass + 1 : std::min(core.loops, kMaxPassesPerStep);
        do {
            if (core.pass > 0) Rewind(core);
            MoveTimeline(core, 0.0, root);
            if (Interrupted(root)) return;
            ++core.pass;
        } while (core.pass < passes);
        return;
    }
    const detail::PassPoint at = detail::SplitPasses(core.duration, core.loops, position);
    PlaySequence(core, at.pass, at.local, root);
}

void TweenManager::ApplyValue(Core& core, long long pass, double local) {
    core.pass = pass;
    if (!core.driver) return;
    const float progress = detail::PassProgress(core.duration, core.loopType, {pass, local});
    core.driver->Apply(progress, core.ease.Evaluate(progress));
}

void TweenManager::PlaySequence(Core& sequence, long long pass, double local, Core& root) {
    const double d = sequence.duration;
    // Where the playhead is on the timeline at a time of a pass: yoyo passes run backwards,
    // and the sequence's own easing (linear unless set) bends the time.
    auto timelineAt = [&](long long p, double l) {
        const double at = Backwards(sequence, p) ? d - l : l;
        if (sequence.ease.ease == Ease::Linear) return at;
        return d * static_cast<double>(sequence.ease.Evaluate(static_cast<float>(at / d)));
    };
    int replayed = 0;
    while (sequence.pass < pass) {
        MoveTimeline(sequence, timelineAt(sequence.pass, d), root);
        if (Interrupted(root)) return;
        ++sequence.pass;
        if (sequence.loopType == LoopType::Restart) {
            Rewind(sequence);
        } else {
            ClearPassMarks(sequence);
        }
        if (++replayed >= kMaxPassesPerStep) sequence.pass = pass;
    }
    if (sequence.pass > pass) sequence.pass = pass;
    MoveTimeline(sequence, timelineAt(pass, local), root);
}

void TweenManager::MoveTimeline(Core& sequence, double to, Core& root) {
    const double from = sequence.timeline;
    auto& entries = sequence.entries;
    if (to >= from) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            detail::SequenceEntry& entry = entries[i];
            if (entry.start > to + kTimeEpsilon) break;
            if (entry.slot == detail::kNoSlot) {
                if (entry.fired) continue;
                entry.fired = true;
                if (entry.callback) {
                    std::function<void()> callback = entry.callback;
                    callback();
                }
                if (Interrupted(root)) return;
                continue;
            }
            Core& member = Slot(entry.slot);
            if (member.killed || member.doneInPass) continue;
            if (member.TargetGone()) {
                MarkKilled(member);
                continue;
            }
            double local = to - entry.start - member.delay;
            if (local < -kTimeEpsilon) continue;
            local = std::max(local, 0.0);
            if (!member.started) {
                Start(member, root);
                if (Interrupted(root)) return;
                if (member.killed || member.TargetGone()) continue;
            }
            const double span = member.Span() - member.delay;
            const bool end = local >= span - kTimeEpsilon;
            Goto(member, end ? span : local, root);
            if (Interrupted(root)) return;
            Run(member.onStep, root);
            if (Interrupted(root)) return;
            if (end) {
                member.doneInPass = true;
                Run(member.onComplete, root);
                if (Interrupted(root)) return;
            }
        }
    } else {
        // Backwards (yoyo passes, overshooting easings): values follow, callbacks stay
        // quiet, and callbacks passed over will run again on the way forward.
        for (std::size_t i = entries.size(); i-- > 0;) {
            detail::SequenceEntry& entry = entries[i];
            if (entry.slot == detail::kNoSlot) {
                if (entry.start > to + kTimeEpsilon) entry.fired = false;
                continue;
            }
            Core& member = Slot(entry.slot);
            if (member.killed || !member.started) continue;
            if (member.TargetGone()) {
                MarkKilled(member);
                continue;
            }
            const double begin = entry.start + member.delay;
            const double span = member.Span() - member.delay;
            // Only members the playhead crosses: others keep what later or earlier members
            // of the same value wrote.
            if (begin > from || begin + span < to) continue;
            const double local = std::clamp(to - begin, 0.0, span);
            if (local < span - kTimeEpsilon) member.doneInPass = false;
            Goto(member, local, root);
            if (Interrupted(root)) return;
        }
    }
    sequence.timeline = to;
}

void TweenManager::Rewind(Core& sequence) {
    // Last member first, so where members share a value the earliest one's start wins.
    for (std::size_t i = sequence.entries.size(); i-- > 0;) {
        detail::SequenceEntry& entry = sequence.entries[i];
        entry.fired = false;
        if (entry.slot == detail::kNoSlot) continue;
        Core& member = Slot(entry.slot);
        member.doneInPass = false;
        if (member.killed || !member.started) continue;
        if (member.TargetGone()) {
            MarkKilled(member);
            continue;
        }
        if (member.isSequence) {
            Rewind(member);
            member.pass = 0;
        } else {
            ApplyValue(member, 0, 0.0);
        }
    }
    sequence.timeline = 0.0;
}

void TweenManager::ClearPassMarks(Core& sequence) {
    for (detail::SequenceEntry& entry : sequence.entries) {
        entry.fired = false;
        if (entry.slot != detail::kNoSlot) Slot(entry.slot).doneInPass = false;
    }
}

void TweenManager::Run(std::vector<std::function<void()>>& callbacks, Core& root) {
    // By index and by copy: a callback may attach further callbacks to the same list.
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        std::function<void()> callback = callbacks[i];
        if (callback) callback();
        if (!root.completing && Interrupted(root)) return;
    }
}

void TweenManager::MarkKilled(Core& core) {
    core.killed = true;
    const SlotRecord& record = RecordOf(core);
    if (record.InLane()) lanes_->Visit(record.kind, [&](auto& lane) { lane.End(record.lane); });
    ++leftSinceCompaction_;
    for (const detail::SequenceEntry& entry : core.entries) {
        if (entry.slot != detail::kNoSlot) MarkKilled(Slot(entry.slot));
    }
}

// --- storage

void TweenManager::Compact() {
    // Released records are destroyed last: their callbacks' captures may reach back here.
    leftSinceCompaction_ = 0;
    std::vector<Core> graveyard;
    std::vector<StepEntry> kept;
    kept.reserve(active_.size());
    std::size_t keptOffered = 0;
    // Lane records move down in step with the list: each lane's records are in list order.
    std::uint32_t keptInLane[kValueKinds] = {};
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (i == offeredToLanes_) keptOffered = kept.size();
        const StepEntry entry = active_[i];
        if (entry.count == 0) {
            Core& core = Slot(entry.index);
            if (core.serial == 0) continue;
            if (core.parent != detail::kNoSlot) continue;  // its sequence holds it from now on
            if (core.killed) {
                Free(entry.index, graveyard);
                continue;
            }
            kept.push_back(entry);
            continue;
        }
        lanes_->Visit(entry.kind, [&](auto& lane) {
            for (std::uint32_t index = entry.index; index < entry.index + entry.count; ++index) {
                const std::uint32_t slot = lane.SlotOf(index);
                SlotRecord& record = slots_[slot];
                if (lane.IsGeneral(index)) {
                    // It left the lane: its general record is all there is of it now.
                    Core& core = Slot(slot);
                    if (core.killed) {
                        Free(slot, graveyard);
                    } else if (core.parent == detail::kNoSlot) {
                        kept.push_back({slot, 0});
                    }
                } else if (lane.IsOver(index)) {
                    Free(slot, graveyard);
                } else {
                    std::uint32_t& to = keptInLane[static_cast<int>(entry.kind)];
                    lane.Move(index, to);
                    record.lane = to;
                    AppendToRun(kept, entry.kind, to++);
                }
            }
        });
    }
    if (offeredToLanes_ >= active_.size()) keptOffered = kept.size();
    active_ = std::move(kept);
    offeredToLanes_ = keptOffered;
    lanes_->ForEach([&](auto& lane) {
        using T = typename std::decay_t<decltype(lane)>::Value;
        lane.Shrink(keptInLane[static_cast<int>(TweenValueKindOf<T>())]);
    });
}

void TweenManager::Free(std::uint32_t slot, std::vector<Core>& graveyard) {
    SlotRecord& record = slots_[slot];
    if (Core* core = cores_[slot].get()) {
        for (const detail::SequenceEntry& entry : core->entries) {
            if (entry.slot != detail::kNoSlot) Free(entry.slot, graveyard);
        }
        graveyard.push_back(std::move(*core));
        *core = Core();
    }
    record.serial = 0;
    record.lane = detail::kNoSlot;
    freeSlots_.push_back(slot);
}

}  // namespace engine
