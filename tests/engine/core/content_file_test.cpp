// Reading a content file whole: every byte as it is on disk, whatever its size, and a clear
// refusal for what is not a file or too large to be content.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "support/temp_content.h"

namespace {

std::string RefusalOf(const std::string& path) {
    try {
        engine::ReadContentFile(path, "the layout");
    } catch (const engine::ContentError& error) {
        return error.what();
    }
    return "read";
}

TEST(ContentFile, ReadsEveryByteOfFilesOfAnySize) {
    velkar_test::TempContent content;
    std::string binary("{\"a\":1}\0\r\n\xff", 11);
    std::string large(200'000, 'x');  // a long layout
    for (std::size_t i = 0; i < large.size(); i += 97)
        large[i] = static_cast<char>('a' + i % 26);
    for (const std::string& text : {std::string(), binary, large}) {
        content.Write("layouts/Level.json", text);
        EXPECT_EQ(engine::ReadContentFile(content.Dir() + "/layouts/Level.json", "the layout"), text);
    }
}

TEST(ContentFile, RefusesWhatIsNotAReadableFileOfContentSize) {
    velkar_test::TempContent content;
    content.Write("layouts/Huge.json", "");
    std::filesystem::resize_file(content.Root() / "layouts/Huge.json", (64u << 20) + 1);  // sparse
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {content.Dir() + "/layouts/Huge.json", "cannot read the layout: it is larger than 64 MiB"},
        {content.Dir() + "/layouts", "cannot read the layout: it is not a regular file"},
        {content.Dir() + "/layouts/Missing.json", "cannot open the layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string refusal = RefusalOf(c.path);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.path), std::string::npos) << refusal;
    }
}

}  // namespace
