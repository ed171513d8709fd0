/*
 * Exposes the four view references to reflection, so that a scene can wire them.
 */
#include "ui/buttons/item_upgrade.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::ItemUpgrade) {
    type.Field<&ItemUpgrade::_txtUpgradeLevel>()
        .Field<&ItemUpgrade::_txtUpgradeType>()
        .Field<&ItemUpgrade::_txtPrice>()
        .Field<&ItemUpgrade::_imgUpgradeLogo>();
}
