/*
 * Turns requests such as moving an object or delaying a call into tweens owned by the running
 * engine's TweenManager, and returns handles to them. Number, DelayedCall and the getter/setter
 * forms of Jump and Punch go through Create, which passes on a driver, or none for a bare timer.
 * Position, rotation and scale tweens instead give Plain a sink, made from a getter and setter
 * pair of Object, along with the end value. The object forms of Jump and Punch wrap the object in
 * two lambdas, reuse the getter/setter form and then bind the result to the object. Nothing is
 * stored here between calls.
 */
#include "engine/tween/tweens.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/tween/internal/jump_driver.h"
#include "engine/tween/internal/plain_tween.h"
#include "engine/tween/internal/punch_driver.h"
#include "engine/tween/tween_manager.h"

// These sit outside the engine namespace, so the enum names are fully qualified. Each enumerator
// is paired by hand with its text name, so a new one needs its own entry.
VELKAR_ENUM(engine::RotateMode,
            {{"Shortest", engine::RotateMode::Shortest}, {"FullAngle", engine::RotateMode::FullAngle}});
VELKAR_ENUM(engine::LoopType, {{"Restart", engine::LoopType::Restart}, {"Yoyo", engine::LoopType::Yoyo}});

namespace engine::tween {

Tween Create(std::unique_ptr<TweenDriver> driver, float duration) {
    // Require stops when no engine is running, so a tween cannot be made before the engine exists.
    // Ownership of the driver moves to the manager.
    return TweenManager::Require().Create(std::move(driver), duration);
}

Tween Number(float from, float to, float duration, std::function<void(float)> onStep) {
    // The null getter leaves the driver no current value to read, so SetStart has to supply one
    // before the driver is moved away. For example, from 0 to 10 over 2 seconds with the default
    // out-quad easing, onStep receives 7.5 after 1 second.
    auto driver = std::make_unique<ValueDriver<float>>(nullptr, std::move(onStep), to);
    // The start is fixed, and nothing is written before the first step.
    driver->SetStart(from);
    return Create(std::move(driver), duration);
}

Tween DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale) {
    // With no driver there is no value to write, and the call runs as the completion callback.
    // Ending the tween without callbacks, as KillAll does, therefore drops the call.
    return Create(nullptr, seconds).SetIgnoreTimeScale(ignoreTimeScale).OnComplete(std::move(call));
}

Sequence NewSequence() {
    return TweenManager::Require().CreateSequence();
}

Tween Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float height, int jumps,
           float duration) {
    return Create(std::make_unique<JumpDriver>(std::move(getter), std::move(setter), end, height, jumps),
                  duration);
}

Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
            int vibrato, float elasticity) {
    return Create(
        std::make_unique<PunchDriver>(std::move(getter), std::move(setter), punch, vibrato, elasticity),
        duration);
}

// --- objects

Tween Move(Object& object, Vec3 worldPosition, float duration) {
    // The object goes to Plain as well as to the sink, so no BindTo follows here, unlike in the
    // Jump and Punch forms below.
    return Plain(object, MemberSink<&Object::Position, &Object::SetPosition>(object), worldPosition,
                 duration);
}

Tween MoveX(Object& object, float x, float duration) {
    // The last template argument picks the component: 0 is x, 1 is y and 2 is z. The tweened value
    // is then a single float.
    return Plain(object, AxisSink<&Object::Position, &Object::SetPosition, 0>(object), x, duration);
}
Tween MoveY(Object& object, float y, float duration) {
    return Plain(object, AxisSink<&Object::Position, &Object::SetPosition, 1>(object), y, duration);
}
Tween MoveZ(Object& object, float z, float duration) {
    return Plain(object, AxisSink<&Object::Position, &Object::SetPosition, 2>(object), z, duration);
}

Tween LocalMove(Object& object, Vec3 localPosition, float duration) {
    return Plain(object, MemberSink<&Object::LocalPosition, &Object::SetLocalPosition>(object), localPosition,
                 duration);
}

Tween LocalMoveX(Object& object, float x, float duration) {
    return Plain(object, AxisSink<&Object::LocalPosition, &Object::SetLocalPosition, 0>(object), x, duration);
}
Tween LocalMoveY(Object& object, float y, float duration) {
    return Plain(object, AxisSink<&Object::LocalPosition, &Object::SetLocalPosition, 1>(object), y, duration);
}
Tween LocalMoveZ(Object& object, float z, float duration) {
    return Plain(object, AxisSink<&Object::LocalPosition, &Object::SetLocalPosition, 2>(object), z, duration);
}

