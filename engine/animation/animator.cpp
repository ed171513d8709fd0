/*
 * Plays a controller's states and writes the resulting pose to objects. Ready binds the controller
 * on first use: Bind turns parameters into a value array and each animated object property into
 * one numbered slot shared by the states. Step then advances what is playing, fires keyed events,
 * looks for a transition when no blend runs, and samples into the slots before writing them out.
 * While bound_ differs from controller_, the arrays and indices belong to another controller and
 * must not be read.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

VELKAR_REFLECT(engine::Animator) {
    type.Field<&Animator::controller_>().Field<&Animator::speed_>();
}

namespace {
// An empty state, or one whose clip has no length, lasts this long (seconds).
constexpr float kEmptyStateLength = 1.0f;

// Lets rotations share the Vec4 arrays with positions and scales. Quat's constructor takes w first
// while the Vec4 keeps it last.
Vec4 Pack(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat Unpack(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Cleared even when the same controller is passed again, so the next Ready rebinds and
    // restarts it, and a new controller that happens to get the old one's address is not taken for
    // it.
    bound_ = nullptr;
}

void Animator::OnActivated() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Add(*this);
}

void Animator::OnDeactivated() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

// --- parameters

int Animator::ParameterIndexOf(int id, AnimatorParameterType type, const char* what) const {
    if (!controller_) return -1;
    int index = controller_->ParameterIndex(id);
    bool fits = index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == type;
    if (!fits && std::find(reportedIds_.begin(), reportedIds_.end(), id) == reportedIds_.end()) {
        reportedIds_.push_back(id);
        log::Warning("Animator on '{}': {} with id {} is not a {} parameter of '{}'", GetObject().Path(),
                     what, id, type == AnimatorParameterType::Bool ? "bool" : "trigger", controller_->Path());
    }
    return fits ? index : -1;
}

void Animator::SetBool(int id, bool value) {
    if (!Ready()) return;
    int index = ParameterIndexOf(id, AnimatorParameterType::Bool, "SetBool");
    if (index >= 0) values_[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool Animator::GetBool(int id) const {
    if (!controller_) return false;
    int index = controller_->ParameterIndex(id);
    if (index < 0) return false;
    // Until the controller is bound, values_ is empty or belongs to another one, so the default is
    // answered instead.
    if (bound_ != controller_.get())
        return controller_->parameters[static_cast<std::size_t>(index)].defaultBool;
    return values_[static_cast<std::size_t>(index)] != 0;
}

void Animator::SetTrigger(int id) {
    if (!Ready()) return;
    int index = ParameterIndexOf(id, AnimatorParameterType::Trigger, "SetTrigger");
    if (index >= 0) values_[static_cast<std::size_t>(index)] = 1;
}

void Animator::ResetTrigger(int id) {
    if (!Ready()) return;
    int index = ParameterIndexOf(id, AnimatorParameterType::Trigger, "ResetTrigger");
    if (index >= 0) values_[static_cast<std::size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(int id) const {
    if (!controller_ || bound_ != controller_.get()) return false;
    int index = controller_->ParameterIndex(id);
    return index >= 0 && values_[static_cast<std::size_t>(index)] != 0;
}

// --- states

void Animator::Play(std::string_view state, float normalizedTime) {
    // Binding first matters here: a later Bind would enter the default state and undo the jump.
    if (!Ready()) return;
    int index = controller_->StateIndex(state);
    if (index < 0) {
        log::Warning("Animator on '{}': '{}' has no state '{}'", GetObject().Path(), controller_->Path(),
                     state);
        return;
    }
    next_ = -1;
    Enter(current_, index, normalizedTime);
}

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || bound_ != controller_.get() || current_.state < 0) return {};
    return controller_->states[static_cast<std::size_t>(current_.state)].name;
}

std::string_view Animator::NextStateName() const {
    if (next_ < 0 || !controller_ || bound_ != controller_.get()) return {};
    return controller_->states[static_cast<std::size_t>(next_)].name;
}

float Animator::NormalizedTime() const {
    if (!controller_ || bound_ != controller_.get() || current_.state < 0) return 0.0f;
    // Not wrapped for loops: 1.2 s into a looping 0.8 s clip gives 1.5, halfway through its second
    // round.
    return NormalizedOf(current_);
}

float Animator::LengthOf(int state) const {
    const AnimationClip* clip = controller_->states[static_cast<std::size_t>(state)].clip.get();
    // Always above zero, since NormalizedOf divides by it. A state without a clip still gets a
    // running time, so exit times work there too.
    return clip && clip->Length() > 0.0f ? clip->Length() : kEmptyStateLength;
}

float Animator::NormalizedOf(const Playing& playing) const {
    return playing.time / LengthOf(playing.state);
}

void Animator::Enter(Playing& playing, int state, float normalizedTime) {
    playing.state = state;
    // A start of 0.5 in a 0.8 s clip gives 0.4 s. Negative starts count as 0; those above 1 are
    // kept, so a loop begins in a later round.
    playing.time = std::max(normalizedTime, 0.0f) * LengthOf(state);
    playing.fresh = true;
}

// --- binding

bool Animator::Ready() {
    if (!controller_) return false;
    if (bound_ != controller_.get()) Bind();
    return controller_ != nullptr;
}

void Animator::Bind() {
    if (!controller_->IsPrepared()) {
        // Built in code and never checked: check it now, and play nothing if it is broken.
        try {
            controller_->Prepare();
        } catch (const ContentError& error) {
            log::Error("Animator on '{}': {}", GetObject().Path(), error.what());
            // With the controller gone, Ready answers false at once, so the error is not logged
            // again on each step.
            controller_.reset();
            bound_ = nullptr;
            return;
        }
    }
    bound_ = controller_.get();
    const AnimatorController& controller = *controller_;
    values_.assign(controller.parameters.size(), 0);
    for (std::size_t i = 0; i < controller.parameters.size(); ++i)
        values_[i] = controller.parameters[i].type == AnimatorParameterType::Bool &&
                     controller.parameters[i].defaultBool;
    bindings_.clear();
    stateTracks_.assign(controller.states.size(), {});
    for (std::size_t s = 0; s < controller.states.size(); ++s) {
        const AnimationClip* clip = controller.states[s].clip.get();
        if (!clip) continue;
        for (const ClipTrack& track : clip->tracks) {
            // Paths are resolved only here, so an object added or renamed below the animator later
            // is not picked up until the next bind.
            Object* target = track.path.empty() ? &GetObject() : GetObject().Find(track.path);
            if (!target) {
                log::Warning("Animator on '{}': clip '{}' animates '{}', which is not below it",
                             GetObject().Path(), clip->Path(), track.path);
                continue;
            }
            TrackBinding binding{&track};
            if (!track.position.empty()) binding.position = BindingFor(target, Property::Position);
            if (!track.rotation.empty()) binding.rotation = BindingFor(target, Property::Rotation);
            if (!track.scale.empty()) binding.scale = BindingFor(target, Property::Scale);
            stateTracks_[s].push_back(binding);
        }
    }
    // Sized only now, since bindings_ kept growing in the loop above and these arrays are indexed
    // by its slots.
    for (int slot = 0; slot < 2; ++slot) {
        sampled_[slot].assign(bindings_.size(), Vec4(0.0f));
        has_[slot].assign(bindings_.size(), 0);
    }
    next_ = -1;
    Enter(current_, controller.DefaultStateIndex(), 0.0f);
}

// States that animate the same property of the same object get the same slot, which is what lets a
// blend mix them. The linear search runs only while binding.
int Animator::BindingFor(Object* target, Property property) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].target.Get() == target && bindings_[i].property == property)
            return static_cast<int>(i);
    }
    bindings_.push_back({Ref<Object>(target), property});
    return static_cast<int>(bindings_.size()) - 1;
}

// --- the step

void Animator::Step(float seconds) {
    if (!Ready() || !IsActiveAndEnabled()) return;
    const float scaled = std::max(seconds, 0.0f) * speed_;
    const AnimatorController& controller = *controller_;
    // Read before Advance moves the time, because a looping exit time is found by comparing the
    // normalized times on either side of this step.
    float normalizedBefore = NormalizedOf(current_);

    const float currentSpeed = controller.states[static_cast<std::size_t>(current_.state)].speed;
    // False means a handler switched the animator off or replaced the controller, so the rest of
    // the step, pose included, is skipped.
    if (!Advance(current_, scaled * currentSpeed)) return;
    if (next_ >= 0) {
        const float nextBefore = NormalizedOf(nextPlaying_);
        const float nextSpeed = controller.states[static_cast<std::size_t>(next_)].speed;
        if (!Advance(nextPlaying_, scaled * nextSpeed)) return;
        // The blend runs at the animator's speed alone; the states' own speeds change how fast
        // their clips play, not how long the blend lasts.
        blendElapsed_ += scaled;
        if (blendElapsed_ >= blendDuration_) {
            // The next state takes over with the time it has already played. normalizedBefore
            // switches to its value too, so a transition out of it can be judged in this same
            // step.
            current_ = nextPlaying_;
            next_ = -1;
            normalizedBefore = nextBefore;
        }
    }
    // A running blend is not interrupted by a transition; triggers set meanwhile wait until it
    // ends.
    if (next_ < 0) TryTransitions(normalizedBefore);
    ApplyPose();
}

bool Animator::Advance(Playing& playing, float seconds) {
    const float from = playing.time;
    // The start time counts only on the first advance after Enter. Later steps leave it out, since
    // the step before ended there and has already covered it.
    const bool includeFrom = playing.fresh;
    playing.time += seconds;
    playing.fresh = false;
    const AnimationClip* clip = controller_->states[static_cast<std::size_t>(playing.state)].clip.get();
    if (!clip || clip->events.empty()) return true;
    if (seconds <= 0.0f && !includeFrom) return true;
    return FireEvents(*clip, from, playing.time, includeFrom);
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    const float length = clip.Length();
    auto passes = [&](float at) { return includeFrom ? (at >= from && at <= to) : (at > from && at <= to); };
    std::vector<const ClipEvent*> due;
    // A long step can pass an event several times, as the time is not wrapped between loops. With
    // length 0.8, an event at 0.4 and a step from 0.3 to 1.3, loops 0 and 1 are visited and the
    // event is due at 0.4 and 1.2.
    if (clip.loop && length > 1e-4f) {
        // Every loop of the clip between the two times, in playing order.
        const float firstLoop = std::floor(from / length);
        const float lastLoop = std::floor(to / length);
        for (float loop = firstLoop; loop <= lastLoop; loop += 1.0f) {
            for (const ClipEvent& event : clip.events) {
                if (event.time <= length && passes(loop * length + event.time)) due.push_back(&event);
            }
        }
    } else {
        for (const ClipEvent& event : clip.events) {
            if (passes(event.time)) due.push_back(&event);
        }
    }
    for (const ClipEvent* event : due) {
        CallEvent(event->function);
        if (!IsActiveAndEnabled() || bound_ != controller_.get()) return false;
    }
    return true;
}

void Animator::CallEvent(const std::string& function) {
    Object& object = GetObject();
    // The handlers may add or remove components: call a snapshot, skipping those gone.
    std::vector<Ref<Component>> receivers;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsAlive()) receivers.emplace_back(&component);
    }
    bool taken = false;
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (!component || !component->IsActiveAndEnabled() || !component->Type()) continue;
        const OperationInfo* operation = component->Type()->FindOperation(function);
        if (!operation) continue;
        taken = true;
        operation->invoke(*component, {});
    }
    if (!taken &&
        std::find(reportedEvents_.begin(), reportedEvents_.end(), function) == reportedEvents_.end()) {
        reportedEvents_.push_back(function);
        log::Warning("Animator on '{}': no component takes the keyed event '{}'", object.Path(), function);
    }
}

// A transition without conditions passes and depends on its exit time alone. If wants the value
// set, the other mode wants it clear. Triggers are only read here; Start clears them.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        bool value = values_[static_cast<std::size_t>(condition.parameterIndex)] != 0;
        if ((condition.mode == AnimatorConditionMode::If) != value) return false;
    }
    return true;
}

bool Animator::ExitTimePassed(const AnimatorTransition& transition, float before, float after) const {
    if (!transition.hasExitTime) return true;
    const float exit = transition.exitTime;
    const AnimationClip* clip = controller_->states[static_cast<std::size_t>(current_.state)].clip.get();
    // With exit time 0.9, a step from 0.85 to 0.95 passes: the floors of -0.05 and 0.05 are -1 and
    // 0. The next step to 1.05 does not, as both floors are 0. Conditions that come true after
    // that wait for 1.9.
    if (clip && clip->loop && exit < 1.0f) {
        // Once per loop, at the moment the loop's fraction passes the exit time.
        return after >= exit && std::floor(after - exit) > std::floor(before - exit);
    }
    // Here the test stays true once reached, so a condition met later still starts the transition
    // at once.
    return after >= exit;
}

// Any-state transitions are tried before the current state's own, and the first that holds wins,
// so list order is priority. At most one starts per step.
void Animator::TryTransitions(float normalizedBefore) {
    const AnimatorController& controller = *controller_;
    const float normalizedAfter = NormalizedOf(current_);
    for (const AnimatorTransition& transition : controller.anyStateTransitions) {
        // Without this, an any-state transition whose condition stays true would restart its own
        // target over and over.
        if (transition.target == current_.state && !transition.canTransitionToSelf) continue;
        if (ConditionsHold(transition) && ExitTimePassed(transition, normalizedBefore, normalizedAfter)) {
            Start(transition);
            return;
        }
    }
    for (const AnimatorTransition& transition :
         controller.states[static_cast<std::size_t>(current_.state)].transitions) {
        if (ConditionsHold(transition) && ExitTimePassed(transition, normalizedBefore, normalizedAfter)) {
            Start(transition);
            return;
        }
    }
}

void Animator::Start(const AnimatorTransition& transition) {
    // Only the transition that starts consumes its triggers. One that no transition has used stays
    // set and can start one many frames later.
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorParameter& parameter =
            controller_->parameters[static_cast<std::size_t>(condition.parameterIndex)];
        if (parameter.type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(condition.parameterIndex)] = 0;
    }
    if (transition.duration <= 0.0f) {
        Enter(current_, transition.target, transition.offset);
        return;
    }
    next_ = transition.target;
    Enter(nextPlaying_, transition.target, transition.offset);
    // Stores where each bound property stands before this step's pose is written. ApplyPose falls
    // back on it for a property that only one of the two clips animates, and skips slots whose
    // object is gone.
    blendStart_.resize(bindings_.size());
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Object* target = bindings_[i].target.Get();
        if (!target) continue;
        switch (bindings_[i].property) {
            case Property::Position:
                blendStart_[i] = Vec4(target->LocalPosition(), 0.0f);
                break;
            case Property::Rotation:
                blendStart_[i] = Pack(target->LocalRotation());
                break;
            case Property::Scale:
                blendStart_[i] = Vec4(target->LocalScale(), 0.0f);
                break;
        }
    }
    blendElapsed_ = 0.0f;
    blendDuration_ = transition.duration;
}

// --- the pose

void Animator::Sample(const Playing& playing, int slot) {
    // Cleared first so that samples left by a former state are not written as this one's; a state
    // without a clip then animates nothing.
    std::fill(has_[slot].begin(), has_[slot].end(), 0);
    const AnimationClip* clip = controller_->states[static_cast<std::size_t>(playing.state)].clip.get();
    if (!clip) return;
    float time = playing.time;
    const float length = clip->Length();
    if (clip->loop && length > 1e-4f) {
        // At 1.3 s in a 0.8 s loop the keys are read at 0.5 s. A clip that does not loop is held
        // at its end instead.
        time = std::fmod(time, length);
    } else {
        time = std::min(time, length);
    }
    for (const TrackBinding& binding : stateTracks_[static_cast<std::size_t>(playing.state)]) {
        if (binding.position >= 0) {
            sampled_[slot][static_cast<std::size_t>(binding.position)] =
                Vec4(AnimationClip::Sample(binding.track->position, time), 0.0f);
            has_[slot][static_cast<std::size_t>(binding.position)] = 1;
        }
        if (binding.rotation >= 0) {
            sampled_[slot][static_cast<std::size_t>(binding.rotation)] =
                Pack(AnimationClip::Sample(binding.track->rotation, time));
            has_[slot][static_cast<std::size_t>(binding.rotation)] = 1;
        }
        if (binding.scale >= 0) {
            sampled_[slot][static_cast<std::size_t>(binding.scale)] =
                Vec4(AnimationClip::Sample(binding.track->scale, time), 0.0f);
            has_[slot][static_cast<std::size_t>(binding.scale)] = 1;
        }
    }
}

void Animator::ApplyPose() {
    Sample(current_, 0);
    const bool blending = next_ >= 0;
    // Elapsed 0.05 s of a 0.2 s blend gives 0.25, so a value going from 0 to 4 is written as 1. In
    // the step that starts a blend the weight is 0.
    const float weight =
        blending && blendDuration_ > 0.0f ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 0.0f;
    if (blending) Sample(nextPlaying_, 1);
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const bool fromCurrent = has_[0][i] != 0;
        const bool fromNext = blending && has_[1][i] != 0;
        // A property that no playing clip animates is left as it stands, not reset.
        if (!fromCurrent && !fromNext) continue;
        Object* target = bindings_[i].target.Get();
        if (!target) continue;
        // What one side of a blend does not animate blends from (or towards) where the object
        // stood when the blend began.
        switch (bindings_[i].property) {
            case Property::Position:
            case Property::Scale: {
                const bool isPosition = bindings_[i].property == Property::Position;
                Vec3 standing = blending ? Vec3(blendStart_[i]) : Vec3(0.0f);
                Vec3 a = fromCurrent ? Vec3(sampled_[0][i]) : standing;
                Vec3 value = a;
                if (blending) value = glm::mix(a, fromNext ? Vec3(sampled_[1][i]) : standing, weight);
                if (isPosition) {
                    target->SetLocalPosition(value);
                } else {
                    target->SetLocalScale(value);
                }
                break;
            }
            case Property::Rotation: {
                Quat standing = blending ? Unpack(blendStart_[i]) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
                Quat a = fromCurrent ? Unpack(sampled_[0][i]) : standing;
                Quat value = a;
                if (blending) {
                    Quat b = fromNext ? Unpack(sampled_[1][i]) : standing;
                    // b and -b are the same rotation; a negative dot product means they lie in
                    // opposite halves, and flipping one picks the shorter turn.
                    if (glm::dot(a, b) < 0.0f) b = -b;
                    value = glm::slerp(a, b, weight);
                }
                target->SetLocalRotation(value);
                break;
            }
        }
    }
}

}  // namespace engine
