/*
 * Builds a content folder for this process, starts one engine on it, and writes fuzz inputs into
 * it as files. The constructor fills the folder before it makes the engine, which is given that
 * folder as its content directory. The whole tree is removed at normal exit.
 */
#include "fuzz_content.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/engine.h"

namespace velkar_fuzz {
namespace fs = std::filesystem;

namespace {

// Memory-backed when the machine has it: every input is written to a file.
fs::path ScratchBase() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

std::string g_root;

void RemoveRoot() {
    std::error_code ignored;
    // Links are removed without being followed, so the game's own files stay. Errors are ignored,
    // as nothing can act on them during exit.
    if (!g_root.empty()) fs::remove_all(g_root, ignored);
}

}  // namespace

FuzzContent& FuzzContent::Instance() {
    static FuzzContent* content = new FuzzContent();
    return *content;
}

FuzzContent::FuzzContent() {
    const fs::path root = ScratchBase() / ("velkar-fuzz-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its folder behind.
    fs::remove_all(root);
    fs::create_directories(root / "scratch");
    // Each content folder is a real folder (an input goes beside the files of its kind) whose
    // entries link to the game's own.
    for (const fs::directory_entry& folder :
         fs::directory_iterator(fs::path(VELKAR_SOURCE_DIR) / "content")) {
        if (!folder.is_directory()) continue;
        const fs::path copy = root / "content" / folder.path().filename();
        fs::create_directories(copy);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            fs::create_symlink(entry.path(), copy / entry.path().filename());
    }
    root_ = (root / "content").string();
    scratch_ = (root / "scratch").string();
    g_root = root.string();
    std::atexit(RemoveRoot);

    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.contentDir = root_;
    options.settings["audio"] = "virtual";
    engine_ = new engine::Engine(options);
}

std::string FuzzContent::FullPath(const std::string& relative) const {
    return (fs::path(root_) / relative).string();
}

const std::string& FuzzContent::Put(const std::string& relative, std::string_view bytes) {
    // A repeated path skips creating the folder, since the last call already did.
    if (relative != lastPut_) fs::create_directories(fs::path(FullPath(relative)).parent_path());
    std::ofstream out(FullPath(relative), std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the fuzz input " + FullPath(relative));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    lastPut_ = relative;
    // The reference is to the member, so the next Put with another path changes what it reads.
    return lastPut_;
}

}  // namespace velkar_fuzz
