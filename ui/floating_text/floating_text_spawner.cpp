/*
 * Launches one floating text per call. Spawn takes an object from the pool, has it initialized
 * with text and colour, places it and starts a move and a fade side by side; the end of the fade
 * hands the object back to the pool.
 */
#include "ui/floating_text/floating_text_spawner.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/tween/ui_tweens.h"
#include "ui/floating_text/floating_text.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::FloatingTextSpawner) {
    type.Field<&FloatingTextSpawner::_pool>()
        .Field<&FloatingTextSpawner::_spawnAnchorPos>()
        .Field<&FloatingTextSpawner::_floatEndAnchorPos>()
        .Field<&FloatingTextSpawner::_randomMaxOffset>()
        .Field<&FloatingTextSpawner::_moveDuration>()
        .Field<&FloatingTextSpawner::_movingEase>()
        .Field<&FloatingTextSpawner::_fadeDuration>()
        .Field<&FloatingTextSpawner::_fadeEase>();
}

namespace DaradEzivoduvora::UI {

void FloatingTextSpawner::Spawn(const std::string& text, const engine::Color& color) {
    const float x = engine::Random::Range(-_randomMaxOffset.x, _randomMaxOffset.x);
    const float y = engine::Random::Range(-_randomMaxOffset.y, _randomMaxOffset.y);
    AppCore::Pool* pool = _pool.Get();
    if (!HasReference(pool, *this, "_pool")) return;
    FloatingText* ft = pool->Get<FloatingText>();
    if (!HasReference(ft, *this, "_pool (an object with a FloatingText)")) return;
    // Initialize has to come first, since it fills the rect read on the next line.
    ft->Initialize(text, color);
    engine::ui::Rect* rect = ft->Rect();
    engine::ui::TextLabel* label = ft->Text();
    if (!HasReference(rect, *ft, "_rect") || !label) return;

    // One shift serves both ends: with (4, -2), a path from (0, 0) to (0, 80) becomes (4, -2) to
    // (4, 78).
    const engine::Vec2 shift{x, y};
    rect->SetAnchoredPosition(_spawnAnchorPos + shift);
    engine::tween::AnchorPos(*rect, _floatEndAnchorPos + shift, _moveDuration).SetEase(_movingEase);

    engine::Ref<AppCore::Pool> poolRef = _pool;
    engine::Ref<engine::Object> item(&ft->GetObject());
    engine::tween::Fade(*label, 0.0f, _fadeDuration).SetEase(_fadeEase).OnComplete([poolRef, item] {
        // Either may be gone by the time the fade ends, so both are tested.
        if (poolRef && item) poolRef->Return(item.Get());
    });
}

}  // namespace DaradEzivoduvora::UI
