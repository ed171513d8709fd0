// A temporary content folder with small scene files, for tests that change scenes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace AppCore::testing {

class ContentFolder {
public:
    explicit ContentFolder(const std::string& name)
        : root_(std::filesystem::temp_directory_path() /
                ("velkar_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources");
        std::filesystem::create_directories(root_ / "data");
    }
    ~ContentFolder() { std::filesystem::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // A scene holding one object of this name.
    void Scene(const std::string& name, const std::string& objects = "") const {
        Write("scenes/" + name + ".json",
              objects.empty() ? R"({"objects": [{"name": ")" + name + R"( Object"}]})" : objects);
    }
    std::string Path() const { return root_.string(); }
    std::string DataPath() const { return (root_ / "data").string(); }

private:
    std::filesystem::path root_;
};

}  // namespace AppCore::testing
