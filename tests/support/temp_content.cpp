/*
 * Makes a randomly named folder under the system's temporary directory, writes files into it on
 * request and deletes the whole tree at the end. Write throws when a file cannot be opened, while
 * the destructor ignores errors so that it never throws.
 */
#include "support/temp_content.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace velkar_test {

TempContent::TempContent() {
    std::random_device device;
    root_ = std::filesystem::temp_directory_path() /
            ("velkar-test-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(root_);
}

TempContent::~TempContent() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << text;
}

}  // namespace velkar_test
