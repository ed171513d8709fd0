// engine::AnimatorController: an animation state machine as content, loaded by path from a
// JSON file ("animations/Player.controller" reads content/animations/Player.controller.json):
//   {"parameters": [{"name": "Move", "type": "Bool"}, {"name": "Attack", "type": "Trigger"}],
//    "defaultState": "Idle",                          // the first state when left out
//    "states": [
//      {"name": "Idle", "clip": "animations/Idle", "speed": 1,
//       "transitions": [{"to": "Run", "conditions": [{"parameter": "Move", "mode": "If"}],
//                        "duration": 0.15}]},
//      {"name": "Attack", "clip": "animations/Attack",
//       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1}]}],
//    "anyStateTransitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]}
//
// Transitions: every condition must hold (a bool "If" is true, "IfNot" false; a trigger "If"
// is set) and, with `hasExitTime`, the state's normalized time (1 = one clip length) must have
// reached `exitTime` (a looping state with an exit time below 1 passes it once per loop; the
// transition is then taken only if its conditions hold at that moment). `duration` is the
// blend in seconds; the next state starts at `offset` (normalized). Transitions from any
// state are tried first, in order, then the current state's; an any-state transition into
// the current state is taken only with `canTransitionToSelf`. The triggers a transition
// tests are consumed when it is taken; a trigger stays set until then. No transition starts
// during a blend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/reflection.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot };

struct AnimatorParameter {
    VELKAR_REFLECTED(AnimatorParameter);
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    int id = 0;  // Animator::StringToHash(name), set by Prepare
};

struct AnimatorCondition {
    VELKAR_REFLECTED(AnimatorCondition);
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameterIndex = -1;  // set by Prepare
};

struct AnimatorTransition {
    VELKAR_REFLECTED(AnimatorTransition);
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // normalized start of the next state
    bool canTransitionToSelf = false;
    int target = -1;  // state index, set by Prepare
};

struct AnimatorState {
    VELKAR_REFLECTED(AnimatorState);
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController final : public Asset {
    VELKAR_REFLECTED(AnimatorController);

public:
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    // Resolves names to indices and checks them; throws ContentError naming `file` and the
    // field. Controllers built in code call it too.
    void Prepare(const std::string& file = "controller");
    bool IsPrepared() const { return prepared_; }
    int DefaultStateIndex() const { return defaultIndex_; }
    int StateIndex(std::string_view name) const;
    int ParameterIndex(int id) const;

private:
    int defaultIndex_ = 0;
    bool prepared_ = false;
};

}  // namespace engine
