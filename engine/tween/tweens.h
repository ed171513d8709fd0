// Making tweens. Every function starts a tween that plays at once (game time, easing out
// quad) and returns its handle; the one-liners on an engine::Object bind the tween to that
// object, so it dies silently with it. Any other value is tweened through a getter and a
// setter (bind it with BindTo when the setter reaches into an object or component):
//
//   tween::To([&] { return group.Alpha(); }, [&](float a) { group.SetAlpha(a); }, 1.0f, 0.75f)
//       .BindTo(group);
//
// Durations are seconds (negative counts as 0; a zero duration reaches its end at the next
// step); angles are degrees.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_driver.h"

namespace engine {

class Object;

// How a rotation tween given Euler angles turns.
enum class RotateMode {
    // The shortest way to the end orientation.
    Shortest,
    // Through the whole difference of the angles: (0, -1440, 0) from zero is four turns.
    FullAngle,
};

namespace tween {

Tween Create(std::unique_ptr<TweenDriver> driver, float duration);

// A value from where its getter reads at the first step to `end`. T is float, Vec2, Vec3,
// Color or Quat (rotations turn the shortest way).
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T end, float duration) {
    static_assert(kIsTweenValue<T>, "tweens animate float, Vec2, Vec3, Color or Quat values");
    return Create(std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration);
}

// A number from `from` to `to`; `onStep` receives the value at every step (the last one
// is exactly `to`).
Tween Number(float from, float to, float duration, std::function<void(float)> onStep);

// Calls `call` once after `seconds`: of game time, or of real time when ignoreTimeScale.
Tween DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale = false);

// An empty sequence (linear timeline), playing from its first step.
Sequence NewSequence();

// A jump of a vector value through a getter/setter: see JumpDriver. `jumps` hops of
// `height` (along Y of the value's space); the easing moves X and Z.
Tween Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float height, int jumps,
           float duration);
// A punch of a vector value: see PunchDriver. It ends exactly at the start value.
Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
            int vibrato = 10, float elasticity = 1.0f);

// --- objects (bound to the object)
Tween Move(Object& object, Vec3 worldPosition, float duration);
Tween MoveX(Object& object, float x, float duration);
Tween MoveY(Object& object, float y, float duration);
Tween MoveZ(Object& object, float z, float duration);
Tween LocalMove(Object& object, Vec3 localPosition, float duration);
Tween LocalMoveX(Object& object, float x, float duration);
Tween LocalMoveY(Object& object, float y, float duration);
Tween LocalMoveZ(Object& object, float z, float duration);

Tween Rotate(Object& object, Vec3 worldEulerAngles, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Object& object, Vec3 localEulerAngles, float duration,
                  RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Object& object, Quat localRotation, float duration);

Tween LocalScale(Object& object, Vec3 scale, float duration);
Tween LocalScale(Object& object, float uniformScale, float duration);
Tween LocalScaleX(Object& object, float x, float duration);
Tween LocalScaleY(Object& object, float y, float duration);
Tween LocalScaleZ(Object& object, float z, float duration);

Tween Jump(Object& object, Vec3 worldPosition, float height, int jumps, float duration);
Tween LocalJump(Object& object, Vec3 localPosition, float height, int jumps, float duration);

Tween PunchScale(Object& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchPosition(Object& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Object& object, Vec3 punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

}  // namespace tween
}  // namespace engine
