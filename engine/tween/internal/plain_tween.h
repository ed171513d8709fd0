// tween::Plain: a tween of a value of `owner` through a sink, bound to the owner, so the
// manager may step it in its lanes (see ValueLanes).
#pragma once

#include <memory>

#include "engine/tween/internal/sink_driver.h"
#include "engine/tween/tweens.h"

namespace engine::tween {

template <class T, class Owner>
Tween Plain(Owner& owner, const ValueSink<T>& sink, T end, float duration) {
    return Create(std::make_unique<SinkDriver<T>>(sink, end, owner.LifeToken()), duration).BindTo(owner);
}

}  // namespace engine::tween
