/*
 * Checks how the application settings and the editor settings are loaded. A test first prepares a
 * content directory, then builds an engine on it, and then asks for the settings, because the
 * content in use is that of the running engine. Within one engine's life the settings are read
 * once and kept; a new engine reads them afresh. The remaining tests cover the shipped values, a
 * resource with a field of the wrong type, the loading of assets that do not exist, and the editor
 * defaults.
 */
#include "appcore/foundation/app_core_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "appcore/foundation/app_core_editor_settings.h"
#include "appcore/foundation/editor_extensions.h"
#include "appcore/persistence/engine_json_client.h"
#include "appcore/persistence/json_client.h"
#include "appcore/persistence/persistence_fixture.h"
#include "engine/core/content_error.h"

namespace {

using AppCore::AppCoreSettings;
using persistence_test::Options;
using velkar_test::TempContent;

TEST(AppCoreSettings, LoadedOnceWithCodeDefaultsWhenAbsent) {
    TempContent content;
    // The null pointer means that no settings resource is written, so what is checked below comes
    // from the defaults in code.
    persistence_test::WriteContent(content, nullptr);
    engine::Engine engine(Options("", &content));
    AppCoreSettings& settings = AppCoreSettings::Instance();
    // The resource appearing later changes nothing: the record is read once.
    content.Write("resources/AppCoreSettings.json",
                  R"({"optionalManagers": {"networkManagerEnabled": true}})");
    // Asked again after the write: it must be the same object, and the reference taken earlier
    // must still show networkManagerEnabled as false.
    EXPECT_EQ(&AppCoreSettings::Instance(), &settings);

    // These values apply whenever a field is absent from the resource, so changing a default in
    // code changes how an application without that field behaves.
    EXPECT_TRUE(settings.initialization.serviceInitializers.empty());
    EXPECT_FALSE(settings.sceneManagement.firstSceneConditionEnabled);
    EXPECT_EQ(settings.sceneManagement.firstSceneLoadCondition, nullptr);
    EXPECT_EQ(settings.sceneManagement.firstSceneToLoad, "InitScene");
    EXPECT_TRUE(settings.customPrefs.keys.empty());
    const AppCore::OptionManagersSettings& optional = settings.optionalManagers;
    EXPECT_EQ(optional.FindJsonClient(), nullptr);
    EXPECT_FALSE(optional.networkManagerEnabled);
    EXPECT_TRUE(optional.inputManagerEnabled);
    EXPECT_TRUE(optional.frameHelpersEnabled);
    EXPECT_TRUE(optional.tapticEnabled);
    EXPECT_EQ(optional.tapticClient, nullptr);
    EXPECT_EQ(AppCoreSettings::ResourcesPath(), "AppCoreSettings");
}

TEST(AppCoreSettings, EachRunReadsItsOwnContent) {
    TempContent content;
    persistence_test::WriteContent(content, nullptr);
    {
        // The inner scope ends this engine before the file is written and the next one is built,
        // so the second read comes from a separate run.
        engine::Engine engine(Options("", &content));
        EXPECT_FALSE(AppCoreSettings::Instance().optionalManagers.networkManagerEnabled);
    }
    content.Write("resources/AppCoreSettings.json",
                  R"({"optionalManagers": {"networkManagerEnabled": true}})");
    engine::Engine engine(Options("", &content));
    EXPECT_TRUE(AppCoreSettings::Instance().optionalManagers.networkManagerEnabled);
}

TEST(AppCoreSettings, ShippedSettings) {
    // No temporary content is passed, so the engine works with the shipped content, and the
    // expectations here have to follow edits to that file.
    engine::Engine engine(Options(""));
    AppCoreSettings& settings = AppCoreSettings::Instance();
    EXPECT_EQ(settings.sceneManagement.firstSceneToLoad, "Level");
    EXPECT_NE(dynamic_cast<AppCore::EngineJsonClient*>(settings.optionalManagers.FindJsonClient()), nullptr);
    ASSERT_NE(settings.optionalManagers.tapticClient, nullptr);
    EXPECT_TRUE(settings.optionalManagers.tapticEnabled);
    // An assertion and not an expectation, as the two entries are accessed by index below.
    ASSERT_EQ(settings.customPrefs.keys.size(), 2u);
    for (const AppCore::CustomPrefsKey& key : settings.customPrefs.keys) {
        EXPECT_EQ(key.dataType, AppCore::PrefsDataType::Int);
        EXPECT_FALSE(key.encrypted);
    }
    EXPECT_EQ(settings.customPrefs.keys[0].name, "Level");
    EXPECT_EQ(settings.customPrefs.keys[1].name, "Money");
    EXPECT_TRUE(settings.encryptedPrefs.IsValid());
}

TEST(AppCoreSettings, MalformedResourceNamesTheFileAndField) {
    TempContent content;
    // The field is a bool in the settings, so the string "yes" is well-formed JSON of the wrong
    // type.
    std::string settings = R"({"optionalManagers": {"tapticEnabled": "yes"}})";
    persistence_test::WriteContent(content, &settings);
    engine::Engine engine(Options("", &content));
    try {
        // The error comes on first access and not when the engine is built. If nothing is thrown,
        // FAIL records it and leaves the test.
        AppCoreSettings::Instance();
        FAIL() << "no error";
    } catch (const engine::ContentError& error) {
        // Searched for as parts of the text, so the error may give a full path and a nested field
        // name around them.
        EXPECT_NE(error.File().find("AppCoreSettings.json"), std::string::npos);
        EXPECT_NE(error.Field().find("tapticEnabled"), std::string::npos);
    }
}

// A type of this test's own, with no way to be created when its resource is missing. Its name
// appears in the expected message, so renaming it means changing both.
struct Unregistered {
    int value = 0;
};

TEST(EditorExtensions, LoadOrCreateAsset) {
    engine::Engine engine(Options(""));
    // The resource does not exist, yet this type gives an object filled with its defaults, four
    // resolutions from 1284 x 2778 to 1080 x 1920.
    auto created =
        AppCore::EditorExtensions::LoadOrCreateAsset<AppCore::ScreenshotToolSettings>("x", "NoSuchResource");
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->desiredResolutions.size(), 4u);
    EXPECT_EQ(created->desiredResolutions[0], (AppCore::ScreenshotResolution{1284, 2778}));
    EXPECT_EQ(created->desiredResolutions[3], (AppCore::ScreenshotResolution{1080, 1920}));
    try {
        // Here a missing resource is an error, and the message carries the resource path, the
        // second argument, not the asset path.
        AppCore::EditorExtensions::LoadOrCreateAsset<Unregistered>("Assets/Unregistered.asset",
                                                                   "Somewhere/Else");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "Resources object of type 'Unregistered' doesn't exist at path 'Somewhere/Else'");
    }
}

TEST(AppCoreEditorSettings, DefaultsAndScreenshotsFolder) {
    TempContent content;
    persistence_test::WriteContent(content, nullptr);
    engine::Engine engine(Options("", &content));
    auto editor = AppCore::AppCoreEditorSettings::Load();
    EXPECT_EQ(editor->sceneManagement.sceneToAdd, "");
    EXPECT_EQ(editor->customPrefs.newPrefsKey.name, "KeyName");
    EXPECT_EQ(editor->screenshotTool.resolutionToAdd, (AppCore::ScreenshotResolution{10, 10}));
    EXPECT_EQ(editor->screenshotTool.take, 1);
    // The folder lies beside the content directory, not inside it: for content in /tmp/run it is
    // /tmp/Screenshots. Both sides are compared as paths, so the platform's separators make no
    // difference.
    EXPECT_EQ(std::filesystem::path(editor->screenshotTool.screenshotsPath),
              std::filesystem::path(content.Dir()).parent_path() / "Screenshots");
}

}  // namespace
