/*
 * Builds both stores and the typed container in one creation step, publishes the component as the
 * live instance, then fills the map from PrefsKey to store out of the settings list. The map holds
 * plain pointers into stores owned by this component, so a pointer handed out by GetManager must
 * not outlive it. Until OnCreate has run, both GetManager overloads give null.
 */
#include "appcore/persistence/data_manager.h"

#include "appcore/foundation/app_core_settings.h"
#include "appcore/persistence/json_manager.h"
#include "appcore/persistence/missing_object_error.h"
#include "appcore/persistence/prefs_key_error.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::DataManager) {}

namespace AppCore {

engine::Ref<DataManager> DataManager::_instance;

void DataManager::OnCreate() {
    // A second manager gives up its own object and returns before building stores, so the first
    // one and its registry stay in use.
    if (_instance && _instance.Get() != this) {
        engine::Destroy(GetObject());
        return;
    }
    // Everything that can fail short of the key list comes before claiming Instance, so a
    // failed creation leaves no half-made service behind.
    JsonManager* json = JsonManager::Instance();
    if (!json)
        throw MissingObjectError(
            "DataManager needs the JsonManager, which is created before it; there is none");
    // Without a client the converter stays empty and both stores are still built; numbers and
    // strings work, and only object reads and writes then need what is absent.
    if (AppCore::JsonClient* client = json->JsonClient())
        defaultJsonConverter_ = engine::Ref<IJsonConverter>(client);
    encryptedPrefsManager_ = std::make_unique<EncryptedPrefsStore>(defaultJsonConverter_);
    defaultPrefsManager_ = std::make_unique<AppCore::DefaultPrefsManager>(defaultJsonConverter_);
    dataContainer_ = std::make_unique<AppCore::DataContainer>(*this);

    _instance = this;
    GetObject().MarkSurvivesSceneChanges();

    for (const CustomPrefsKey& key : AppCoreSettings::Instance().customPrefs.GetKeys()) {
        std::optional<PrefsKey> member = engine::EnumFromName<PrefsKey>(key.name);
        if (!member)
            throw PrefsKeyError("The prefs key '" + key.name + "' in the settings is not a PrefsKey member");
        // Tested before the assignment below, because operator[] would silently let a later entry
        // move the key to the other store.
        if (_keyManagers.count(*member))
            throw PrefsKeyError("The prefs key '" + key.name + "' is listed more than once in the settings");
        _keyManagers[*member] = key.encrypted ? static_cast<IPrefsManager*>(encryptedPrefsManager_.get())
                                              : defaultPrefsManager_.get();
    }
}

IPrefsManager* DataManager::GetManager(PrefsContainerType prefsContainerType) {
    switch (prefsContainerType) {
        case PrefsContainerType::Open:
            return defaultPrefsManager_.get();
        case PrefsContainerType::Encrypted:
            return encryptedPrefsManager_.get();
    }
    return nullptr;
}

IPrefsManager* DataManager::GetManager(PrefsKey prefsKey) {
    auto it = _keyManagers.find(prefsKey);
    return it == _keyManagers.end() ? nullptr : it->second;
}

}  // namespace AppCore
