// The engine's storage facility: opens the device store of the data folder when the engine
// starts (EngineOptions::dataDir; in memory when there is none) and closes it with the engine.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine_module.h"
#include "engine/storage/device_store.h"

namespace engine {

class StorageModule : public EngineModule {
public:
    explicit StorageModule(Engine& engine);

    bool IsOpen() const { return store_ != nullptr; }
    // Why the store could not be opened ("" when it is open).
    const std::string& OpenError() const { return error_; }
    // Throws StorageError with OpenError() when the store is not open.
    DeviceStore& Store();

    // Writes the disk refused are tried again about once a second (every 60 frames).
    void EndFrame() override;

private:
    std::unique_ptr<DeviceStore> store_;
    std::string error_;
    int framesSinceRetry_ = 0;
};

}  // namespace engine
