#include "engine/storage/storage_module.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Before every other facility (input is 100): services may read stored values when created.
const bool kRegistered = RegisterModule(50, [](Engine& engine) -> std::unique_ptr<EngineModule> {
    return std::make_unique<StorageModule>(engine);
});
}  // namespace

StorageModule::StorageModule(Engine& engine) {
    const std::string& dataDir = engine.Options().dataDir;
    try {
        store_ = dataDir.empty() ? DeviceStore::OpenInMemory() : DeviceStore::Open(dataDir);
    } catch (const StorageError& error) {
        // The engine still starts; whoever needs the store gets this message (the app stops).
        error_ = error.what();
        log::Error("The device store cannot be opened: {}", error_);
    }
}

void StorageModule::EndFrame() {
    if (!store_ || !store_->HasPendingWrites()) return;
    if (++framesSinceRetry_ < 60) return;
    framesSinceRetry_ = 0;
    store_->RetryPendingWrites();
}

DeviceStore& StorageModule::Store() {
    if (!store_) throw StorageError("the device store is not open: " + error_);
    return *store_;
}

}  // namespace engine
