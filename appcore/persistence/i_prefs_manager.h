// AppCore::IPrefsManager: a store of persistent values by PrefsKey, over the device store.
// Object reads and writes are templates over a type-erased core (ReadObject / WriteObject)
// that goes through the store's JSON converter; "no object" is std::nullopt.
#pragma once

#include <optional>
#include <string>

#include "appcore/persistence/i_json_converter.h"
#include "appcore/persistence/prefs_key.h"

namespace AppCore {

class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    virtual IJsonConverter* JsonConverter() const = 0;

    // The one-argument reads use 0, 0.0 and "" as the default.
    virtual int GetInt(PrefsKey prefsKey) = 0;
    virtual int GetInt(PrefsKey prefsKey, int defaultValue) = 0;
    virtual void SetInt(PrefsKey prefsKey, int value) = 0;
    virtual float GetFloat(PrefsKey prefsKey) = 0;
    virtual float GetFloat(PrefsKey prefsKey, float defaultValue) = 0;
    virtual void SetFloat(PrefsKey prefsKey, float value) = 0;
    virtual std::string GetString(PrefsKey prefsKey) = 0;
    virtual std::string GetString(PrefsKey prefsKey, const std::string& defaultValue) = 0;
    virtual void SetString(PrefsKey prefsKey, const std::string& value) = 0;

    template <class T>
    std::optional<T> Get(PrefsKey prefsKey) {
        T value{};
        if (ReadObject(prefsKey, engine::DescOf<T>(), &value, false) == ObjectRead::Value) return value;
        return std::nullopt;
    }
    template <class T>
    std::optional<T> Get(PrefsKey prefsKey, T defaultValue) {
        T value{};
        switch (ReadObject(prefsKey, engine::DescOf<T>(), &value, true)) {
            case ObjectRead::Value:
                return value;
            case ObjectRead::UseDefault:
                return defaultValue;
            case ObjectRead::None:
                break;
        }
        return std::nullopt;
    }
    template <class T>
    void Set(PrefsKey prefsKey, const T& value) {
        WriteObject(prefsKey, engine::DescOf<T>(), &value);
    }

    virtual bool HasKey(PrefsKey prefsKey) = 0;
    virtual void DeleteKey(PrefsKey prefsKey) = 0;
    // Removes every key of the application, other stores' keys included.
    virtual void Clear() = 0;

    // The type-erased core of Get<T> and Set<T>.
    enum class ObjectRead { Value, UseDefault, None };
    // `value` points to a default-constructed value of the described type; it is meaningful
    // only when the result is Value. `withDefault` selects the two-argument read.
    virtual ObjectRead ReadObject(PrefsKey prefsKey, const engine::TypeDesc& desc, void* value,
                                  bool withDefault) = 0;
    virtual void WriteObject(PrefsKey prefsKey, const engine::TypeDesc& desc, const void* value) = 0;
};

}  // namespace AppCore
