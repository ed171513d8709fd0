#include "gameplay/headless/bot_handicap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace Velkar {
namespace {

float Lerp(float atZero, float atOne, float skill) {
    return atZero + (atOne - atZero) * skill;
}

// A change of aim smaller than this is a correction of the same move, not a new move.
constexpr float kNewMove = 0.3f;
// Seconds over which a noticed overshoot is taken back.
constexpr float kCorrection = 0.15f;
// A plan more than kSamePlan road units from the settled one is taken up once it has stayed
// away this long (seconds).
constexpr float kSettle = 0.12f;
constexpr float kSamePlan = 0.15f;

}  // namespace

SkillTraits SkillTraits::At(float skill) {
    const float s = std::clamp(skill, 0.0f, 1.0f);
    SkillTraits traits;
    traits.reactionSeconds = Lerp(0.45f, 0.1f, s);
    traits.horizon = Lerp(16.0f, 24.0f, s);
    traits.lateralPerAhead = Lerp(0.2f, 0.55f, s);
    traits.overshoot = Lerp(0.6f, 0.05f, s);
    traits.wobble = Lerp(0.35f, 0.02f, s);
    traits.misreadChance = Lerp(0.3f, 0.0f, s);
    traits.recogniseDistance = Lerp(3.0f, 8.0f, s);
    traits.maxDragPerFrame = Lerp(20.0f, 40.0f, s);
    return traits;
}

BotHandicap::BotHandicap(float skill)
    : skill_(std::clamp(skill, 0.0f, 1.0f)), traits_(SkillTraits::At(skill_)) {}

void BotHandicap::StartRun() {
    seen_.clear();
    misreads_.clear();
    settled_ = 0.0f;
    awaySince_ = -1.0f;
    moveFrom_ = 0.0f;
    overshootOffset_ = 0.0f;
    correctAt_ = 0.0f;
    wobble_ = 0.0f;
    if (Perfect()) return;
    // Some runs go better than others: the first draw of a run, so that the same seed gives
    // the same form on every layout and layouts compare on equal terms.
    const float form = engine::Random::Range(-kFormSpread, kFormSpread);
    traits_ = SkillTraits::At(skill_ + form);
}

int BotHandicap::ReadNeedLevel(const void* enemy, int needLevel, float ahead) {
    if (Perfect()) return needLevel;
    auto found = misreads_.find(enemy);
    if (found == misreads_.end()) {
        int off = 0;
        if (engine::Random::Range(0.0f, 1.0f) < traits_.misreadChance) {
            // Read as clearly weaker or stronger than it is: Lv24 taken for Lv12 or Lv36.
            const int by = std::max(2, needLevel / 2);
            off = engine::Random::Range(0.0f, 1.0f) < 0.5f ? -by : by;
        }
        found = misreads_.emplace(enemy, off).first;
    }
    return ahead > traits_.recogniseDistance ? std::max(0, needLevel + found->second) : needLevel;
}

float BotHandicap::Aim(float plannedLateral, float now) {
    if (Perfect()) return plannedLateral;
    const float dt = std::max(0.0f, now - lastTime_);
    lastTime_ = now;
    if (std::fabs(plannedLateral - settled_) <= kSamePlan) {
        settled_ = plannedLateral;
        awaySince_ = -1.0f;
    } else if (awaySince_ < 0.0f) {
        awaySince_ = now;
    } else if (now - awaySince_ >= kSettle) {
        settled_ = plannedLateral;
        awaySince_ = -1.0f;
    }
    // The hand follows what the eye settled on a reaction time ago.
    seen_.push_back({now, settled_});
    while (seen_.size() > 1 && seen_[1].time <= now - traits_.reactionSeconds)
        seen_.pop_front();
    const float acted = seen_.front().lateral;

    if (std::fabs(acted - moveFrom_) > kNewMove) {
        // A new move: the drag goes past the mark, and the miss is seen only after a while.
        overshootOffset_ = (acted - moveFrom_) * engine::Random::Range(0.0f, traits_.overshoot);
        correctAt_ = now + traits_.reactionSeconds * engine::Random::Range(0.8f, 2.0f);
        moveFrom_ = acted;
    }
    if (now >= correctAt_) overshootOffset_ *= std::exp(-dt / kCorrection);
    // Unsteadiness: a slowly drifting sideways error.
    wobble_ += (engine::Random::Range(-1.0f, 1.0f) * traits_.wobble - wobble_) * 0.1f;
    return acted + overshootOffset_ + wobble_;
}

}  // namespace Velkar
