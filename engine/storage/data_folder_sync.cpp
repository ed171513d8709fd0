#include "engine/storage/data_folder_sync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// FS.syncfs(false) copies the changed files of the page's IndexedDB mounts back to storage in
// one transaction. A write-back reports its own failure (storage full, cleared by the user)
// on the console; the game goes on with its copy in memory. JavaScript, kept as written:
// clang-format off
EM_JS(void, velkar_write_back_data_folder, (), {
    const sync = Module.velkarDataSync || (Module.velkarDataSync = {running: false, again: false, count: 0});
    if (sync.running) {
        sync.again = true;
        return;
    }
    const run = () => {
        sync.running = true;
        sync.again = false;
        FS.syncfs(false, (error) => {
            sync.running = false;
            sync.count++;
            if (error) console.warn("velkar: the data folder could not be written back to storage:", error);
            if (sync.again) run();
        });
    };
    run();
});
// clang-format on
#endif

namespace engine::DataFolderSync {

void Written() {
#if defined(__EMSCRIPTEN__)
    velkar_write_back_data_folder();
#endif
}

}  // namespace engine::DataFolderSync
