/*
 * Mounts a tmpfs on a randomly named temporary folder, then remounts it to switch writing off or
 * on and fills it with one growing file. A failed mount leaves the reason text and mounted_ false,
 * which also tells the destructor that there is nothing to unmount.
 */
#include "support/scratch_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace velkar_test {
namespace fs = std::filesystem;

namespace {
std::string Options(std::size_t bytes) {
    return "size=" + std::to_string(bytes) + ",mode=0755";
}
}  // namespace

ScratchMount::ScratchMount(std::size_t bytes) : bytes_(bytes) {
    std::random_device device;
    dir_ = (fs::temp_directory_path() /
            ("velkar-mount-" + std::to_string(device()) + "-" + std::to_string(device())))
               .string();
    fs::create_directories(dir_);
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, Options(bytes_).c_str()) != 0) {
        reason_ = "cannot mount a small file system here (" + std::string(std::strerror(errno)) + ")";
        return;
    }
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    // Unmounting comes before the folder is removed, as a mount point cannot be deleted.
    // MNT_DETACH succeeds even while a file there is still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

bool ScratchMount::SetReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, Options(bytes_).c_str()) == 0;
}

void ScratchMount::Fill() {
    std::FILE* filler = std::fopen((fs::path(dir_) / "filler").c_str(), "ab");
    if (!filler) return;
    const std::vector<char> block(4096, 'x');
    // Flushing after each block sends it past the stdio buffer, so a full disk shows up at once.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    // A last byte at a time fills the final partial block.
    while (std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

void ScratchMount::Drain() {
    std::error_code ignored;
    fs::remove(fs::path(dir_) / "filler", ignored);
}

}  // namespace velkar_test
