// Screenshots: a frame's pixels written as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // `rgba` rows from the top. Creates the folder if needed. False with `error` set when
    // the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace engine
