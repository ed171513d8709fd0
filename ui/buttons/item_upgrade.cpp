#include "ui/buttons/item_upgrade.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::ItemUpgrade) {
    type.Field("_txtUpgradeLevel", &ItemUpgrade::_txtUpgradeLevel)
        .Field("_txtUpgradeType", &ItemUpgrade::_txtUpgradeType)
        .Field("_txtPrice", &ItemUpgrade::_txtPrice)
        .Field("_imgUpgradeLogo", &ItemUpgrade::_imgUpgradeLogo);
}
