// AppCore::CustomPrefsSettings: the persistent keys the project defines beyond the built-in
// audio and haptics keys.
#pragma once

#include <vector>

#include "appcore/persistence/custom_prefs_key.h"
#include "engine/core/reflection.h"

namespace AppCore {

struct CustomPrefsSettings {
    VELKAR_REFLECTED(CustomPrefsSettings);

    std::vector<CustomPrefsKey> keys;

    // A new list: the seven built-in keys (audio volumes and mutes, the haptics switch, all in
    // the open store), then every project key in its order.
    std::vector<CustomPrefsKey> GetKeys() const;
};

}  // namespace AppCore
