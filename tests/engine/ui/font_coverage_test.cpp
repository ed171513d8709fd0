// The game's fonts hold only the characters it shows (tools/make_fonts cuts them down): a text
// in content with a character they lack would be drawn as an empty box.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/font.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(VELKAR_SOURCE_DIR) / "content";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CollectCharacters(const nlohmann::json& value, std::set<std::uint32_t>& characters) {
    if (value.is_string()) {
        for (std::uint32_t c : engine::ui::Font::Decode(value.get<std::string>()))
            characters.insert(c);
    } else if (value.is_structured()) {
        for (const auto& item : value.items()) {
            if (value.is_object()) CollectCharacters(item.key(), characters);
            CollectCharacters(item.value(), characters);
        }
    }
}

}  // namespace

TEST(FontCoverage, EveryCharacterContentShowsHasAGlyph) {
    std::set<std::uint32_t> characters;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        if (entry.path().extension() != ".json") continue;
        CollectCharacters(nlohmann::json::parse(ReadAll(entry.path())), characters);
    }
    // The replacement character stands in for malformed text.
    characters.insert(0xFFFD);
    ASSERT_GT(characters.size(), 60u);  // letters, digits and the badges' symbols were found
    for (const auto& entry : fs::directory_iterator(kContent / "fonts")) {
        if (entry.path().extension() != ".ttf") continue;
        const std::string bytes = ReadAll(entry.path());
        const engine::ui::Font font(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                    entry.path().filename().string());
        for (std::uint32_t c : characters) {
            if (c < 0x20) continue;  // line breaks and tabs are laid out, not drawn
            EXPECT_TRUE(font.HasGlyph(c)) << entry.path().filename().string() << " has no glyph for U+"
                                          << std::hex << c << ": add it to tools/make_fonts or run it again";
        }
    }
    const std::string bytes = ReadAll(kContent / "fonts" / "DejaVuSans-Bold.ttf");
    const engine::ui::Font bold(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "bold");
    EXPECT_FALSE(bold.HasGlyph(0x4E2D));  // the fonts are cut down: no CJK
}
