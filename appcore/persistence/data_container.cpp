/*
 * Gives typed access to the values kept in the default preferences store. Nothing is cached: each
 * getter asks the store and passes the fallback for a missing value, and each setter writes
 * straight through. Switches go through ReadSwitch and WriteSwitch, which hold them as integers;
 * volumes, level and money use the store's own types.
 */
#include "appcore/persistence/data_container.h"

#include "appcore/persistence/i_data_manager.h"
#include "appcore/persistence/i_prefs_manager.h"

namespace AppCore {
namespace {
// The manager is dereferenced unchecked, so _dataManager must be set before a property is used.
IPrefsManager& Open(IDataManager* manager) {
    return manager->DefaultPrefsManager();
}
// The fallback is turned into an integer as well: for TapticEnabled with nothing stored, true
// becomes 1, and 1 != 0 reads as on. Any other nonzero value also reads as on.
bool ReadSwitch(IDataManager* manager, PrefsKey key, bool defaultValue) {
    return Open(manager).GetInt(key, defaultValue ? 1 : 0) != 0;
}
void WriteSwitch(IDataManager* manager, PrefsKey key, bool value) {
    Open(manager).SetInt(key, value ? 1 : 0);
}
}  // namespace

float DataContainer::AudioMasterVolume() const {
    return Open(_dataManager).GetFloat(PrefsKey::AudioMasterVolume, 1.0f);
}
// The volume is passed on as given, with no clamping here; the same holds for the other two
// volumes.
void DataContainer::SetAudioMasterVolume(float value) {
    Open(_dataManager).SetFloat(PrefsKey::AudioMasterVolume, value);
}
float DataContainer::AudioMusicVolume() const {
    return Open(_dataManager).GetFloat(PrefsKey::AudioMusicVolume, 1.0f);
}
void DataContainer::SetAudioMusicVolume(float value) {
    Open(_dataManager).SetFloat(PrefsKey::AudioMusicVolume, value);
}
float DataContainer::AudioDefaultVolume() const {
    return Open(_dataManager).GetFloat(PrefsKey::AudioDefaultVolume, 1.0f);
}
void DataContainer::SetAudioDefaultVolume(float value) {
    Open(_dataManager).SetFloat(PrefsKey::AudioDefaultVolume, value);
}

bool DataContainer::AudioMasterMuted() const {
    return ReadSwitch(_dataManager, PrefsKey::AudioMasterMuted, false);
}
void DataContainer::SetAudioMasterMuted(bool value) {
    WriteSwitch(_dataManager, PrefsKey::AudioMasterMuted, value);
}
bool DataContainer::AudioMusicMuted() const {
    return ReadSwitch(_dataManager, PrefsKey::AudioMusicMuted, false);
}
void DataContainer::SetAudioMusicMuted(bool value) {
    WriteSwitch(_dataManager, PrefsKey::AudioMusicMuted, value);
}
bool DataContainer::AudioDefaultMuted() const {
    return ReadSwitch(_dataManager, PrefsKey::AudioDefaultMuted, false);
}
void DataContainer::SetAudioDefaultMuted(bool value) {
    WriteSwitch(_dataManager, PrefsKey::AudioDefaultMuted, value);
}
// Falls back to on, unlike the mutes, in line with what TapticManager::Enabled answers when there
// is no container.
bool DataContainer::TapticEnabled() const {
    return ReadSwitch(_dataManager, PrefsKey::TapticEnabled, true);
}
void DataContainer::SetTapticEnabled(bool value) {
    WriteSwitch(_dataManager, PrefsKey::TapticEnabled, value);
}

int DataContainer::Level() const {
    return Open(_dataManager).GetInt(PrefsKey::Level, 0);
}
void DataContainer::SetLevel(int value) {
    Open(_dataManager).SetInt(PrefsKey::Level, value);
}
int DataContainer::Money() const {
    return Open(_dataManager).GetInt(PrefsKey::Money, 0);
}
// Replaces the whole balance and does not add to it; negative amounts are passed on too.
void DataContainer::SetMoney(int value) {
    Open(_dataManager).SetInt(PrefsKey::Money, value);
}

}  // namespace AppCore
