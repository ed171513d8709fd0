// How a less practised person carries out the autoplay bot's plan: late, past the mark and a
// little unsteady, seeing less far ahead and now and then reading an enemy's level wrong until
// it is close. Skill 1 is the bot at its best and draws nothing; below it every draw comes from
// the shared random generator, so a seeded run repeats and different seeds give different runs.
#pragma once

#include <deque>
#include <unordered_map>

namespace Velkar {

// What a skill from 0 to 1 means for the hand and the eye.
struct SkillTraits {
    float reactionSeconds = 0.1f;  // from seeing to moving
    float horizon = 24.0f;         // road units looked ahead
    // How far sideways the player trusts itself to get per unit of road: a slower hand plans
    // for less.
    float lateralPerAhead = 0.6f;
    float overshoot = 0.0f;          // largest share of a move a drag goes past its aim
    float wobble = 0.0f;             // road units of sideways unsteadiness
    float misreadChance = 0.0f;      // chance an enemy's label is read wrong from afar
    float recogniseDistance = 8.0f;  // road units: a misread label is seen right from here on
    float maxDragPerFrame = 40.0f;   // pixels

    static SkillTraits At(float skill);
};

class BotHandicap {
public:
    // How much a person's play varies from run to run: a run is played at the skill plus or
    // minus this much.
    static constexpr float kFormSpread = 0.35f;

    explicit BotHandicap(float skill = 1.0f);

    float Skill() const { return skill_; }
    // Skill 1: no handicap, nothing is drawn.
    bool Perfect() const { return skill_ >= 1.0f; }
    const SkillTraits& Traits() const { return traits_; }

    // A new run: draws how well this one goes and forgets the labels read in the last one.
    void StartRun();
    // The level the player believes `enemy` needs, `ahead` road units away. `enemy` is only a
    // key for the run's reading of its label (its object); it is never touched.
    int ReadNeedLevel(const void* enemy, int needLevel, float ahead);
    // Where the hand steers to at real time `now`, given where the plan wants to be now.
    float Aim(float plannedLateral, float now);

private:
    struct Seen {
        float time = 0.0f;
        float lateral = 0.0f;
    };

    float skill_;
    SkillTraits traits_;
    std::deque<Seen> seen_;
    // A change of plan is taken up only once it has held for a moment: a person does not
    // act on a flicker of doubt.
    float settled_ = 0.0f;
    float awaySince_ = -1.0f;  // since when the plan differs from the settled one; -1: it does not
    std::unordered_map<const void*, int> misreads_;  // key: enemy, value: levels off
    float moveFrom_ = 0.0f;                          // the aim the current move started from
    float overshootOffset_ = 0.0f;                   // how far past the aim the drag went
    float correctAt_ = 0.0f;                         // when the overshoot is noticed and corrected
    float wobble_ = 0.0f;
    float lastTime_ = 0.0f;
};

}  // namespace Velkar
