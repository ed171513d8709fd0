// AppCore::EncryptedPrefsStore: the tamper-checked store. A value is stored in its plain
// form under K (not enciphered) and, beside it, a check: K + "_encryption_check" holds the
// lowercase hexadecimal MD5 of "TAG_PRIVATEKEY_KEYSTRING_VALUETEXT", and K + "_used_key" the
// index (0 to 9) of the key string used. A read whose check fails (a value edited outside the
// game, a missing or edited check, an index outside 0..9) silently gives the caller's default.
//
// Tags and value texts: "int" with the decimal value; "float" with floor(value * 1000) in
// single precision, written with at most 7 significant digits (500, -250, 1.234568E+07);
// "string" with the text itself. Objects are stored as their JSON text under "string".
#pragma once

#include <array>
#include <string>

#include "appcore/persistence/encrypted_prefs_settings.h"
#include "appcore/persistence/i_prefs_manager.h"
#include "engine/core/ref.h"

namespace engine {
class DeviceStore;
}

namespace AppCore {

class EncryptedPrefsStore final : public IPrefsManager {
public:
    // Over the running engine's device store, with the key material of the settings.
    explicit EncryptedPrefsStore(engine::Ref<IJsonConverter> jsonConverter);
    EncryptedPrefsStore(engine::Ref<IJsonConverter> jsonConverter, const EncryptedPrefsSettings& keyMaterial,
                        engine::DeviceStore& store);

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

    // Looks at K only, not at its companions.
    bool HasKey(PrefsKey prefsKey) override;
    // Deletes K, then its check, then its key index.
    void DeleteKey(PrefsKey prefsKey) override;
    void Clear() override;

    // Converter errors reach the caller, for reads as for writes.
    ObjectRead ReadObject(PrefsKey prefsKey, const engine::TypeDesc& desc, void* value,
                          bool withDefault) override;
    void WriteObject(PrefsKey prefsKey, const engine::TypeDesc& desc, const void* value) override;

    // The texts the check is built from.
    static std::string IntText(int value);
    static std::string FloatText(float value);
    // MD5 (RFC 1321) of the bytes as 32 lowercase hexadecimal digits.
    static std::string Md5Hex(const std::string& bytes);

    static constexpr const char* kCheckSuffix = "_encryption_check";
    static constexpr const char* kUsedKeySuffix = "_used_key";

private:
    std::string CheckInput(const char* tag, int index, const std::string& valueText) const;
    // Writes the value (through `writeValue`) and its check as one commit.
    template <class W>
    void WriteChecked(PrefsKey prefsKey, const char* tag, const std::string& valueText, W&& writeValue);
    bool Passes(const std::string& key, const char* tag, const std::string& valueText);
    IJsonConverter& Converter() const;

    std::string _privateKey;
    std::array<std::string, EncryptedPrefsSettings::kKeyCount> _keys;
    bool hasKeyMaterial_ = false;
    engine::Ref<IJsonConverter> jsonConverter_;
    engine::DeviceStore& store_;
};

}  // namespace AppCore
