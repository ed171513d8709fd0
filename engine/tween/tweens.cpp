#include "engine/tween/tweens.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/tween/internal/jump_driver.h"
#include "engine/tween/internal/punch_driver.h"
#include "engine/tween/tween_manager.h"

VELKAR_ENUM(engine::RotateMode,
            {{"Shortest", engine::RotateMode::Shortest}, {"FullAngle", engine::RotateMode::FullAngle}});
VELKAR_ENUM(engine::LoopType, {{"Restart", engine::LoopType::Restart}, {"Yoyo", engine::LoopType::Yoyo}});

namespace engine::tween {
namespace {

// One axis of a vector through the object's getter and setter; the other axes are read
// anew at every step, so other motion on them is kept.
Tween Axis(Object& object, int axis, float end, float duration, Vec3 (Object::*get)() const,
           void (Object::*set)(const Vec3&)) {
    Object* target = &object;
    return To<float>([target, axis, get] { return (target->*get)()[axis]; },
                     [target, axis, get, set](float value) {
                         Vec3 at = (target->*get)();
                         at[axis] = value;
                         (target->*set)(at);
                     },
                     end, duration)
        .BindTo(object);
}

}  // namespace

Tween Create(std::unique_ptr<TweenDriver> driver, float duration) {
    return TweenManager::Require().Create(std::move(driver), duration);
}

Tween Number(float from, float to, float duration, std::function<void(float)> onStep) {
    auto driver = std::make_unique<ValueDriver<float>>(nullptr, std::move(onStep), to);
    // The start is fixed, and nothing is written before the first step.
    driver->SetStart(from);
    return Create(std::move(driver), duration);
}

Tween DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale) {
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
    Object* target = &object;
    return To<Vec3>([target] { return target->Position(); }, [target](Vec3 v) { target->SetPosition(v); },
                    worldPosition, duration)
        .BindTo(object);
}

Tween MoveX(Object& object, float x, float duration) {
    return Axis(object, 0, x, duration, &Object::Position, &Object::SetPosition);
}
Tween MoveY(Object& object, float y, float duration) {
    return Axis(object, 1, y, duration, &Object::Position, &Object::SetPosition);
}
Tween MoveZ(Object& object, float z, float duration) {
    return Axis(object, 2, z, duration, &Object::Position, &Object::SetPosition);
}

Tween LocalMove(Object& object, Vec3 localPosition, float duration) {
    Object* target = &object;
    return To<Vec3>([target] { return target->LocalPosition(); },
                    [target](Vec3 v) { target->SetLocalPosition(v); }, localPosition, duration)
        .BindTo(object);
}

Tween LocalMoveX(Object& object, float x, float duration) {
    Object* target = &object;
    return To<float>([target] { return target->LocalPosition().x; },
                     [target](float v) {
                         Vec3 at = target->LocalPosition();
                         at.x = v;
                         target->SetLocalPosition(at);
                     },
                     x, duration)
        .BindTo(object);
}
Tween LocalMoveY(Object& object, float y, float duration) {
    Object* target = &object;
    return To<float>([target] { return target->LocalPosition().y; },
                     [target](float v) {
                         Vec3 at = target->LocalPosition();
                         at.y = v;
                         target->SetLocalPosition(at);
                     },
                     y, duration)
        .BindTo(object);
}
Tween LocalMoveZ(Object& object, float z, float duration) {
    Object* target = &object;
    return To<float>([target] { return target->LocalPosition().z; },
                     [target](float v) {
                         Vec3 at = target->LocalPosition();
                         at.z = v;
                         target->SetLocalPosition(at);
                     },
                     z, duration)
        .BindTo(object);
}

Tween Rotate(Object& object, Vec3 worldEulerAngles, float duration, RotateMode mode) {
    Object* target = &object;
    if (mode == RotateMode::FullAngle) {
        return To<Vec3>([target] { return target->EulerAngles(); },
                        [target](Vec3 v) { target->SetEulerAngles(v); }, worldEulerAngles, duration)
            .BindTo(object);
    }
    return To<Quat>([target] { return target->Rotation(); }, [target](Quat q) { target->SetRotation(q); },
                    EulerToQuat(worldEulerAngles), duration)
        .BindTo(object);
}

Tween LocalRotate(Object& object, Vec3 localEulerAngles, float duration, RotateMode mode) {
    Object* target = &object;
    if (mode == RotateMode::FullAngle) {
        return To<Vec3>([target] { return target->LocalEulerAngles(); },
                        [target](Vec3 v) { target->SetLocalEulerAngles(v); }, localEulerAngles, duration)
            .BindTo(object);
    }
    return LocalRotate(object, EulerToQuat(localEulerAngles), duration);
}

Tween LocalRotate(Object& object, Quat localRotation, float duration) {
    Object* target = &object;
    return To<Quat>([target] { return target->LocalRotation(); },
                    [target](Quat q) { target->SetLocalRotation(q); }, localRotation, duration)
        .BindTo(object);
}

Tween LocalScale(Object& object, Vec3 scale, float duration) {
    Object* target = &object;
    return To<Vec3>([target] { return target->LocalScale(); }, [target](Vec3 v) { target->SetLocalScale(v); },
                    scale, duration)
        .BindTo(object);
}

Tween LocalScale(Object& object, float uniformScale, float duration) {
    return LocalScale(object, Vec3(uniformScale), duration);
}

Tween LocalScaleX(Object& object, float x, float duration) {
    Object* target = &object;
    return To<float>([target] { return target->LocalScale().x; },
                     [target](float v) {
                         Vec3 at = target->LocalScale();
                         at.x = v;
                         target->SetLocalScale(at);
                     },
                     x, duration)
        .BindTo(object);
}
Tween LocalScaleY(Object& object, float y, float duration) {
    Object* target = &object;
    return To<float>([target] { return target->LocalScale().y; },
                     [target](float v) {
                         Vec3 at = target->LocalScale();
                         at.y = v;
                         target->SetLocalScale(at);
                     },
                     y, duration)
        .BindTo(object);
}
Tween LocalScaleZ(Object& object, float z, float duration) {
    Object* target = &object;
    return To<float>([target] { return target->LocalScale().z; },
                     [target](float v) {
                         Vec3 at = target->LocalScale();
                         at.z = v;
                         target->SetLocalScale(at);
                     },
                     z, duration)
        .BindTo(object);
}

Tween Jump(Object& object, Vec3 worldPosition, float height, int jumps, float duration) {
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
    return Punch([target] { return target->LocalPosition(); },
                 [target](Vec3 v) { target->SetLocalPosition(v); }, punch, duration, vibrato, elasticity)
        .BindTo(object);
}

Tween PunchRotation(Object& object, Vec3 punchDegrees, float duration, int vibrato, float elasticity) {
    Object* target = &object;
    return Punch([target] { return target->LocalEulerAngles(); },
                 [target](Vec3 v) { target->SetLocalEulerAngles(v); }, punchDegrees, duration, vibrato,
                 elasticity)
        .BindTo(object);
}

}  // namespace engine::tween
