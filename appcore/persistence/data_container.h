// AppCore::DataContainer: the typed persistent values of the game. Each read asks the open
// store anew and each write goes to it at once, so a write is visible to the next read and
// survives a restart. It keeps no values of its own.
#pragma once

namespace AppCore {

class IDataManager;

class DataContainer {
public:
    explicit DataContainer(IDataManager& dataManager) : _dataManager(&dataManager) {}

    // Volumes default to 1; stored as floats.
    float AudioMasterVolume() const;
    void SetAudioMasterVolume(float value);
    float AudioMusicVolume() const;
    void SetAudioMusicVolume(float value);
    float AudioDefaultVolume() const;
    void SetAudioDefaultVolume(float value);

    // Switches are stored as the integers 0 and 1; any stored integer but 0 reads as true.
    bool AudioMasterMuted() const;
    void SetAudioMasterMuted(bool value);
    bool AudioMusicMuted() const;
    void SetAudioMusicMuted(bool value);
    bool AudioDefaultMuted() const;
    void SetAudioDefaultMuted(bool value);
    bool TapticEnabled() const;  // true until switched off
    void SetTapticEnabled(bool value);

    // Progress and coins default to 0.
    int Level() const;
    void SetLevel(int value);
    int Money() const;
    void SetMoney(int value);

private:
    IDataManager* _dataManager;
};

}  // namespace AppCore
