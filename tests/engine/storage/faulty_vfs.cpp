/*
 * Wraps SQLite's default file system in one that can fail reads and writes on demand. Open places
 * a small header before the real file's object, and the methods in kMethods find that object
 * through the header and forward to it; Read and Write first look at the switches in g_faults.
 * Those switches are global, so a change made through FaultyVfs acts at once on files that are
 * already open. Construct it before the store opens and destroy it after the store closes, because
 * SQLite goes on using the registered object while a connection lives.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace storage_test {
namespace {

// The writes field holds the SQLite code to return, with 0 for no fault; failures counts the calls
// refused by any of the switches.
struct Faults {
    int writes = 0;
    bool logGrowth = false;
    bool reads = false;
    int failures = 0;
};
Faults g_faults;
// Also marks that a FaultyVfs is alive: the constructor refuses to run unless this is null.
sqlite3_vfs* g_base = nullptr;

// Ours in front; the real file follows in the same allocation.
struct File {
    // Must stay first: SQLite knows the file by this member's address, and the methods cast that
    // address back to File.
    sqlite3_file base;
    sqlite3_file* real;
    bool store;  // the database or its write-ahead log (not a journal of another kind)
    bool log;    // the write-ahead log
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

int Close(sqlite3_file* f) {
    // The real file has no methods if it was never opened, and then there is nothing to close.
    return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (g_faults.reads && reinterpret_cast<File*>(f)->store) {
        ++g_faults.failures;
        return SQLITE_IOERR_READ;
    }
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const File* file = reinterpret_cast<File*>(f);
    // Tested before log growth, so with both faults set this code is returned and the call is
    // counted once.
    if (file->store && g_faults.writes != 0) {
        ++g_faults.failures;
        return g_faults.writes;
    }
    // A write is refused only if it ends past the present size. With a log of 4152 bytes, 4096
    // bytes at offset 56 end at 4152 and pass, while 24 bytes at offset 4152 end at 4176 and get
    // SQLITE_FULL.
    sqlite3_int64 size = 0;
    if (file->log && g_faults.logGrowth && Real(f)->pMethods->xFileSize(Real(f), &size) == SQLITE_OK &&
        offset + amount > size) {
        ++g_faults.failures;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
// This and the methods below forward whatever faults are set, so locking, syncing and shrinking
// still work while reads or writes fail.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int lock) {
    return Real(f)->pMethods->xLock(Real(f), lock);
}
int Unlock(sqlite3_file* f, int lock) {
    return Real(f)->pMethods->xUnlock(Real(f), lock);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The order is fixed by SQLite's struct. Version 3 announces the shared-memory calls and Fetch and
// Unfetch, which go straight to the real file, so that file must offer them too.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Other files, such as rollback journals and temporary files, get false here and are never
    // failed.
    file->store = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    file->log = (flags & SQLITE_OPEN_WAL) != 0;
    // SQLite calls xClose on a file whose pMethods is set even when its open failed, so ours is
    // set only after the real open succeeds.
    file->base.pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FaultyVfs::FaultyVfs() {
    if (g_base) throw std::logic_error("one FaultyVfs at a time");
    // Must come before the registration below, after which the default would be this object
    // itself.
    g_base = sqlite3_vfs_find(nullptr);
    g_faults = {};
    // The copy keeps the base's functions for whatever is not replaced here, such as deleting
    // files and resolving paths.
    vfs_ = new sqlite3_vfs(*g_base);
    vfs_->zName = "velkar-faulty";
    // SQLite allocates this many bytes per file, so it must cover our header and the real file
    // behind it.
    vfs_->szOsFile = static_cast<int>(sizeof(File)) + g_base->szOsFile;
    vfs_->xOpen = Open;
    vfs_->pNext = nullptr;
    sqlite3_vfs_register(vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    // Unregistering comes first, since SQLite's list still points at the object until then.
    sqlite3_vfs_unregister(vfs_);
    delete vfs_;
    g_base = nullptr;
}

void FaultyVfs::FailWrites(int code) {
    g_faults.writes = code;
}
void FaultyVfs::FailLogGrowth(bool fail) {
    g_faults.logGrowth = fail;
}
void FaultyVfs::FailReads(bool fail) {
    g_faults.reads = fail;
}
void FaultyVfs::Heal() {
    // Fields not named here return to their defaults, which turns the faults off; the count is
    // carried over so a test can read it after healing.
    g_faults = {.failures = g_faults.failures};
}
int FaultyVfs::Failures() const {
    return g_faults.failures;
}

}  // namespace storage_test
