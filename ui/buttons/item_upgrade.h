// DaradEzivoduvora::UI::ItemUpgrade: holds the views of one upgrade item (level, type, price
// and logo) for whatever fills them; it has no behaviour of its own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {

class ItemUpgrade : public engine::Component {
    VELKAR_REFLECTED(ItemUpgrade);

public:
    engine::ui::TextLabel* TxtUpgradeLevel() const { return _txtUpgradeLevel.Get(); }
    engine::ui::TextLabel* TxtUpgradeType() const { return _txtUpgradeType.Get(); }
    engine::ui::TextLabel* TxtPrice() const { return _txtPrice.Get(); }
    engine::ui::Image* ImgUpgradeLogo() const { return _imgUpgradeLogo.Get(); }

private:
    engine::Ref<engine::ui::TextLabel> _txtUpgradeLevel;
    engine::Ref<engine::ui::TextLabel> _txtUpgradeType;
    engine::Ref<engine::ui::TextLabel> _txtPrice;
    engine::Ref<engine::ui::Image> _imgUpgradeLogo;
};

}  // namespace DaradEzivoduvora::UI
