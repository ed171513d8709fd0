// A temporary content folder for tests that read scene, template and resource files.
#pragma once

#include <filesystem>
#include <string>

namespace velkar_test {

class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::string Dir() const { return root_.string(); }
    // Writes `text` to Root()/relative, creating folders.
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path root_;
};

}  // namespace velkar_test
