// Content paths join the content folder and a path the way filesystem paths join.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"

namespace {

// The standard library's own join is the reference. A slash is added only where the folder lacks
// one, an absolute path replaces the folder, and "a//b.json" and "../up.json" are not tidied up.
TEST(ContentPath, JoinsAsFilesystemPathsDo) {
    for (const char* folder : {"/game/content", "/game/content/", "content", "."}) {
        // Only strings are compared, so the folders need not exist.
        engine::Engine engine({.contentDir = folder, .installModules = false});
        for (const char* relative :
             {"sounds/jump.ogg", "", "/elsewhere/Level.json", "a//b.json", "../up.json"}) {
            SCOPED_TRACE(std::string(folder) + " + " + relative);
            EXPECT_EQ(engine.ContentPath(relative), (std::filesystem::path(folder) / relative).string());
        }
    }
}

TEST(ContentPath, AJsonAssetNamedWithoutItsExtensionGetsIt) {
    engine::Engine engine({.contentDir = "/game/content", .installModules = false});
    EXPECT_EQ(engine.JsonContentPath("materials/Grass"), "/game/content/materials/Grass.json");
    EXPECT_EQ(engine.JsonContentPath("materials/Grass.json"), "/game/content/materials/Grass.json");
    // The ending must be exactly ".json"; ".jsonx" is not, so the extension is added after it and
    // replaces nothing.
    EXPECT_EQ(engine.JsonContentPath("templates/a.jsonx"), "/game/content/templates/a.jsonx.json");
}

}  // namespace
