// Temporary folders and content for the persistence tests: a data folder per test, and a
// content folder whose settings resource a test writes itself.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace persistence_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkar-persist-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::string path_;
};

// The game's own content, or a folder holding only the JSON client templates and the given
// settings text (none: no settings resource at all).
inline engine::EngineOptions Options(const std::string& dataDir, const TempDir* content = nullptr) {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.dataDir = dataDir;
    if (content) options.contentDir = content->Path();
    return options;
}

inline void WriteContent(const TempDir& content, const std::string* settings) {
    content.Write("services/EngineJsonClient.json",
                  R"({"name": "EngineJsonClient", "components": [{"type": "EngineJsonClient"}]})");
    content.Write("services/LibraryJsonClient.json",
                  R"({"name": "LibraryJsonClient", "components": [{"type": "LibraryJsonClient"}]})");
    if (settings) content.Write("resources/AppCoreSettings.json", *settings);
}

}  // namespace persistence_test
