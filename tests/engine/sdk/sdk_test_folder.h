// A fresh data folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine::testing {

// Owns a directory under the system's temporary path, named from the given name and the process id
// so that concurrent processes stay apart. Folders alive together in one process need different
// names, because construction clears the path first.
class TestFolder {
public:
    explicit TestFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("velkar_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() { std::filesystem::remove_all(path_); }
    std::string Path() const { return path_.string(); }
    std::vector<std::string> Lines(const std::string& file) const {
        // A file that cannot be opened gives an empty list, not an error.
        std::ifstream in(path_ / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
