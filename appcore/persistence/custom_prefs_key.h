// AppCore::CustomPrefsKey: one persistent key as the settings describe it: its name (a
// PrefsKey member name), value type, store and default.
#pragma once

#include <optional>
#include <string>

#include "appcore/persistence/prefs_key.h"
#include "engine/core/reflection.h"

namespace AppCore {

struct CustomPrefsKey {
    VELKAR_REFLECTED(CustomPrefsKey);

    bool open = false;  // display state of the settings editor
    std::string name = "KeyName";
    PrefsDataType dataType = PrefsDataType::Int;
    std::string jsonType;  // the stored object's type name, for Json keys
    bool encrypted = false;
    bool defaultValuePresent = true;
    int defaultValueInt = 0;  // Int keys, and Bool keys as 0 or 1
    float defaultValueFloat = 0.0f;
    std::string defaultValueString;

    static CustomPrefsKey GetBool(const std::string& name, std::optional<bool> defaultValue, bool encrypted);
    static CustomPrefsKey GetInt(const std::string& name, std::optional<int> defaultValue, bool encrypted);
    static CustomPrefsKey GetFloat(const std::string& name, std::optional<float> defaultValue,
                                   bool encrypted);
    static CustomPrefsKey GetString(const std::string& name, std::optional<std::string> defaultValue,
                                    bool encrypted);
    static CustomPrefsKey GetJson(const std::string& name, const std::string& type,
                                  std::optional<std::string> defaultValue, bool encrypted);

    bool IsJson() const { return dataType == PrefsDataType::Json; }
    // The kind of device value that holds the key: "Int", "Float" or "String".
    std::string PrefsType() const;
    // The value type's name: jsonType for Json keys, else "int", "float", "string", "bool".
    std::string TypeAsString() const;
};

}  // namespace AppCore
