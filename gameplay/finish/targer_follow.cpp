/*
 * OnCreate measures the gap to the target and OnFrame restores it in world space. If no target is
 * set at creation, the offset field keeps the value it had.
 */
#include "gameplay/finish/targer_follow.h"

#include "engine/core/object.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::TargerFollow) {
    type.Field<&TargerFollow::target>()
        .Field<&TargerFollow::followX>()
        .Field<&TargerFollow::followY>()
        .Field<&TargerFollow::followZ>()
        .Field<&TargerFollow::offset>();
}

void TargerFollow::OnCreate() {
    if (engine::Object* followed = target.Get()) offset = GetObject().Position() - followed->Position();
}

void TargerFollow::OnFrame() {
    engine::Object* followed = target.Get();
    if (!followed) return;
    engine::Vec3 own = GetObject().Position();
    engine::Vec3 aim = followed->Position() + offset;
    // An axis that is switched off keeps the object's own coordinate, leaving it free for other
    // movement.
    GetObject().SetPosition({followX ? aim.x : own.x, followY ? aim.y : own.y, followZ ? aim.z : own.z});
}

}  // namespace Velkar
