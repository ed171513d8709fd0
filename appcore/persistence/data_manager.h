// AppCore::DataManager: the persistence service. Creates the tamper-checked and the open
// store with the JSON service's converter, the typed DataContainer over the open store, and
// the registry of which store serves each key the settings list. Start-up creates it right
// after the JSON service; anything added later finds it through Instance().
#pragma once

#include <map>
#include <memory>

#include "appcore/persistence/data_container.h"
#include "appcore/persistence/default_prefs_manager.h"
#include "appcore/persistence/encrypted_prefs_store.h"
#include "appcore/persistence/i_data_manager.h"
#include "appcore/persistence/prefs_key.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class DataManager final : public engine::Component, public IDataManager {
    VELKAR_REFLECTED(DataManager);

public:
    // The live data manager, or null before start-up created it.
    static IDataManager* Instance() { return _instance.Get(); }
    // The live data manager's typed container, or null before start-up created it; callers
    // decide what a missing store means for them.
    static AppCore::DataContainer* LiveDataContainer() {
        IDataManager* data = Instance();
        return data ? &data->DataContainer() : nullptr;
    }

    IJsonConverter* DefaultJsonConverter() const { return defaultJsonConverter_.Get(); }
    IPrefsManager& EncryptedPrefsManager() override { return *encryptedPrefsManager_; }
    IPrefsManager& DefaultPrefsManager() override { return *defaultPrefsManager_; }
    AppCore::DataContainer& DataContainer() override { return *dataContainer_; }

    // The open or the tamper-checked store; null for any other value.
    IPrefsManager* GetManager(PrefsContainerType prefsContainerType);
    // The store registered for the key in the settings; null when it is not registered.
    IPrefsManager* GetManager(PrefsKey prefsKey);

    // Throws MissingObjectError without a JSON service and StorageError without a device
    // store (Instance stays unset then), and PrefsKeyError for a bad settings key list (the
    // manager is live: its stores and container stay usable, the registry keeps the keys
    // before the bad one).
    void OnCreate() override;

private:
    static engine::Ref<DataManager> _instance;

    engine::Ref<IJsonConverter> defaultJsonConverter_;
    std::unique_ptr<EncryptedPrefsStore> encryptedPrefsManager_;
    std::unique_ptr<AppCore::DefaultPrefsManager> defaultPrefsManager_;
    std::unique_ptr<AppCore::DataContainer> dataContainer_;
    std::map<PrefsKey, IPrefsManager*> _keyManagers;
};

}  // namespace AppCore
