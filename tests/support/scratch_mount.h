// A small file system of its own for tests of a full disk and of a folder that cannot be
// written: a tmpfs of a given size mounted on a temporary folder, which the test can turn
// read-only and back. Tests may run as root, for whom permission bits mean nothing; a mount is
// read-only for everyone. Where mounting is not permitted, Available() is false and the test
// skips with Reason().
#pragma once

#include <cstddef>
#include <string>

namespace velkar_test {

class ScratchMount {
public:
    explicit ScratchMount(std::size_t bytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Available() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Dir() const { return dir_; }

    // Remounts read-only (true) or writable again; false when the system refuses.
    bool SetReadOnly(bool readOnly);
    // Fills the free space with one file (Dir()/filler); Drain removes it.
    void Fill();
    void Drain();

private:
    std::string dir_;
    std::string reason_;
    std::size_t bytes_ = 0;
    bool mounted_ = false;
};

}  // namespace velkar_test
