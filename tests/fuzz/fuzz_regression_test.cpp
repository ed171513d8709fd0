// Inputs that once broke a reader of outside input (tests/fuzz_regressions/READER/), replayed
// through the same reader the fuzz targets drive: each must be refused cleanly. The sanitizer
// build turns a crash, a leak or undefined behaviour into a failure here, as in the fuzzer.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeindex>

#include "appcore/persistence/library_json_client.h"
#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/engine.h"
#include "engine/core/internal/image_file.h"
#include "engine/render/mesh.h"
#include "engine/ui/font.h"
#include "fuzz_content.h"
#include "fuzz_readers.h"

namespace fs = std::filesystem;

namespace {

// Built from the source folder, so the tests do not depend on the directory they are started in.
const fs::path kRegressions = fs::path(VELKAR_SOURCE_DIR) / "tests" / "fuzz_regressions";

// Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Turns a refusal into its message. An exception of another type is not caught here, so it passes
// on and fails the calling test.
std::string ContentErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const engine::ContentError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

// The folder's name picks the reader, so a new regression needs just a file in the right folder
// and no change here.
TEST(FuzzRegressions, EveryInputIsRefusedCleanlyByItsReader) {
    int replayed = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(kRegressions)) {
        const std::string reader = folder.path().filename().string();
        velkar_fuzz::Reader read = velkar_fuzz::FindReader(reader);
        // A folder with a misspelt name stops the test, since its inputs would otherwise never be
        // replayed.
        ASSERT_NE(read, nullptr) << "no reader named " << reader;
        for (const fs::directory_entry& input : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(input.path().string());
            // Nothing is checked about the result: the reader has to come back without a crash and
            // without letting an exception escape.
            read(ReadAll(input.path()));
            ++replayed;
        }
    }
    // An empty tree would replay nothing and must not count as a pass.
    EXPECT_GT(replayed, 0);
}

