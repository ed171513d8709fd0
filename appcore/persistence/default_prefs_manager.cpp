/*
 * Passes typed reads and writes straight to the device store under the name PrefsKeyName gives,
 * with no check beside them. Objects travel as JSON text through GetString and SetString, so an
 * object and a string under one key are the same entry.
 */
#include "appcore/persistence/default_prefs_manager.h"

#include <exception>

#include "appcore/persistence/missing_object_error.h"
#include "engine/core/log.h"
#include "engine/storage/device_store.h"

namespace AppCore {

// The device store is looked up once, here, and kept as a reference, so it has to outlive this
// object.
DefaultPrefsManager::DefaultPrefsManager(engine::Ref<IJsonConverter> jsonConverter)
    : DefaultPrefsManager(std::move(jsonConverter), engine::DeviceStore::Current()) {}

DefaultPrefsManager::DefaultPrefsManager(engine::Ref<IJsonConverter> jsonConverter,
                                         engine::DeviceStore& store)
    : jsonConverter_(std::move(jsonConverter)), store_(store) {}

// Called for object reads and writes only, so a store without a converter still serves integers,
// floats and strings.
IJsonConverter& DefaultPrefsManager::Converter() const {
    IJsonConverter* converter = jsonConverter_.Get();
    if (!converter) throw MissingObjectError("The open prefs store has no JSON converter");
    return *converter;
}

int DefaultPrefsManager::GetInt(PrefsKey prefsKey, int defaultValue) {
    return store_.GetInt(PrefsKeyName(prefsKey), defaultValue);
}

void DefaultPrefsManager::SetInt(PrefsKey prefsKey, int value) {
    store_.SetInt(PrefsKeyName(prefsKey), value);
}

float DefaultPrefsManager::GetFloat(PrefsKey prefsKey, float defaultValue) {
    return store_.GetFloat(PrefsKeyName(prefsKey), defaultValue);
}

void DefaultPrefsManager::SetFloat(PrefsKey prefsKey, float value) {
    store_.SetFloat(PrefsKeyName(prefsKey), value);
}

std::string DefaultPrefsManager::GetString(PrefsKey prefsKey, const std::string& defaultValue) {
    return store_.GetString(PrefsKeyName(prefsKey), defaultValue);
}

void DefaultPrefsManager::SetString(PrefsKey prefsKey, const std::string& value) {
    store_.SetString(PrefsKeyName(prefsKey), value);
}

bool DefaultPrefsManager::HasKey(PrefsKey prefsKey) {
    return store_.HasKey(PrefsKeyName(prefsKey));
}

void DefaultPrefsManager::DeleteKey(PrefsKey prefsKey) {
    store_.DeleteKey(PrefsKeyName(prefsKey));
}

void DefaultPrefsManager::Clear() {
    store_.DeleteAll();
}

IPrefsManager::ObjectRead DefaultPrefsManager::ReadObject(PrefsKey prefsKey, const engine::TypeDesc& desc,
                                                          void* value, bool withDefault) {
    // An absent key and a stored empty text both arrive here as "". With a default that means
    // UseDefault; without one the empty text goes on to the converter, which reports no object by
    // returning false.
    std::string text = GetString(prefsKey, std::string());
    if (withDefault && text.empty()) return ObjectRead::UseDefault;
    try {
        return Converter().DeserializeValue(desc, value, text) ? ObjectRead::Value : ObjectRead::None;
    } catch (const std::exception& error) {
        // A throw midway can leave `value` partly filled. Returning None keeps it from the caller,
        // since Get<T> hands the value out only for ObjectRead::Value.
        engine::log::Error("Cannot read '{}' from the open prefs store: {}", PrefsKeyName(prefsKey),
                           error.what());
        return ObjectRead::None;
    }
}

void DefaultPrefsManager::WriteObject(PrefsKey prefsKey, const engine::TypeDesc& desc, const void* value) {
    // The text is complete before SetString starts, so a converter that throws leaves the entry
    // stored earlier as it was.
    SetString(prefsKey, Converter().SerializeValue(desc, value));
}

}  // namespace AppCore
