/*
 * Shows the stored coin total and floats each change to it. The level manager's event carries no
 * amount, so UpdateMoneyCountView reads the total again and takes the difference from
 * prevMoneyCount, the last total it handled. OnCreate has to run first, as it finds the label that
 * OnSceneStart fills.
 */
#include "gameplay/hud/money_count_view.h"

#include <string>

#include <fmt/format.h>

#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "gameplay/level/level_manager.h"
#include "ui/floating_text/floating_text_spawner.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(Velkar::MoneyCountView) {
    type.Field<&MoneyCountView::floatingTextSpawner>();
}

namespace Velkar {

namespace {
// The stored coin total; 0 (with a log line) when no data manager is running.
int StoredMoney() {
    if (AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer()) return data->Money();
    engine::log::Error("MoneyCountView: no data manager; the coin total reads 0");
    return 0;
}
}  // namespace

LevelManager* MoneyCountView::levelManager() const {
    return LevelManager::Instance.Get();
}

void MoneyCountView::OnCreate() {
    textDisplay = engine::Ref<engine::ui::TextLabel>(GetObject().GetComponent<engine::ui::TextLabel>());
}

void MoneyCountView::OnSceneStart() {
    // Set before subscribing, so the first change is measured from the coins already held and not
    // from 0.
    prevMoneyCount = StoredMoney();
    if (textDisplay) textDisplay->SetText(std::to_string(prevMoneyCount));
    if (LevelManager* manager = levelManager()) {
        manager->OnMoneyCountChanged.Subscribe(this, &MoneyCountView::UpdateMoneyCountView);
    } else {
        engine::log::Error("MoneyCountView on '{}': no level manager in the scene", GetObject().Path());
    }
}

void MoneyCountView::UpdateMoneyCountView() {
    const int m = StoredMoney();
    if (textDisplay) textDisplay->SetText(std::to_string(m));
    const int d = m - prevMoneyCount;
    // A win without a bonus still raises the event with the total unchanged; nothing floats then.
    if (d == 0) return;
    // Going from 120 to 135 gives "+15"; from 135 to 120 gives "-15", as to_string writes the
    // minus itself.
    const std::string text = d > 0 ? fmt::format("+{}", d) : std::to_string(d);
    const engine::Color color = d > 0 ? engine::Color::White() : engine::Color::Red();
    DaradEzivoduvora::UI::FloatingTextSpawner* spawner = floatingTextSpawner.Get();
    if (DaradEzivoduvora::UI::HasReference(spawner, *this, "floatingTextSpawner"))
        spawner->Spawn(text, color);
    // Moves on even when no spawner is set, so the next difference covers just the next change.
    prevMoneyCount = m;
}

}  // namespace Velkar
