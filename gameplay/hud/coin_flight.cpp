/*
 * Turns each crystal pickup into a copy of the coin icon that flies from the crystal's place on
 * screen to the icon. Launch maps the world position into the icon's own units, makes the copy a
 * child of the icon and tweens its anchored position to zero. When that tween completes, the coin
 * is destroyed and Land bounces the icon. flying_ goes up in Launch, past its early returns, and
 * down in Land.
 */
#include "gameplay/hud/coin_flight.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_module.h"
#include "gameplay/level/level_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::CoinFlight) {
    type.Field<&CoinFlight::flightDuration>().Field<&CoinFlight::landingPunch>();
}

void CoinFlight::OnSceneStart() {
    // Read before any bounce, so Land has the true size to go back to.
    restScale_ = GetObject().LocalScale();
    // Told by the run as each crystal is picked up: a long level's crystals are not walked
    // when it starts nor watched every frame.
    if (LevelManager* manager = LevelManager::Instance.Get())
        manager->OnCrystalCollected.Subscribe(this, &CoinFlight::OnCrystalCollected);
}

void CoinFlight::OnCrystalCollected(engine::Vec3 where) {
    if (IsActiveAndEnabled()) Launch(where);
}

void CoinFlight::Launch(const engine::Vec3& from) {
    engine::Camera* camera = engine::Camera::Main();
    engine::ui::UiModule* ui = engine::ui::UiModule::Find();
    auto* icon = GetObject().GetComponent<engine::ui::Image>();
    auto* iconRect = GetObject().GetComponent<engine::ui::Rect>();
    engine::Vec2 corners[4];
    if (!camera || !ui || !icon || !iconRect || !ui->ScreenCorners(GetObject(), corners)) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(from);
    if (screen.z <= 0.0f) return;  // behind the camera: nothing to see fly
    const engine::Vec2 size = iconRect->Size();
    // Screen pixels per unit of the icon's rect, canvas scale included: an icon 80 units wide
    // drawn 160 pixels wide gives 2, so a crystal 300 pixels right of the centre starts at x =
    // 150. The floor keeps a zero width from dividing by zero.
    const float pixelsPerUnit = glm::length(corners[1] - corners[0]) / std::max(size.x, 1e-3f);
    if (pixelsPerUnit <= 0.0f) return;
    const engine::Vec2 centre = 0.25f * (corners[0] + corners[1] + corners[2] + corners[3]);
    const engine::Vec2 start = (engine::Vec2(screen) - centre) / pixelsPerUnit;

    engine::Object& coin = engine::Object::Create("FlyingCoin", GetObject());
    auto& rect = coin.AddComponent<engine::ui::Rect>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(start);
    auto& image = coin.AddComponent<engine::ui::Image>();
    image.SetSprite(icon->GetSprite());
    image.SetColor(icon->GetColor());
    image.SetRaycastTarget(false);
    ++flying_;
    // The tween runs on after this call returns, so its callbacks hold Refs and check them before
    // touching the coin or the icon.
    engine::Ref<engine::ui::Rect> moved(&rect);
    engine::Ref<CoinFlight> self(this);
    engine::Ref<engine::Object> flown(&coin);
    engine::tween::To<engine::Vec2>(
        [moved] { return moved ? moved->AnchoredPosition() : engine::Vec2(0.0f); },
        [moved](engine::Vec2 p) {
            if (moved) moved->SetAnchoredPosition(p);
        },
        engine::Vec2(0.0f), flightDuration)
        .SetEase(engine::Ease::InQuad)
        .BindTo(coin)
        .OnComplete([self, flown] {
            if (engine::Object* done = flown.Get()) engine::Destroy(*done);
            if (CoinFlight* flight = self.Get()) flight->Land();
        });
}

void CoinFlight::Land() {
    --flying_;
    // A coin can land while the icon still bounces from the one before. The rest scale is put back
    // first, or the new punch would start from a half-swollen icon and its size could drift.
    landing_.Kill(false);
    GetObject().SetLocalScale(restScale_);
    landing_ = engine::tween::PunchScale(GetObject(), engine::Vec3(landingPunch), 0.25f, 6).BindTo(*this);
}

}  // namespace Velkar