// What each mended reader says instead of crashing or allocating without end.
TEST(FuzzRegressions, MendedReadersNameTheProblem) {
    velkar_fuzz::FuzzContent& content = velkar_fuzz::FuzzContent::Instance();
    // The refusal is a plain function pointer, so the lambdas in the table capture nothing and get
    // the content and the bytes as parameters. The last field is a part of the expected message,
    // not all of it.
    struct Case {
        const char* input;
        std::string (*refusal)(velkar_fuzz::FuzzContent&, const std::string&);
        const char* says;
    };
    // The cases enter at different points: the mesh goes through the asset loader by its content
    // name, the images are decoded from a full path, and the scene and the font are read from
    // bytes in memory.
    const Case cases[] = {
        {"mesh/rings_past_32_bits.json",
         [](velkar_fuzz::FuzzContent& c, const std::string& bytes) {
             c.Put("meshes/Regression.json", bytes);
             return ContentErrorOf(
                 [] { engine::AssetLoaders::Load(typeid(engine::Mesh), "meshes/Regression"); });
         },
         "field 'rings': expected a whole number from 2 to 1024"},
        {"image/chunk_claiming_gigabytes.png",
         [](velkar_fuzz::FuzzContent& c, const std::string& bytes) {
             c.Put("sprites/Regression.png", bytes);
             return ContentErrorOf([&] {
                 engine::DecodeImageFile(c.FullPath("sprites/Regression.png"), "cannot read the sprite");
             });
         },
         "a PNG chunk runs past the end of the file"},
        {"image/pnm_shorter_than_it_claims.pgm",
         [](velkar_fuzz::FuzzContent& c, const std::string& bytes) {
             c.Put("sprites/Regression.pgm", bytes);
             return ContentErrorOf([&] {
                 engine::DecodeImageFile(c.FullPath("sprites/Regression.pgm"), "cannot read the sprite");
             });
         },
         "the game reads PNG, JPEG, TGA and BMP images, not this kind"},
        {"scene/number_past_a_double.json",
         [](velkar_fuzz::FuzzContent&, const std::string& bytes) {
             // The text is well-formed, but the number does not fit a double. The parser's failure
             // must come out as a content error that names the scene file.
             return ContentErrorOf([&] { engine::ParseContentJson(bytes, "scenes/Regression.json"); });
         },
         "scenes/Regression.json: not valid JSON"},
        {"font/header_without_tables.ttf",
         [](velkar_fuzz::FuzzContent&, const std::string& bytes) {
             return ContentErrorOf([&] {
                 // The font is a temporary, so the refusal has to come from its constructor,
                 // before a glyph is ever asked for.
                 engine::ui::Font(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                  "fonts/Regression.ttf");
             });
         },
         "not a readable TrueType font: shorter than a font's header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string refusal = c.refusal(content, ReadAll(kRegressions / c.input));
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
    // This device never reaches an end, so reading it until end of file would not stop. The kind
    // of file has to be checked before reading.
    EXPECT_NE(ContentErrorOf([] {
                  engine::ReadContentFile("/dev/zero", "the timeline");
              }).find("not a regular file"),
              std::string::npos);
    const AppCore::LibraryJsonClient library;
    // Kept out of the table because this reader reports the JSON library's own exception and not a
    // content error.
    EXPECT_THROW(
        library.Deserialize<int>(ReadAll(kRegressions / "library_json/whole_number_past_64_bits.json")),
        nlohmann::json::exception);
}

// A font whose line is one unit high scales the game's glyphs to tens of thousands of pixels:
// drawn as nothing, never allocated.
TEST(FuzzRegressions, AGlyphLargerThanAnyTextIsNotRendered) {
    std::string bytes = ReadAll(fs::path(VELKAR_SOURCE_DIR) / "content" / "fonts" / "DejaVuSans.ttf");
    // Font files store numbers with the high byte first. The casts matter because plain char may
    // be signed, and a byte of 0x80 or more would then spread ones over the upper bits.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                        static_cast<unsigned char>(bytes[at + 1]));
    };
    // The table count is at byte 4. The records start at byte 12, each 16 bytes long: name,
    // checksum, offset, length.
    const std::size_t tables = u16(4);
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (bytes.compare(record, 4, "hhea") != 0) continue;
        // The offset is 32 bits wide, at byte 8 of the record, and is joined from two halves:
        // 0x0001 and 0x2340 give 0x12340.
        const std::size_t hhea = (u16(record + 8) << 16) | u16(record + 10);
        // ascender 1, descender 0
        bytes[hhea + 4] = 0, bytes[hhea + 5] = 1, bytes[hhea + 6] = 0, bytes[hhea + 7] = 0;
    }
    engine::ui::Font font(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "fonts/Tall.ttf");
    // With a line of one unit, size 24 means 24 pixels per font unit, so a letter 1500 units tall
    // would need 36000 pixels.
    const engine::ui::Font::Glyph glyph = font.Render('A', 24.0f);
    EXPECT_TRUE(glyph.coverage.empty());
    // The sizes are zero as well, so a caller that multiplies them finds no pixels to read from
    // the empty coverage.
    EXPECT_EQ(glyph.width * glyph.height, 0);
}

// The decoder asserts on a Unicode character map of a kind it does not read: refused first.
TEST(FuzzRegressions, ACharacterMapOfAnUnreadKindIsRefused) {
    std::string bytes = ReadAll(fs::path(VELKAR_SOURCE_DIR) / "content" / "fonts" / "DejaVuSans.ttf");
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                        static_cast<unsigned char>(bytes[at + 1]));
    };
    for (std::size_t i = 0; i < u16(4); ++i) {
        const std::size_t record = 12 + 16 * i;
        if (bytes.compare(record, 4, "cmap") != 0) continue;
        // The map directory starts here: its count is at byte 2 and its eight-byte entries start
        // at byte 4.
        const std::size_t cmap = (u16(record + 8) << 16) | u16(record + 10);
        // Every map becomes format 2 (a kind for scripts of two-byte codes).
        for (std::size_t e = 0; e < u16(cmap + 2); ++e) {
            // The second half of an entry is the subtable's offset, counted from the start of cmap
            // and not of the file. Entries may share a subtable; writing the same format twice
            // changes nothing.
            const std::size_t subtable =
                cmap + ((u16(cmap + 4 + 8 * e + 4) << 16) | u16(cmap + 4 + 8 * e + 6));
            // A subtable begins with its format as a two-byte number, so 0 and 2 make format 2.
            bytes[subtable] = 0, bytes[subtable + 1] = 2;
        }
    }
    // Building the font must be enough to bring the refusal, as no glyph is rendered here.
    const std::string refusal = ContentErrorOf([&] {
        engine::ui::Font(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "fonts/TwoByte.ttf");
    });
    EXPECT_NE(refusal.find("its Unicode character map is of a kind the game does not read"),
              std::string::npos)
        << refusal;
}
