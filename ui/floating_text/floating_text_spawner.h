// DaradEzivoduvora::UI::FloatingTextSpawner: shows short texts that drift and fade inside its
// area (anchored positions), each on an object from a pool that takes it back once faded.
#pragma once

#include <string>

#include "appcore/utilities/pool.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"

namespace DaradEzivoduvora::UI {

class FloatingTextSpawner : public engine::Component {
    VELKAR_REFLECTED(FloatingTextSpawner);

public:
    void Spawn(const std::string& text, const engine::Color& color);

private:
    engine::Ref<AppCore::Pool> _pool;
    engine::Vec2 _spawnAnchorPos{0.0f, 0.0f};
    engine::Vec2 _floatEndAnchorPos{0.0f, 0.0f};
    // Half-range per axis of one random shift applied to both ends: every text of a spawner
    // travels the same vector.
    engine::Vec2 _randomMaxOffset{0.0f, 0.0f};
    float _moveDuration = 0.0f;  // seconds; the scene keeps it no longer than the fade
    engine::Ease _movingEase = engine::Ease::OutQuad;
    float _fadeDuration = 0.0f;  // seconds
    engine::Ease _fadeEase = engine::Ease::OutQuad;
};

}  // namespace DaradEzivoduvora::UI
