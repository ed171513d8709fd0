/*
 * Keeps a digest beside each value and believes the value only when the digest can be rebuilt. A
 * write turns the value into text, and WriteChecked stores the value, the digest and the index of
 * the key string used. A read fetches the plain value, derives the same text and lets Passes
 * choose between it and the default. Both directions share IntText, FloatText and CheckInput; if
 * these give a different text for a value, copies of it stored earlier read as the default.
 */
#include "appcore/persistence/encrypted_prefs_store.h"

#include <md5.h>

#include <cmath>
#include <cstdint>

#include "appcore/foundation/app_core_settings.h"
#include "appcore/persistence/missing_object_error.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/device_store.h"

namespace AppCore {

EncryptedPrefsStore::EncryptedPrefsStore(engine::Ref<IJsonConverter> jsonConverter)
    : EncryptedPrefsStore(std::move(jsonConverter), AppCoreSettings::Instance().encryptedPrefs,
                          engine::DeviceStore::Current()) {}

EncryptedPrefsStore::EncryptedPrefsStore(engine::Ref<IJsonConverter> jsonConverter,
                                         const EncryptedPrefsSettings& keyMaterial,
                                         engine::DeviceStore& store)
    : jsonConverter_(std::move(jsonConverter)), store_(store) {
    // Decided once for the life of the store: the material is copied below, so later changes to
    // the settings object have no effect here.
    hasKeyMaterial_ = keyMaterial.IsValid();
    if (!hasKeyMaterial_) {
        // Without key material no check can pass: values are still written, and read as the
        // caller's default. The message never shows the material itself.
        engine::log::Error(
            "The tamper-checked prefs store has no valid key material (encryptedPrefs in the AppCoreSettings "
            "resource needs a privateKey of {} letters or digits and {} keys of {}); its values read as "
            "defaults",
            EncryptedPrefsSettings::kPrivateKeyLength, EncryptedPrefsSettings::kKeyCount,
            EncryptedPrefsSettings::kKeyLength);
        return;
    }
    _privateKey = keyMaterial.privateKey;
    // The bound is the size of the fixed array; IsValid has already established that the settings
    // list has exactly as many entries.
    for (std::size_t i = 0; i < _keys.size(); ++i)
        _keys[i] = keyMaterial.keys[i];
}

std::string EncryptedPrefsStore::IntText(int value) {
    return std::to_string(value);
}

// The check covers a float only to a thousandth: 0.75 gives "750", while 0.0004 becomes floor(0.4)
// and gives "0", the same text as zero. The getter still returns the stored float in full; just
// the text is rounded down.
std::string EncryptedPrefsStore::FloatText(float value) {
    // Single precision throughout: the product and the floor are floats.
    const float scaled = std::floor(value * 1000.0f);
    // NaN has to be caught first, since it fails the later comparisons and would fall through to
    // the exponent form.
    if (std::isnan(scaled)) return "NaN";
    if (std::isinf(scaled)) return scaled > 0 ? "Infinity" : "-Infinity";
    // Floats of this size are exact after the floor, and the integer cast also turns negative zero
    // into a plain "0".
    if (std::fabs(scaled) < 1e7f) return std::to_string(static_cast<long long>(scaled));
    // Seven significant digits in exponent form, trailing zeros of the mantissa dropped.
    std::string text = fmt::format("{:.6E}", scaled);
    // For 12500 the scaled value is 12500000, formatted as "1.250000E+07"; dropping zeros before
    // the E gives "1.25E+07". For 20000 the mantissa shrinks to "2.", so the point goes too and
    // the result is "2E+07".
    std::size_t e = text.find('E');
    std::size_t end = e;
    while (end > 0 && text[end - 1] == '0')
        --end;
    if (end > 0 && text[end - 1] == '.') --end;
    return text.substr(0, end) + text.substr(e);
}

std::string EncryptedPrefsStore::Md5Hex(const std::string& bytes) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    constexpr unsigned int length = MD5_DIGEST_LENGTH;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3f becomes '3' and then 'f'.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return hex;
}

// The index must lie within the key table; Passes tests it before calling. The tag is part of the
// input so that equal texts of different types get different digests: the integer 5 and the string
// "5" share the text "5", yet one does not pass as the other.
std::string EncryptedPrefsStore::CheckInput(const char* tag, int index, const std::string& valueText) const {
    std::string input;
    // With valid key material the fixed part is at most 37 bytes (6 for "string", 20, 8 and three
    // underscores), so the appends need no reallocation.
    input.reserve(64 + valueText.size());
    input.append(tag).append("_").append(_privateKey).append("_");
    input.append(_keys[static_cast<std::size_t>(index)]).append("_").append(valueText);
    return input;
}

