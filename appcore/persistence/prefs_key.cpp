/*
 * Registers the names of the persistence enumerations and turns a key into the text it is stored
 * under. PrefsKeyName returns references into two static containers, one filled on first use from
 * the registered names and one that grows with each new unregistered number, so callers may hold
 * on to the result.
 */
#include "appcore/persistence/prefs_key.h"

#include <deque>
#include <vector>

#include "engine/core/reflection.h"

// These texts are what PrefsKeyName returns, so changing one changes the name its value is stored
// under.
VELKAR_ENUM(AppCore::PrefsKey, {{"AudioMasterVolume", AppCore::PrefsKey::AudioMasterVolume},
                                {"AudioMusicVolume", AppCore::PrefsKey::AudioMusicVolume},
                                {"AudioDefaultVolume", AppCore::PrefsKey::AudioDefaultVolume},
                                {"AudioMasterMuted", AppCore::PrefsKey::AudioMasterMuted},
                                {"AudioMusicMuted", AppCore::PrefsKey::AudioMusicMuted},
                                {"AudioDefaultMuted", AppCore::PrefsKey::AudioDefaultMuted},
                                {"TapticEnabled", AppCore::PrefsKey::TapticEnabled},
                                {"Level", AppCore::PrefsKey::Level},
                                {"Money", AppCore::PrefsKey::Money}});
VELKAR_ENUM(AppCore::PrefsContainerType, {{"Open", AppCore::PrefsContainerType::Open},
                                          {"Encrypted", AppCore::PrefsContainerType::Encrypted}});
VELKAR_ENUM(AppCore::PrefsDataType, {{"Int", AppCore::PrefsDataType::Int},
                                     {"Float", AppCore::PrefsDataType::Float},
                                     {"String", AppCore::PrefsDataType::String},
                                     {"Bool", AppCore::PrefsDataType::Bool},
                                     {"Json", AppCore::PrefsDataType::Json}});

namespace AppCore {

const std::string& PrefsKeyName(PrefsKey key) {
    // Every store operation names its key: the registered names are copied once into a table
    // indexed by value (the members are numbered 0, 1, ...), which keeps that free of lookups.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (int i = 0; i < engine::EnumMemberCount<PrefsKey>(); ++i)
            names.push_back(engine::EnumName(static_cast<PrefsKey>(i)));
        return names;
    }();
    // The signed comparison also turns away negative numbers, which would otherwise become huge
    // indexes. A key of value 42 fails the test and gets the name "42".
    auto index = static_cast<std::int32_t>(key);
    if (index >= 0 && index < static_cast<std::int32_t>(kNames.size()))
        return kNames[static_cast<std::size_t>(index)];
    // Names of values outside the enumeration, kept for the process so references stay valid.
    static std::deque<std::pair<std::int32_t, std::string>> others;
    // A number seen before returns its existing entry, so repeated calls add nothing.
    for (const auto& [value, name] : others) {
        if (value == index) return name;
    }
    // A deque leaves its elements in place when it grows at the end; a vector could move them and
    // break references already handed out.
    return others.emplace_back(index, std::to_string(index)).second;
}

}  // namespace AppCore
