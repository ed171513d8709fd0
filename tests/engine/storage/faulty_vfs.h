// An SQLite file system over the machine's own that fails the calls a test chooses: writes of
// the store or its write-ahead log (a full disk, an I/O error), a log that cannot grow, and
// reads. While a FaultyVfs lives it is SQLite's default, so the store under test uses it
// without knowing; nothing fails until a test asks. One lives at a time.
#pragma once

struct sqlite3_vfs;

namespace storage_test {

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // SQLite's code for failing writes (SQLITE_FULL, SQLITE_IOERR_WRITE); 0: none fail.
    void FailWrites(int code);
    // Writes that would make the write-ahead log longer fail with SQLITE_FULL.
    void FailLogGrowth(bool fail);
    // Reads of the store and of its log fail with SQLITE_IOERR_READ.
    void FailReads(bool fail);
    void Heal();
    // How many calls failed on purpose.
    int Failures() const;

private:
    sqlite3_vfs* vfs_ = nullptr;
};

}  // namespace storage_test
