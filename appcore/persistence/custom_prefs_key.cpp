/*
 * Builds descriptions of persistent keys and names their types. Each factory starts from Make or
 * GetString, records whether a default was given, and fills only the default field that fits its
 * type; the other default fields keep their initial values. PrefsType then tells how the value is
 * held on the device, and TypeAsString what type the value has.
 */
#include "appcore/persistence/custom_prefs_key.h"

#include <cctype>

VELKAR_REFLECT(AppCore::CustomPrefsKey) {
    using K = AppCore::CustomPrefsKey;
    type.Field<&K::open>()
        .Field<&K::name>()
        .Field<&K::dataType>()
        .Field<&K::jsonType>()
        .Field<&K::encrypted>()
        .Field<&K::defaultValuePresent>()
        .Field<&K::defaultValueInt>()
        .Field<&K::defaultValueFloat>()
        .Field<&K::defaultValueString>();
}

namespace AppCore {
namespace {
// Leaves defaultValuePresent at its initial true, so each caller must set it.
CustomPrefsKey Make(const std::string& name, PrefsDataType dataType, bool encrypted) {
    CustomPrefsKey key;
    key.name = name;
    key.dataType = dataType;
    key.encrypted = encrypted;
    return key;
}
}  // namespace

CustomPrefsKey CustomPrefsKey::GetBool(const std::string& name, std::optional<bool> defaultValue,
                                       bool encrypted) {
    CustomPrefsKey key = Make(name, PrefsDataType::Bool, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    // Bool keys share the Int field: true becomes 1. With no default the field stays 0, and only
    // defaultValuePresent tells that apart from a default of false.
    if (defaultValue) key.defaultValueInt = *defaultValue ? 1 : 0;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetInt(const std::string& name, std::optional<int> defaultValue,
                                      bool encrypted) {
    CustomPrefsKey key = Make(name, PrefsDataType::Int, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueInt = *defaultValue;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetFloat(const std::string& name, std::optional<float> defaultValue,
                                        bool encrypted) {
    CustomPrefsKey key = Make(name, PrefsDataType::Float, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueFloat = *defaultValue;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetString(const std::string& name, std::optional<std::string> defaultValue,
                                         bool encrypted) {
    CustomPrefsKey key = Make(name, PrefsDataType::String, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueString = *defaultValue;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetJson(const std::string& name, const std::string& type,
                                       std::optional<std::string> defaultValue, bool encrypted) {
    // A Json key is a String key with another type, so its default is text in defaultValueString.
    // The type must be set after this call, which sets it to String.
    CustomPrefsKey key = GetString(name, std::move(defaultValue), encrypted);
    key.dataType = PrefsDataType::Json;
    key.jsonType = type;
    return key;
}

std::string CustomPrefsKey::PrefsType() const {
    // Bool is held as an integer and Json as text; the other types are held under their own name.
    if (dataType == PrefsDataType::Bool) return "Int";
    if (dataType == PrefsDataType::Json) return "String";
    return engine::EnumName(dataType);
}

std::string CustomPrefsKey::TypeAsString() const {
    // Returned with its case unchanged, while the names below are lowered, as "Int" to "int".
    if (dataType == PrefsDataType::Json) return jsonType;
    std::string name = engine::EnumName(dataType);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace AppCore
