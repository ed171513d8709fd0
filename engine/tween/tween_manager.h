// engine::TweenManager: the engine module that owns and steps every tween, sequence and
// delayed call. The frame loop steps it once per frame, after the routines: game-time tweens
// by the scaled frame time, real-time ones by the real frame time. Tweens step in the order
// they were created; a tween created during the step (in a tween callback) takes its first
// step in the next frame.
//
// Game code does not call the manager: it makes tweens through engine::tween (tweens.h) and
// controls them through their handles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace engine {

class Engine;
namespace detail {
class ValueLanes;
}

class TweenManager final : public EngineModule {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager, or null when none runs.
    static TweenManager* Current();
    // The running engine's manager; when none runs, a misuse that stops.
    static TweenManager& Require();

    void StepTweens(float frameTime, float realFrameTime) override;

    // Tweens alive (not killed), members of sequences included.
    int ActiveCount() const;
    // Kills every tween where it stands, without callbacks.
    void KillAll();

    // A value tween over `duration` seconds (easing out quad), or with no driver a plain
    // timer whose completion callbacks are the payload (delayed calls, linear).
    Tween Create(std::unique_ptr<TweenDriver> driver, float duration);
    Sequence CreateSequence();

    // --- the handles' side
    // What a handle reads, or nullopt when the tween is not active.
    std::optional<detail::TweenStatus> StatusOf(std::uint32_t slot, std::uint64_t serial);
    // The tween's general record, brought up to date (made from its lane's record while it
    // plays in one), or null when it is not active.
    detail::TweenCore* Find(std::uint32_t slot, std::uint64_t serial);
    // The handle changed a setting of the record.
    void Changed(detail::TweenCore& core);
    // Something the lanes do not play is being attached (a callback): the general step
    // plays the tween from now on.
    void MakeGeneral(detail::TweenCore& core);
    bool IsPlaying(const detail::TweenCore& core) const;
    bool Kill(detail::TweenCore& core, bool complete);
    // Places a member tween (or, with no member, a callback) on a sequence's timeline.
    void Place(detail::TweenCore& sequence, double time, const Tween* member, std::function<void()> callback);
    void Lengthen(detail::TweenCore& sequence, double seconds);

private:
    using Core = detail::TweenCore;

    // A place in the step order: one general tween, or a run of tweens in one lane.
    struct StepEntry {
        std::uint32_t index = detail::kNoSlot;  // the general tween's slot, or the run's first record
        std::uint32_t count = 0;                // 0: a general tween; or the run's length
        TweenValueKind kind = TweenValueKind::Float;
    };

    // A handle's place: whose it is and where in a lane the tween plays, while in one.
    struct SlotRecord {
        std::uint64_t serial = 0;  // 0: a free slot
        std::uint32_t lane = detail::kNoSlot;
        TweenValueKind kind = TweenValueKind::Float;

        bool InLane() const { return lane != detail::kNoSlot; }
    };

    std::uint32_t NewSlot();
    Core& Slot(std::uint32_t slot) { return *cores_[slot]; }
    SlotRecord& RecordOf(const Core& core) { return slots_[core.self]; }
    // Whether a tween that plays only in its lane is still alive there.
    bool LaneTweenLives(const SlotRecord& record);
    // Makes the general record of a tween in a lane.
    Core& Restore(std::uint32_t slot);
    // Lets go of the general records made for handles of tweens that play on in their lanes.
    void ReleaseRestored();
    // A lane ended the tween in the slot.
    void EndedInLane(std::uint32_t slot);

    void PlaceNewInLanes();
    bool FitsALane(const Core& core) const;
    // A new tween that the lanes take over at the step.
    bool Joins(const Core& core) const;
    void StepGeneral(Core& core, float frameTime, float realFrameTime);
    void PullFromLane(Core& core);

    void Advance(Core& core, double seconds);
    void Start(Core& core, Core& root);
    void FinishNow(Core& core);
    void Complete(Core& core);
    // Moves a tween to `position` seconds from its start (all passes), running member
    // callbacks of sequences on the way; stops early when `root` is interrupted.
    void Goto(Core& core, double position, Core& root);
    void ApplyValue(Core& core, long long pass, double local);
    void PlaySequence(Core& sequence, long long pass, double local, Core& root);
    void MoveTimeline(Core& sequence, double to, Core& root);
    void Rewind(Core& sequence);
    void ClearPassMarks(Core& sequence);
    double EndPosition(const Core& core) const;
    const Core& Root(const Core& core) const;
    void MarkKilled(Core& core);
    void Run(std::vector<std::function<void()>>& callbacks, Core& root);
    static bool Interrupted(const Core& root) { return root.killed || root.completeRequested; }

    void Compact();
    // Appends a lane's record to `entries`, joining the run before it where it follows on.
    static void AppendToRun(std::vector<StepEntry>& entries, TweenValueKind kind, std::uint32_t record);
    void Free(std::uint32_t slot, std::vector<Core>& graveyard);

    std::vector<SlotRecord> slots_;
    // The general record of each slot: none while a lane holds the whole tween and no handle
    // has asked for it since the last step. Apart from the slots, so the general step reads
    // only this.
    std::vector<std::unique_ptr<Core>> cores_;
    std::vector<std::uint32_t> freeSlots_;
    // Slots (and their serials) whose general record was made for a handle while the tween
    // played in a lane.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> restored_;
    // Top-level tweens in creation order (members leave it at the next compaction).
    std::vector<StepEntry> active_;
    // Entries before this one were offered to the lanes; the later ones are general tweens
    // made since.
    std::size_t offeredToLanes_ = 0;
    std::unique_ptr<detail::ValueLanes> lanes_;
    // The count of ended lives (detail::LivesEnded) when every lane tween's target was last
    // seen alive: while it stands, the lanes need not look at their targets' lives.
    std::uint64_t livesSeen_ = 0;
    // Records killed or placed in a sequence since the last compaction. The step compacts
    // once they are an eighth of the list (at once while the list is short), so a tween that
    // ends costs the step a constant share instead of a walk over every running tween.
    std::size_t leftSinceCompaction_ = 0;
};

}  // namespace engine
