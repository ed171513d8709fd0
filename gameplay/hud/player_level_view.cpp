/*
 * Keeps a label group at a fixed offset from the player and shows the player's level in it.
 * OnCreate measures the resting places, OnSceneStart subscribes to the player's events, and
 * OnFrame moves the group. On a level change, UpdateLevelNumber compares the new level with
 * prevLvl and restarts one rise-and-fade sequence on the difference label, which is switched off
 * again at the end. The player's death or the start of its finish animation hides the whole group.
 */
#include "gameplay/hud/player_level_view.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "appcore/utilities/tween_extensions.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas.h"
#include "gameplay/player/player.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(Velkar::PlayerLevelView) {
    type.Field<&PlayerLevelView::player>()
        .Field<&PlayerLevelView::lvlDisplay>()
        .Field<&PlayerLevelView::lvlDifferenceDisplay>()
        .Field<&PlayerLevelView::addLvlColor>()
        .Field<&PlayerLevelView::removeLvlColor>()
        .Field<&PlayerLevelView::floatingTextAnimDuration>()
        .Field<&PlayerLevelView::maxRandomOffset>();
}

namespace Velkar {

using DaradEzivoduvora::UI::HasReference;

void PlayerLevelView::OnCreate() {
    // The label's place is saved before any rise moves it. Each float starts from this saved
    // place, so repeated changes do not carry the label away.
    if (engine::ui::TextLabel* difference = lvlDifferenceDisplay.Get()) {
        if (auto* rect = difference->GetObject().GetComponent<engine::ui::Rect>())
            differenceRest_ = rect->AnchoredPosition();
    }
    if (!HasReference(player.Get(), *this, "player")) return;
    // A plain world-space difference: OnFrame adds it to the player's position, so the group
    // follows the player's moves but not its turns.
    offset = GetObject().Position() - player->GetObject().Position();
}

void PlayerLevelView::OnSceneStart() {
    Player* target = player.Get();
    if (!HasReference(target, *this, "player")) return;
    prevLvl = target->Level();
    target->OnLevelChanged.Subscribe(this, &PlayerLevelView::UpdateLevelNumber);
    target->OnDie.Subscribe(this, &PlayerLevelView::HideView);
    // A second subscription of the same handler is a separate entry of its own.
    target->OnFinishAnimStarted.Subscribe(this, &PlayerLevelView::HideView);
}

void PlayerLevelView::HideView() {
    GetObject().SetActive(false);
}

float PlayerLevelView::UnitsPerMetre() const {
    const engine::ui::TextLabel* difference = lvlDifferenceDisplay.Get();
    const auto* canvas =
        difference ? difference->GetObject().GetComponentInParent<engine::ui::Canvas>() : nullptr;
    // At 100 units a metre, the 0.5 rise becomes 50 canvas units and a half-range of 0.35 becomes
    // 35. With no label, no canvas or a screen-space canvas the factor is 1.
    return canvas && !canvas->IsScreenSpace() ? canvas->unitsPerWorldUnit : 1.0f;
}

void PlayerLevelView::OnFrame() {
    if (Player* target = player.Get()) GetObject().SetPosition(target->GetObject().Position() + offset);
}

void PlayerLevelView::UpdateLevelNumber() {
    Player* target = player.Get();
    if (!target) return;
    const int level = target->Level();
    const int d = level - prevLvl;
    if (d == 0) return;
    const std::string text = d > 0 ? fmt::format("+{}", d) : std::to_string(d);
    const engine::Color color = d > 0 ? addLvlColor : removeLvlColor;

    engine::ui::TextLabel* difference = lvlDifferenceDisplay.Get();
    if (HasReference(difference, *this, "lvlDifferenceDisplay")) {
        difference->SetText(text);
        // Sets the whole colour, alpha included, so the label shows again after an earlier fade.
        difference->SetColor(color);
        difference->GetObject().SetActive(true);
        // The label's canvas counts in its own units (100 a metre over the player); the
        // offset and the rise are metres, and start from the label's place beside the level.
        const float units = UnitsPerMetre();
        // The default x is -0.35; without the absolute value Range would get its limits the wrong
        // way round.
        const float rangeX = std::abs(maxRandomOffset.x);
        const float rangeY = std::abs(maxRandomOffset.y);
        const float x = differenceRest_.x + engine::Random::Range(-rangeX, rangeX) * units;
        const float y = differenceRest_.y + engine::Random::Range(-rangeY, rangeY) * units;
        engine::Object& label = difference->GetObject();
        engine::ui::Rect* rect = label.GetComponent<engine::ui::Rect>();
        if (rect) rect->SetAnchoredPosition({x, y});
        // Two quick changes share one label. If the older sequence kept running, both would drive
        // its position and alpha, and the older one's end would switch the label off in the middle
        // of the newer rise.
        AppCore::TweenExtensions::KillIfActiveOrPlaying(lvlDifferenceAnim, false);

        // A UI label is placed by its anchored position, so that is what rises. Without a
        // rect it only fades, over the same time.
        engine::Ref<engine::ui::TextLabel> labelRef(difference);
        lvlDifferenceAnim = engine::tween::NewSequence();
        lvlDifferenceAnim.BindTo(label);
        if (rect) {
            lvlDifferenceAnim.Append(
                engine::tween::AnchorPos(*rect, {x, y + kRise * units}, floatingTextAnimDuration));
        } else {
            lvlDifferenceAnim.AppendInterval(floatingTextAnimDuration);
        }
        // Inserted last because Length() counts what the sequence already holds: the fade starts
        // at 0 and spans the whole rise or interval added above.
        lvlDifferenceAnim.Insert(0.0f, engine::tween::Fade(*difference, 0.0f, lvlDifferenceAnim.Length()));
        lvlDifferenceAnim.OnComplete([labelRef] {
            if (labelRef) labelRef->GetObject().SetActive(false);
        });
    }
    // Outside the block above, so the level number and prevLvl stay current even when the
    // difference label is missing.
    if (HasReference(lvlDisplay.Get(), *this, "lvlDisplay")) lvlDisplay->SetText(std::to_string(level));
    prevLvl = level;
}

}  // namespace Velkar
