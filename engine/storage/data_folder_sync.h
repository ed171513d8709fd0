// Makes what the game wrote to its data folder durable where that takes a step of its own.
// On a desktop the file system keeps every write as it returns, so this does nothing. In the
// browser the data folder is a copy in memory of the page's IndexedDB storage, written back
// after each write: at most one write-back runs at a time, and writes made meanwhile go out
// in one more when it ends, so a burst of writes costs two write-backs at most.
#pragma once

namespace engine::DataFolderSync {

// Call after a write to the data folder has completed (a store commit, a record appended).
void Written();

}  // namespace engine::DataFolderSync
