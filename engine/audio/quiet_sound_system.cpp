#include "engine/audio/quiet_sound_system.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <mutex>

namespace engine {

#ifdef __linux__
namespace {

// The signature of the system sound library's error handler (snd_lib_error_handler_t). It
// may run on the mixer's thread, so it keeps nothing.
void DropSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace
#endif

void QuietSoundSystemMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
#ifdef __linux__
        // The OpenAL layer loads the sound library itself, by this name, when it opens a device;
        // loading it first and never closing it makes the handler the one that instance uses.
        // Without the library there is nothing to quiet.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (set) set(&DropSoundLibraryMessage);
#endif
    });
}

}  // namespace engine
