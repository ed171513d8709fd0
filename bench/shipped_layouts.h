// How many layouts the game ships (content/layouts/Level1.json, Level2.json, ...), so that the
// per-layout benchmarks cover every one of them.
#pragma once

#include <filesystem>
#include <string>

namespace velkar_bench {

inline int ShippedLayoutCount() {
    const std::filesystem::path folder = std::filesystem::path(VELKAR_SOURCE_DIR) / "content" / "layouts";
    int count = 0;
    while (std::filesystem::exists(folder / ("Level" + std::to_string(count + 1) + ".json")))
        ++count;
    return count;
}

}  // namespace velkar_bench
