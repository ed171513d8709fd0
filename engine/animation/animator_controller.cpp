/*
 * Turns controller content into a state machine that can be run by index. Registering a loader
 * lets an asset path become an AnimatorController: the file is read into the reflected fields,
 * then Prepare checks them and resolves every name. Prepare works in a fixed order, because
 * transitions can only be resolved once parameter ids are set and state names are known to be
 * unique. Any failed check throws ContentError with the path of the offending field.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/animation_file.h"
#include "engine/animation/animator.h"
#include "engine/core/content_error.h"

namespace engine {

VELKAR_ENUM(engine::AnimatorParameterType, {{"Bool", engine::AnimatorParameterType::Bool},
                                            {"Trigger", engine::AnimatorParameterType::Trigger}});
VELKAR_ENUM(engine::AnimatorConditionMode,
            {{"If", engine::AnimatorConditionMode::If}, {"IfNot", engine::AnimatorConditionMode::IfNot}});

// The id is not listed as a field, since Prepare derives it from the name.
VELKAR_REFLECT(engine::AnimatorParameter) {
    type.Field<&AnimatorParameter::name>()
        .Field<&AnimatorParameter::type>()
        .Field<&AnimatorParameter::defaultBool>();
}
VELKAR_REFLECT(engine::AnimatorCondition) {
    type.Field<&AnimatorCondition::parameter>().Field<&AnimatorCondition::mode>();
}
VELKAR_REFLECT(engine::AnimatorTransition) {
    type.Field<&AnimatorTransition::to>()
        .Field<&AnimatorTransition::conditions>()
        .Field<&AnimatorTransition::hasExitTime>()
        .Field<&AnimatorTransition::exitTime>()
        .Field<&AnimatorTransition::duration>()
        .Field<&AnimatorTransition::offset>()
        .Field<&AnimatorTransition::canTransitionToSelf>();
}
VELKAR_REFLECT(engine::AnimatorState) {
    type.Field<&AnimatorState::name>()
        .Field<&AnimatorState::clip>()
        .Field<&AnimatorState::speed>()
        .Field<&AnimatorState::transitions>();
}
VELKAR_REFLECT(engine::AnimatorController) {
    type.Field<&AnimatorController::parameters>()
        .Field<&AnimatorController::defaultState>()
        .Field<&AnimatorController::states>()
        .Field<&AnimatorController::anyStateTransitions>();
}

namespace {

const bool kControllerLoader =
    AssetLoaders::Register(typeid(AnimatorController), [](const std::string& path) {
        auto controller = std::make_shared<AnimatorController>();
        std::string file =
            animation_detail::ReadAnimationFile(path, *TypeOf<AnimatorController>(), controller.get());
        // Runs before the asset is returned, so a controller that fails a check never leaves the
        // loader.
        controller->Prepare(file);
        return std::static_pointer_cast<Asset>(controller);
    });

}  // namespace

// Can be called again after the public fields were edited: ids, targets and indices are all
// computed afresh.
void AnimatorController::Prepare(const std::string& file) {
    (void)kControllerLoader;
    // Cleared first, so a throw further down leaves the controller marked unprepared even if an
    // earlier call succeeded.
    prepared_ = false;
    if (states.empty()) throw ContentError(file, "", "states", "a controller has at least one state");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        AnimatorParameter& parameter = parameters[i];
        parameter.id = Animator::StringToHash(parameter.name);
        // Ids are compared rather than names because ParameterIndex finds parameters by id alone.
        // With Move, Attack, Move the check at i = 2 matches j = 0 and reports parameters[2].name.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].id == parameter.id)
                throw ContentError(file, "", "parameters[" + std::to_string(i) + "].name",
                                   "'" + parameter.name + "' is named twice (or shares its id with '" +
                                       parameters[j].name + "')");
        }
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string field = "states[" + std::to_string(i) + "]";
        // StateIndex returns the first match, so a repeated name gives an earlier index: for Idle,
        // Run, Idle the lookup at i = 2 yields 0 and throws.
        if (StateIndex(states[i].name) != static_cast<int>(i))
            throw ContentError(file, "", field + ".name", "'" + states[i].name + "' is named twice");
        if (states[i].speed < 0.0f)
            throw ContentError(file, "", field + ".speed", "a state's speed is never negative");
    }
    // Shared by both kinds of transition; field is the prefix for error paths, as in
    // states[0].transitions[1].conditions[2].parameter.
    auto resolve = [&](AnimatorTransition& transition, const std::string& field) {
        transition.target = StateIndex(transition.to);
        if (transition.target < 0)
            throw ContentError(file, "", field + ".to", "no state is named '" + transition.to + "'");
        if (transition.duration < 0.0f)
            throw ContentError(file, "", field + ".duration", "a blend is never negative");
        for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
            AnimatorCondition& condition = transition.conditions[c];
            // Relies on the ids assigned in the first loop.
            condition.parameterIndex = ParameterIndex(Animator::StringToHash(condition.parameter));
            if (condition.parameterIndex < 0)
                throw ContentError(file, "", field + ".conditions[" + std::to_string(c) + "].parameter",
                                   "no parameter is named '" + condition.parameter + "'");
        }
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        for (std::size_t t = 0; t < states[i].transitions.size(); ++t)
            resolve(states[i].transitions[t],
                    "states[" + std::to_string(i) + "].transitions[" + std::to_string(t) + "]");
    }
    for (std::size_t t = 0; t < anyStateTransitions.size(); ++t)
        resolve(anyStateTransitions[t], "anyStateTransitions[" + std::to_string(t) + "]");
    // With no defaultState the first state is used; index 0 is valid because an empty list was
    // refused above.
    defaultIndex_ = 0;
    if (!defaultState.empty()) {
        defaultIndex_ = StateIndex(defaultState);
        if (defaultIndex_ < 0)
            throw ContentError(file, "", "defaultState", "no state is named '" + defaultState + "'");
    }
    prepared_ = true;
}

// Exact, case-sensitive search in list order; -1 means no such state.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Expects a hashed name, not a list position. Until Prepare has run, ids made in code still hold
// their default of 0.
int AnimatorController::ParameterIndex(int id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
