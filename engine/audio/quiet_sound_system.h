// Keeps the sound system's own messages off the terminal. Opening an output device where
// there is none makes the system's sound library and the OpenAL layer each print their own
// error lines to standard error before the game's single log line says the same thing.
#pragma once

namespace engine {

// Call before the first output device is opened; later calls do nothing. A player's own
// ALSOFT_LOGLEVEL is kept.
void QuietSoundSystemMessages();

}  // namespace engine
