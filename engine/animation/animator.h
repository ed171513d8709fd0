// engine::Animator: plays an AnimatorController's state machine on its object and the
// objects below it, in game time (slow motion slows it; time scale 0 stops it).
// - Parameters are set by id (StringToHash of the name, computed once by the caller) or by
//   name; an unknown id or a parameter of the other kind is reported once and ignored.
// - Each frame's animation step: the state (and, during a blend, the next state) advances,
//   keyed events passed on the way are called, a transition may start, and the pose is
//   written to the animated objects' local position, rotation and scale. Only what a
//   playing clip animates is written.
// - A keyed event calls the reflected operation of that name (such as "Hit") on every
//   active component of the animator's object; an event nobody takes is reported once.
// - Switching the animator off (SetEnabled(false), or deactivating its object) freezes the
//   pose where it stands; switched on again it carries on from where it stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {

class Animator final : public Component {
    VELKAR_REFLECTED(Animator);

public:
    // The id of a parameter name (32-bit FNV-1a).
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    Animator();
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    // Starts the new controller's default state on the next step.
    void SetController(std::shared_ptr<AnimatorController> controller);
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }

    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;

    // Jumps to a state at a normalized time, without a blend.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // "" before the first step or without a controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Of the current state: 1 = one clip length played.
    float NormalizedTime() const;
    bool IsInTransition() const { return next_ >= 0; }
    std::string_view NextStateName() const;

    // Advances by `seconds` of game time (the animation module calls it every frame).
    void Step(float seconds);

    void OnActivated() override;
    void OnDeactivated() override;

private:
    enum class Property : std::uint8_t { Position, Rotation, Scale };
    struct Binding {
        Ref<Object> target;
        Property property;
    };
    struct TrackBinding {
        const ClipTrack* track;
        int position = -1;
        int rotation = -1;
        int scale = -1;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds of clip time since the state began
        bool fresh = true;  // nothing played yet: an event at the start time still fires
    };

    bool Ready();
    void Bind();
    int BindingFor(Object* target, Property property);
    float LengthOf(int state) const;
    float NormalizedOf(const Playing& playing) const;
    // Advances one playing state; false when an event handler switched the animator off.
    bool Advance(Playing& playing, float seconds);
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void CallEvent(const std::string& function);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimePassed(const AnimatorTransition& transition, float before, float after) const;
    void TryTransitions(float normalizedBefore);
    void Start(const AnimatorTransition& transition);
    void Enter(Playing& playing, int state, float normalizedTime);
    void Sample(const Playing& playing, int slot);
    void ApplyPose();
    int ParameterIndexOf(int id, AnimatorParameterType type, const char* what) const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1.0f;

    // Runtime state, rebuilt when the controller changes.
    const AnimatorController* bound_ = nullptr;
    std::vector<std::uint8_t> values_;  // per parameter: bool value or trigger set
    Playing current_;
    Playing nextPlaying_;
    int next_ = -1;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    std::vector<Binding> bindings_;
    std::vector<std::vector<TrackBinding>> stateTracks_;  // per state
    std::vector<Vec4> sampled_[2];                        // per binding, quaternions as x, y, z, w
    std::vector<std::uint8_t> has_[2];
    std::vector<Vec4> blendStart_;  // per binding: where it stood when the blend began
    mutable std::vector<int> reportedIds_;
    std::vector<std::string> reportedEvents_;
    friend class AnimationSystem;
    int systemSlot_ = -1;
};

}  // namespace engine
