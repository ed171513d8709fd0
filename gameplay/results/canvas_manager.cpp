/*
 * Listens for the level manager's win and lose events and runs the matching end-of-run
 * presentation. Losing starts a slow motion and a delayed call that ends it and shows the page.
 * Winning shows the page at once and builds a sequence of pop-ins whose completion starts the coin
 * count. Delayed work holds Ref handles and tests them before use, since the scene can go away in
 * between.
 */
#include "gameplay/results/canvas_manager.h"

#include <fmt/format.h>

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/utilities/tween_extensions.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/sfx/sfx_manager.h"
#include "ui/coins/earned_coins_panel.h"
#include "ui/pages/base_page.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(Velkar::CanvasManager) {
    type.Field<&CanvasManager::winPage>()
        .Field<&CanvasManager::losePage>()
        .Field<&CanvasManager::earnedCoinsPanel>()
        .Field<&CanvasManager::moneyMultiplierDisplay>()
        .Field<&CanvasManager::winAnimatedObjects>();
}

namespace Velkar {

using DaradEzivoduvora::UI::HasReference;

LevelManager* CanvasManager::levelManager() const {
    return LevelManager::Instance.Get();
}

void CanvasManager::OnSceneStart() {
    LevelManager* manager = levelManager();
    // Without a level manager nothing is subscribed, so neither page opens from here.
    if (!HasReference(manager, *this, "LevelManager.Instance")) return;
    manager->OnWin.Subscribe(this, &CanvasManager::OpenWinPage);
    manager->OnLose.Subscribe(this, &CanvasManager::OpenLosePage);
}

void CanvasManager::OnDestroyed() {
    // The coin count at the end of the pop-in never runs on a scene that is going away.
    AppCore::TweenExtensions::KillIfActiveOrPlaying(winAnimSequence, false);
}

void CanvasManager::OpenLosePage() {
    // Stopped again in the delayed call below, before the page is shown.
    loseSlowMotion_.Start(0.5f);
    engine::Ref<CanvasManager> self(this);
    // The delay ignores the time scale; counted in game time, 1.5 seconds at half speed would last
    // 3.
    engine::tween::DelayedCall(
        1.5f,
        [self] {
            if (!self) return;
            self->loseSlowMotion_.Stop();
            if (SFXManager* sfx = SFXManager::Instance.Get())
                AudioClipExtensions::Play(sfx->LoseClip, 1.0f, 1.0f);
            if (HasReference(self->losePage.Get(), *self, "losePage")) self->losePage->Show();
        },
        /*ignoreTimeScale=*/true)
        .BindTo(*this);
}

void CanvasManager::OpenWinPage() {
    LevelManager* manager = levelManager();
    if (!manager) return;
    if (HasReference(winPage.Get(), *this, "winPage")) winPage->Show();
    // The platform's default float formatting: 2 shows as x2, 1.5 as x1.5.
    if (HasReference(moneyMultiplierDisplay.Get(), *this, "moneyMultiplierDisplay")) {
        moneyMultiplierDisplay->SetText(fmt::format("x{}", manager->MoneyMultiplier));
    }
    winAnimSequence = engine::tween::NewSequence();
    winAnimSequence.BindTo(*this);
    // Leaving here skips the pop-ins as well as the count: the objects have not been hidden yet,
    // so they keep the state they had.
    if (!HasReference(earnedCoinsPanel.Get(), *this, "earnedCoinsPanel")) return;
    earnedCoinsPanel->SetValue(0);
    for (const engine::Ref<engine::Object>& item : winAnimatedObjects) {
        engine::Object* object = item.Get();
        if (!object) continue;
        // Hidden until its own turn in the sequence; otherwise it would stand at full size while
        // the earlier objects grow. OnStart switches it back on as its growth from 0 begins.
        object->SetActive(false);
        engine::Ref<engine::Object> objectRef = item;
        engine::Tween grow = engine::tween::LocalScaleY(*object, 1.0f, 0.2f).From(0.0f);
        grow.OnStart([objectRef] {
            if (objectRef) objectRef->SetActive(true);
        });
        // Append runs the growths one after another, so five objects take about 5 * 0.2 = 1 second
        // before the count starts.
        winAnimSequence.Append(grow);
    }
    // Coins counted: the multiplier times the run's coins in single precision, truncated.
    const int coins = static_cast<int>(manager->MoneyMultiplier * static_cast<float>(manager->EarnedMoneys));
    engine::Ref<DaradEzivoduvora::UI::EarnedCoinsPanel> panel = earnedCoinsPanel;
    // The total is fixed now and captured by value, so coins added during the pop-ins are not
    // counted. A multiplier of 1.5 with 5 coins gives 7.5, shown as 7.
    winAnimSequence.OnComplete([panel, coins] {
        if (panel) panel->SetValue(0).AnimateTo(coins);
    });
}

}  // namespace Velkar
