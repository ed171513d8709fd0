// AppCore::DefaultPrefsManager: the open store. Every value goes to the device store in its
// plain form under its key's name; nothing is kept in memory.
#pragma once

#include "appcore/persistence/i_prefs_manager.h"
#include "engine/core/ref.h"

namespace engine {
class DeviceStore;
}

namespace AppCore {

class DefaultPrefsManager final : public IPrefsManager {
public:
    // Over the running engine's device store.
    explicit DefaultPrefsManager(engine::Ref<IJsonConverter> jsonConverter);
    DefaultPrefsManager(engine::Ref<IJsonConverter> jsonConverter, engine::DeviceStore& store);

    IJsonConverter* JsonConverter() const override { return jsonConverter_.Get(); }

    int GetInt(PrefsKey prefsKey) override { return GetInt(prefsKey, 0); }
    int GetInt(PrefsKey prefsKey, int defaultValue) override;
    void SetInt(PrefsKey prefsKey, int value) override;
    float GetFloat(PrefsKey prefsKey) override { return GetFloat(prefsKey, 0.0f); }
    float GetFloat(PrefsKey prefsKey, float defaultValue) override;
    void SetFloat(PrefsKey prefsKey, float value) override;
    std::string GetString(PrefsKey prefsKey) override { return GetString(prefsKey, std::string()); }
    std::string GetString(PrefsKey prefsKey, const std::string& defaultValue) override;
    void SetString(PrefsKey prefsKey, const std::string& value) override;

    bool HasKey(PrefsKey prefsKey) override;
    void DeleteKey(PrefsKey prefsKey) override;
    void Clear() override;

    // Reads log every converter error and give no object (not the default).
    ObjectRead ReadObject(PrefsKey prefsKey, const engine::TypeDesc& desc, void* value,
                          bool withDefault) override;
    // Converter errors reach the caller.
    void WriteObject(PrefsKey prefsKey, const engine::TypeDesc& desc, const void* value) override;

private:
    IJsonConverter& Converter() const;

    engine::Ref<IJsonConverter> jsonConverter_;
    engine::DeviceStore& store_;
};

}  // namespace AppCore
