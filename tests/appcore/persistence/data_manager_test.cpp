/*
 * Checks how the persistence services come up and what they leave on the device. The manager tests
 * build an engine over a data or content folder, create the JSON service and then the data
 * manager, and drive the data container that the manager owns. Results are compared both through
 * the container and through the stores below it, so a change in the stored form shows up as well
 * as a change in behaviour. Both services are reached through a process-wide instance pointer, so
 * every test needs its own engine before creating them. The last test needs no engine: it checks
 * the key descriptions that the settings hand to the manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "appcore/persistence/custom_prefs_settings.h"
#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "appcore/persistence/missing_object_error.h"
#include "appcore/persistence/prefs_key_error.h"
#include "engine/core/object.h"
#include "engine/storage/device_store.h"
#include "persistence_fixture.h"

namespace {

using AppCore::DataManager;
using AppCore::PrefsKey;
using persistence_test::Options;
using velkar_test::TempContent;

// The services as start-up makes them: the JSON service first, then the data manager.
DataManager& StartServices() {
    // The order is required, because adding a DataManager while no JSON service exists throws
    // MissingObjectError. An engine must already be alive, and every caller constructs one first.
    engine::Object::Create("JsonManager").AddComponent<AppCore::JsonManager>();
    return engine::Object::Create("DataManager").AddComponent<DataManager>();
}

// With an empty data folder nothing is stored, so the first half sees the container's own
// defaults. The second half writes through the container and reads the device store directly,
// which pins the form of each value on disk.
TEST(DataManager, FreshInstallDefaultsAndStoredForms) {
    TempContent data;
    engine::Engine engine(Options(data.Dir()));
    // A pointer left over from an earlier test in the same process would show here.
    EXPECT_EQ(DataManager::Instance(), nullptr);
    DataManager& manager = StartServices();
    ASSERT_EQ(DataManager::Instance(), &manager);
    EXPECT_TRUE(manager.GetObject().SurvivesSceneChanges());
    EXPECT_NE(manager.DefaultJsonConverter(), nullptr);

    AppCore::DataContainer& data_ = manager.DataContainer();
    EXPECT_EQ(data_.Level(), 0);
    EXPECT_EQ(data_.Money(), 0);
    EXPECT_EQ(data_.AudioMasterVolume(), 1.0f);
    EXPECT_EQ(data_.AudioMusicVolume(), 1.0f);
    EXPECT_EQ(data_.AudioDefaultVolume(), 1.0f);
    EXPECT_FALSE(data_.AudioMasterMuted());
    EXPECT_FALSE(data_.AudioMusicMuted());
    EXPECT_FALSE(data_.AudioDefaultMuted());
    EXPECT_TRUE(data_.TapticEnabled());

    engine::DeviceStore& device = engine::DeviceStore::Current();
    data_.SetAudioMusicMuted(true);
    // Flags are kept as Int 1 or 0. The kind is checked too, since a read that asks for another
    // kind gets its default.
    EXPECT_EQ(device.KindOf("AudioMusicMuted"), engine::StoredKind::Int);
    EXPECT_EQ(device.GetInt("AudioMusicMuted"), 1);
    data_.SetTapticEnabled(false);
    // The default of 7 tells a stored 0 from a missing key, which would give 7.
    EXPECT_EQ(device.GetInt("TapticEnabled", 7), 0);
    EXPECT_FALSE(data_.TapticEnabled());
    device.SetInt("AudioDefaultMuted", 2);  // edited by hand
    // The setter writes only 0 or 1, yet a stored 2 still reads as muted: the getter tests for
    // non-zero, not for 1.
    EXPECT_TRUE(data_.AudioDefaultMuted());
    data_.SetAudioMasterVolume(0.3f);
    EXPECT_EQ(device.GetFloat("AudioMasterVolume"), 0.3f);
    EXPECT_EQ(data_.AudioMasterVolume(), 0.3f);
}

// Both engines use the same data folder. The inner scope ends the first one before the second
// opens the folder, so the values can only come from what was stored.
TEST(DataManager, ValuesSurviveARestart) {
    TempContent data;
    {
        engine::Engine engine(Options(data.Dir()));
        AppCore::DataContainer& container = StartServices().DataContainer();
        container.SetLevel(5);
        EXPECT_EQ(container.Level(), 5);  // the same frame
        container.SetMoney(130);
        engine.RunFrame();
    }
    engine::Engine engine(Options(data.Dir()));
    AppCore::DataContainer& container = StartServices().DataContainer();
    EXPECT_EQ(container.Level(), 5);
    EXPECT_EQ(container.Money(), 130);
}

// Addresses are compared, so the test proves which store is returned and not merely that there is
// one.
TEST(DataManager, GetManagerByContainerAndKey) {
    engine::Engine engine(Options(""));
    DataManager& manager = StartServices();
    EXPECT_EQ(manager.GetManager(AppCore::PrefsContainerType::Open), &manager.DefaultPrefsManager());
    EXPECT_EQ(manager.GetManager(AppCore::PrefsContainerType::Encrypted), &manager.EncryptedPrefsManager());
    // A container type that names neither store gives null instead of falling back to the open
    // store.
    EXPECT_EQ(manager.GetManager(static_cast<AppCore::PrefsContainerType>(2)), nullptr);
    // The shipped settings list Level and Money in the open store.
    EXPECT_EQ(manager.GetManager(PrefsKey::Level), &manager.DefaultPrefsManager());
    EXPECT_EQ(manager.GetManager(PrefsKey::Money), &manager.DefaultPrefsManager());
    // The built-in keys are registered ahead of the settings' own list, so this one has a store
    // without being listed there.
    EXPECT_EQ(manager.GetManager(PrefsKey::TapticEnabled), &manager.DefaultPrefsManager());
    // A key that was never registered gives null, so callers that pass arbitrary keys have to
    // check the result.
    EXPECT_EQ(manager.GetManager(static_cast<PrefsKey>(40)), nullptr);
}

TEST(DataManager, SecondManagerRemovesItself) {
    engine::Engine engine(Options(""));
    DataManager& first = StartServices();
    engine::Object& other = engine::Object::Create("DataManager");
    // The returned reference is dropped on purpose: the duplicate marks its own object as
    // destroyed during this call.
    other.AddComponent<DataManager>();
    EXPECT_TRUE(other.IsDestroyed());
    // Gives a deferred removal the chance to run. If the duplicate's teardown cleared the shared
    // pointer, the next check would find null instead of the first manager.
    engine.RunFrame();
    EXPECT_EQ(DataManager::Instance(), &first);
    first.DataContainer().SetLevel(2);
    EXPECT_EQ(first.DataContainer().Level(), 2);
}

// The failure comes out of AddComponent itself, and the instance pointer must stay null so that
// nobody picks up a half-made manager.
TEST(DataManager, WithoutTheJsonServiceCreationFails) {
    engine::Engine engine(Options(""));
    engine::Object& object = engine::Object::Create("DataManager");
    EXPECT_THROW(object.AddComponent<DataManager>(), AppCore::MissingObjectError);
    EXPECT_EQ(DataManager::Instance(), nullptr);
}

// Settings key lists: which keys get a store, and the lists that cannot be registered.
TEST(DataManager, SettingsKeyLists) {
    struct Case {
        const char* name;
        // A JSON array that is pasted into the settings text as customPrefs.keys.
        const char* keys;
        const char* error;  // null: registers
        // Compared only when levelRegistered is true; in the other rows it is a filler.
        AppCore::PrefsContainerType levelStore;
        bool levelRegistered;
    };
    // Names must match a PrefsKey member exactly, including case. A project entry that repeats a
    // built-in key counts as a duplicate, just like two project entries. In the last row Level
    // follows the bad entry and ends up without a store.
    const Case cases[] = {
        {"no project keys", "[]", nullptr, AppCore::PrefsContainerType::Open, false},
        {"level checked", R"([{"name": "Level", "encrypted": true}])", nullptr,
         AppCore::PrefsContainerType::Encrypted, true},
        {"not a member", R"([{"name": "Gems"}])",
         "The prefs key 'Gems' in the settings is not a PrefsKey member", AppCore::PrefsContainerType::Open,
         false},
        {"case differs", R"([{"name": "level"}])", "'level' in the settings is not a PrefsKey member",
         AppCore::PrefsContainerType::Open, false},
        {"listed twice", R"([{"name": "Money"}, {"name": "Money"}])",
         "The prefs key 'Money' is listed more than once in the settings", AppCore::PrefsContainerType::Open,
         false},
        {"built-in repeated", R"([{"name": "TapticEnabled"}, {"name": "Level"}])",
         "'TapticEnabled' is listed more than once", AppCore::PrefsContainerType::Open, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempContent content;
        // With key material, so that the checked store's reads can pass at all.
        std::string settings =
            std::string(R"({"optionalManagers": {"jsonClient": "services/EngineJsonClient"},
                            "encryptedPrefs": {"privateKey": "T3stPrivateKey000020",
                                "keys": ["KeyStr00", "KeyStr01", "KeyStr02", "KeyStr03", "KeyStr04",
                                         "KeyStr05", "KeyStr06", "KeyStr07", "KeyStr08", "KeyStr09"]},
                            "customPrefs": {"keys": )") +
            c.keys + "}}";
        persistence_test::WriteContent(content, &settings);
        engine::Engine engine(Options("", &content));
        engine::Object::Create("JsonManager").AddComponent<AppCore::JsonManager>();
        // StartServices is not used here because AddComponent may throw, and the object is still
        // needed afterwards to look up the component.
        engine::Object& object = engine::Object::Create("DataManager");
        if (c.error) {
            try {
                object.AddComponent<DataManager>();
                // Unlike FAIL, this does not return from the test, so the checks below and the
                // remaining rows still run.
                ADD_FAILURE() << "no error";
            } catch (const AppCore::PrefsKeyError& error) {
                EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
            }
        } else {
            object.AddComponent<DataManager>();
        }
        // A bad key list leaves the component attached and the instance set, unlike a missing JSON
        // service. Both branches therefore meet here, and the manager has to work even after the
        // error.
        auto* manager = object.GetComponent<DataManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(DataManager::Instance(), manager);
        EXPECT_EQ(manager->GetManager(PrefsKey::Level) != nullptr, c.levelRegistered);
        if (c.levelRegistered) {
            EXPECT_EQ(manager->GetManager(PrefsKey::Level), manager->GetManager(c.levelStore));
        }
        // The container never needs the registry: it keeps the level in the open store
        // whichever store the settings give the key.
        manager->DataContainer().SetLevel(9);
        EXPECT_EQ(manager->DataContainer().Level(), 9);
        // SetLevel went through the open store and wrote no check, so the checked store gives the
        // caller's -1, even in the row that marks Level as encrypted.
        EXPECT_EQ(manager->EncryptedPrefsManager().GetInt(PrefsKey::Level, -1), -1);
        // Money is not registered in the first row, yet this works: the stores do not consult the
        // registry.
        manager->EncryptedPrefsManager().SetInt(PrefsKey::Money, 4);
        EXPECT_EQ(manager->EncryptedPrefsManager().GetInt(PrefsKey::Money, -1), 4);
    }
}

}  // namespace

namespace {

TEST(CustomPrefsKey, FactoriesAndTypeNames) {
    using AppCore::CustomPrefsKey;
    using AppCore::PrefsDataType;
    // prefsType is the kind the value takes in the device store: a bool is kept as Int and a JSON
    // object as String. typeAsString is the code-side type, which for JSON is the type name passed
    // to the factory.
    struct Case {
        CustomPrefsKey key;
        PrefsDataType dataType;
        bool defaultPresent;
        const char* prefsType;
        const char* typeAsString;
    };
    // An empty string is a default that is present, while nullopt means there is none. The checks
    // after the loop pick rows by index, so new rows belong at the end.
    const Case cases[] = {
        {CustomPrefsKey::GetBool("A", true, false), PrefsDataType::Bool, true, "Int", "bool"},
        {CustomPrefsKey::GetBool("A", std::nullopt, false), PrefsDataType::Bool, false, "Int", "bool"},
        {CustomPrefsKey::GetInt("A", 7, true), PrefsDataType::Int, true, "Int", "int"},
        {CustomPrefsKey::GetFloat("A", 0.5f, false), PrefsDataType::Float, true, "Float", "float"},
        {CustomPrefsKey::GetString("A", std::nullopt, false), PrefsDataType::String, false, "String",
         "string"},
        {CustomPrefsKey::GetString("A", "", false), PrefsDataType::String, true, "String", "string"},
        {CustomPrefsKey::GetJson("A", "Velkar.Progress", "{}", false), PrefsDataType::Json, true, "String",
         "Velkar.Progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeAsString);
        EXPECT_EQ(c.key.name, "A");
        EXPECT_EQ(c.key.dataType, c.dataType);
        EXPECT_EQ(c.key.defaultValuePresent, c.defaultPresent);
        EXPECT_EQ(c.key.PrefsType(), c.prefsType);
        EXPECT_EQ(c.key.TypeAsString(), c.typeAsString);
        EXPECT_EQ(c.key.IsJson(), c.dataType == PrefsDataType::Json);
    }
    // A bool default of true is held as 1 in the int field, matching its Int storage.
    EXPECT_EQ(cases[0].key.defaultValueInt, 1);
    EXPECT_EQ(cases[2].key.defaultValueInt, 7);
    EXPECT_TRUE(cases[2].key.encrypted);
    EXPECT_EQ(cases[3].key.defaultValueFloat, 0.5f);
    EXPECT_EQ(cases[6].key.defaultValueString, "{}");

    AppCore::CustomPrefsSettings settings;
    settings.keys.push_back(CustomPrefsKey::GetInt("Level", 0, false));
    std::vector<CustomPrefsKey> all = settings.GetKeys();
    const char* names[] = {"AudioMasterVolume", "AudioMusicVolume",  "AudioDefaultVolume", "AudioMasterMuted",
                           "AudioMusicMuted",   "AudioDefaultMuted", "TapticEnabled",      "Level"};
    // Fatal on a mismatch, because the loop indexes names by the size of the list and would run
    // past the array. The built-in keys come first and the project's keys are appended.
    ASSERT_EQ(all.size(), 8u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, names[i]);
        EXPECT_FALSE(all[i].encrypted);
    }
    // The defaults agree with those of the container: full volume, not muted, taptic on.
    EXPECT_EQ(all[0].defaultValueFloat, 1.0f);
    EXPECT_EQ(all[3].defaultValueInt, 0);
    EXPECT_EQ(all[6].defaultValueInt, 1);
}

}  // namespace
