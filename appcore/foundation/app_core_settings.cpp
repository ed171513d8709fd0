/*
 * Registers the settings sections with reflection and holds the one shared record, which the first
 * request loads. An engine module drops that record both when it is built and when it is
 * destroyed, so the next request loads it again.
 */
#include "appcore/foundation/app_core_settings.h"

#include "appcore/foundation/editor_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/engine_module.h"

VELKAR_REFLECT(AppCore::AppCoreSettings) {
    using S = AppCore::AppCoreSettings;
    type.Field<&S::initialization>()
        .Field<&S::sceneManagement>()
        .Field<&S::customPrefs>()
        .Field<&S::optionalManagers>()
        .Field<&S::encryptedPrefs>();
}

namespace AppCore {

std::shared_ptr<AppCoreSettings> AppCoreSettings::_instance;

AppCoreSettings& AppCoreSettings::Instance() {
    if (!_instance) {
        _instance = EditorExtensions::LoadOrCreateAsset<AppCoreSettings>(
            "Assets/AppCore/Resources/AppCoreSettings.asset", ResourcesPath());
    }
    // The reference is valid only until Unload releases the record, so don't keep it from one
    // engine run to the next.
    return *_instance;
}

void AppCoreSettings::Unload() {
    _instance.reset();
}

namespace {
// Ties the loaded settings (and the templates they hold) to one engine's run.
class SettingsLifetime final : public engine::EngineModule {
public:
    // Clearing at the start too discards a record that was read before this module existed.
    SettingsLifetime() { AppCoreSettings::Unload(); }
    ~SettingsLifetime() override { AppCoreSettings::Unload(); }
};
const bool kRegistered =
    engine::RegisterModule(1, [](engine::Engine&) -> std::unique_ptr<engine::EngineModule> {
        return std::make_unique<SettingsLifetime>();
    });
}  // namespace

}  // namespace AppCore