// `valueText` must be exactly what the matching getter will derive from the stored value. The
// callback does the typed write, which lets one routine serve integers, floats and strings.
template <class W>
void EncryptedPrefsStore::WriteChecked(PrefsKey prefsKey, const char* tag, const std::string& valueText,
                                       W&& writeValue) {
    const std::string& key = PrefsKeyName(prefsKey);
    // One commit for the value and its companions: a crash never leaves a value whose check
    // belongs to the one before.
    // A value the disk refuses now is kept by the device store with its companions, as a group.
    engine::DeviceStore::Transaction transaction(store_);
    writeValue(key);
    if (hasKeyMaterial_) {
        // The key string is drawn anew for each write, so the same value can get a different check
        // next time. The index is stored because the read has no other way to know which string
        // was used.
        int index = engine::Random::Index(static_cast<int>(_keys.size()));
        store_.SetString(key + kCheckSuffix, Md5Hex(CheckInput(tag, index, valueText)));
        store_.SetInt(key + kUsedKeySuffix, index);
    }
    transaction.Commit();
}

bool EncryptedPrefsStore::Passes(const std::string& key, const char* tag, const std::string& valueText) {
    if (!hasKeyMaterial_) return false;
    // A missing index reads as 0, which is itself a valid index, so the decision then falls to the
    // digest comparison.
    int index = store_.GetInt(key + kUsedKeySuffix, 0);
    // Only an edited store holds another index; it must not reach outside the table.
    if (index < 0 || index >= static_cast<int>(_keys.size())) return false;
    std::string checkKey = key + kCheckSuffix;
    // A missing check is turned down here, before a digest is computed for it.
    if (!store_.HasKey(checkKey)) return false;
    return store_.GetString(checkKey) == Md5Hex(CheckInput(tag, index, valueText));
}

int EncryptedPrefsStore::GetInt(PrefsKey prefsKey, int defaultValue) {
    const std::string& key = PrefsKeyName(prefsKey);
    // Read with 0 instead of the caller's default, so that the check is made on what the store
    // holds. A key never written has no check, so Passes fails and the default is returned.
    int value = store_.GetInt(key, 0);
    return Passes(key, "int", IntText(value)) ? value : defaultValue;
}

void EncryptedPrefsStore::SetInt(PrefsKey prefsKey, int value) {
    WriteChecked(prefsKey, "int", IntText(value),
                 [&](const std::string& key) { return store_.SetInt(key, value); });
}

float EncryptedPrefsStore::GetFloat(PrefsKey prefsKey, float defaultValue) {
    const std::string& key = PrefsKeyName(prefsKey);
    float value = store_.GetFloat(key, 0.0f);
    return Passes(key, "float", FloatText(value)) ? value : defaultValue;
}

void EncryptedPrefsStore::SetFloat(PrefsKey prefsKey, float value) {
    WriteChecked(prefsKey, "float", FloatText(value),
                 [&](const std::string& key) { return store_.SetFloat(key, value); });
}

std::string EncryptedPrefsStore::GetString(PrefsKey prefsKey, const std::string& defaultValue) {
    const std::string& key = PrefsKeyName(prefsKey);
    std::string value = store_.GetString(key);
    return Passes(key, "string", value) ? value : defaultValue;
}

void EncryptedPrefsStore::SetString(PrefsKey prefsKey, const std::string& value) {
    WriteChecked(prefsKey, "string", value,
                 [&](const std::string& key) { return store_.SetString(key, value); });
}

bool EncryptedPrefsStore::HasKey(PrefsKey prefsKey) {
    return store_.HasKey(PrefsKeyName(prefsKey));
}

void EncryptedPrefsStore::DeleteKey(PrefsKey prefsKey) {
    const std::string& key = PrefsKeyName(prefsKey);
    // The three removals form one commit, so a value is not left without its check, nor a check
    // without its value.
    engine::DeviceStore::Transaction transaction(store_);
    store_.DeleteKey(key);
    store_.DeleteKey(key + kCheckSuffix);
    store_.DeleteKey(key + kUsedKeySuffix);
    transaction.Commit();
}

void EncryptedPrefsStore::Clear() {
    store_.DeleteAll();
}

IJsonConverter& EncryptedPrefsStore::Converter() const {
    IJsonConverter* converter = jsonConverter_.Get();
    if (!converter) throw MissingObjectError("The tamper-checked prefs store has no JSON converter");
    return *converter;
}

IPrefsManager::ObjectRead EncryptedPrefsStore::ReadObject(PrefsKey prefsKey, const engine::TypeDesc& desc,
                                                          void* value, bool withDefault) {
    // One checked read: each read costs a store lookup and a digest.
    const std::string text = GetString(prefsKey);
    if (withDefault && text.empty()) return ObjectRead::UseDefault;
    return Converter().DeserializeValue(desc, value, text) ? ObjectRead::Value : ObjectRead::None;
}

void EncryptedPrefsStore::WriteObject(PrefsKey prefsKey, const engine::TypeDesc& desc, const void* value) {
    SetString(prefsKey, Converter().SerializeValue(desc, value));
}

}  // namespace AppCore
