// The lines of a desktop back end's log file, for checking what it wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::testing {

inline std::vector<std::string> LogLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace engine::testing
