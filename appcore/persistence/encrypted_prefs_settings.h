// AppCore::EncryptedPrefsSettings: the key material of the tamper-checked store, kept in the
// settings asset rather than in code. Changing it makes every value stored before read as
// tampered, so a shipped game keeps it fixed. Never log it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace AppCore {

struct EncryptedPrefsSettings {
    VELKAR_REFLECTED(EncryptedPrefsSettings);

    static constexpr std::size_t kPrivateKeyLength = 20;
    static constexpr std::size_t kKeyCount = 10;
    static constexpr std::size_t kKeyLength = 8;

    std::string privateKey;         // 20 ASCII letters and digits
    std::vector<std::string> keys;  // ten texts of 8 ASCII letters and digits

    // Whether both have the forms above.
    bool IsValid() const;
};

}  // namespace AppCore