Tween Rotate(Object& object, Vec3 worldEulerAngles, float duration, RotateMode mode) {
    // Euler angles are tweened as plain numbers, so whole turns count: from 0 to 370 degrees goes
    // once around and 10 further. The quaternion used otherwise holds only an orientation, in
    // which 370 and 10 degrees are the same.
    if (mode == RotateMode::FullAngle) {
        return Plain(object, MemberSink<&Object::EulerAngles, &Object::SetEulerAngles>(object),
                     worldEulerAngles, duration);
    }
    return Plain(object, MemberSink<&Object::Rotation, &Object::SetRotation>(object),
                 EulerToQuat(worldEulerAngles), duration);
}

Tween LocalRotate(Object& object, Vec3 localEulerAngles, float duration, RotateMode mode) {
    if (mode == RotateMode::FullAngle) {
        return Plain(object, MemberSink<&Object::LocalEulerAngles, &Object::SetLocalEulerAngles>(object),
                     localEulerAngles, duration);
    }
    // The overload taking a quaternion has no mode, since full turns are already lost in the
    // conversion.
    return LocalRotate(object, EulerToQuat(localEulerAngles), duration);
}

Tween LocalRotate(Object& object, Quat localRotation, float duration) {
    return Plain(object, MemberSink<&Object::LocalRotation, &Object::SetLocalRotation>(object), localRotation,
                 duration);
}

Tween LocalScale(Object& object, Vec3 scale, float duration) {
    return Plain(object, MemberSink<&Object::LocalScale, &Object::SetLocalScale>(object), scale, duration);
}

Tween LocalScale(Object& object, float uniformScale, float duration) {
    return LocalScale(object, Vec3(uniformScale), duration);
}

Tween LocalScaleX(Object& object, float x, float duration) {
    return Plain(object, AxisSink<&Object::LocalScale, &Object::SetLocalScale, 0>(object), x, duration);
}
Tween LocalScaleY(Object& object, float y, float duration) {
    return Plain(object, AxisSink<&Object::LocalScale, &Object::SetLocalScale, 1>(object), y, duration);
}
Tween LocalScaleZ(Object& object, float z, float duration) {
    return Plain(object, AxisSink<&Object::LocalScale, &Object::SetLocalScale, 2>(object), z, duration);
}

Tween Jump(Object& object, Vec3 worldPosition, float height, int jumps, float duration) {
    // The lambdas outlive this call, so they copy a pointer to the object. That pointer does not
    // keep the object alive, which is why the tween is also bound to it.
    Object* target = &object;
    return Jump([target] { return target->Position(); }, [target](Vec3 v) { target->SetPosition(v); },
                worldPosition, height, jumps, duration)
        .BindTo(object);
}

Tween LocalJump(Object& object, Vec3 localPosition, float height, int jumps, float duration) {
    Object* target = &object;
    return Jump([target] { return target->LocalPosition(); },
                [target](Vec3 v) { target->SetLocalPosition(v); }, localPosition, height, jumps, duration)
        .BindTo(object);
}

Tween PunchScale(Object& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    Object* target = &object;
    return Punch([target] { return target->LocalScale(); }, [target](Vec3 v) { target->SetLocalScale(v); },
                 punch, duration, vibrato, elasticity)
        .BindTo(object);
}

Tween PunchPosition(Object& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    Object* target = &object;
    // The punch acts on the position relative to the parent, whereas Jump above works in world
    // space.
    return Punch([target] { return target->LocalPosition(); },
                 [target](Vec3 v) { target->SetLocalPosition(v); }, punch, duration, vibrato, elasticity)
        .BindTo(object);
}

Tween PunchRotation(Object& object, Vec3 punchDegrees, float duration, int vibrato, float elasticity) {
    Object* target = &object;
    // The punch is applied to the three local Euler angles as a vector, not to a quaternion, so
    // its components are degrees about each axis.
    return Punch([target] { return target->LocalEulerAngles(); },
                 [target](Vec3 v) { target->SetLocalEulerAngles(v); }, punchDegrees, duration, vibrato,
                 elasticity)
        .BindTo(object);
}

}  // namespace engine::tween
