// AppCore::AppCoreSettings: the application settings, one record shipped as the resource
// "AppCoreSettings" (content/resources/AppCoreSettings.json). Loaded on the first read of
// Instance() and kept for the run; nothing writes to it while the game runs.
#pragma once

#include <memory>
#include <string>

#include "appcore/foundation/app_core_settings_sections.h"
#include "appcore/persistence/custom_prefs_settings.h"
#include "appcore/persistence/encrypted_prefs_settings.h"
#include "engine/core/reflection.h"

namespace AppCore {

class AppCoreSettings {
    VELKAR_REFLECTED(AppCoreSettings);

public:
    InitializationSettings initialization;
    SceneManagementSettings sceneManagement;
    CustomPrefsSettings customPrefs;
    OptionManagersSettings optionalManagers;
    // The tamper-checked store's key material (never logged).
    EncryptedPrefsSettings encryptedPrefs;

    // Loads the settings on first use (code defaults when the resource is absent) and returns
    // the same record afterwards.
    static AppCoreSettings& Instance();
    static std::string ResourcesPath() { return "AppCoreSettings"; }
    void Init() {}

    // Forgets the loaded record. The engine calls it when a run starts and ends, so each run
    // reads the settings of its own content folder and nothing outlives the engine.
    static void Unload();

private:
    static std::shared_ptr<AppCoreSettings> _instance;
};

}  // namespace AppCore
