/*
 * Registers the two key fields for reflection and checks that they have the exact shape the
 * tamper-checked store indexes into.
 */
#include "appcore/persistence/encrypted_prefs_settings.h"

#include <algorithm>

VELKAR_REFLECT(AppCore::EncryptedPrefsSettings) {
    type.Field<&AppCore::EncryptedPrefsSettings::privateKey>()
        .Field<&AppCore::EncryptedPrefsSettings::keys>();
}

namespace AppCore {
namespace {
// Explicit ranges keep the test independent of the locale. The length counts bytes, so a UTF-8
// accented letter fails.
bool LettersAndDigits(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}
}  // namespace

bool EncryptedPrefsSettings::IsValid() const {
    if (!LettersAndDigits(privateKey, kPrivateKeyLength) || keys.size() != kKeyCount) return false;
    return std::all_of(keys.begin(), keys.end(),
                       [](const std::string& key) { return LettersAndDigits(key, kKeyLength); });
}

}  // namespace AppCore
