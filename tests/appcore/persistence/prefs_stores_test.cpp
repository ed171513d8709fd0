/*
 * Exercises the open and the checked prefs stores side by side over one in-memory device store.
 * The checked store keeps the value readable under its key and adds two entries, an MD5 check and
 * the index of the key string used for it; a read recomputes the check and gives the caller's
 * default on a mismatch. Because both stores share the device, tests can edit entries behind a
 * store's back and then read through it. Object values travel as JSON text through a converter,
 * which either store may lack.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appcore/foundation/app_core_settings.h"
#include "appcore/persistence/default_prefs_manager.h"
#include "appcore/persistence/encrypted_prefs_store.h"
#include "appcore/persistence/engine_json_client.h"
#include "appcore/persistence/missing_object_error.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/storage/device_store.h"
#include "persistence_fixture.h"

namespace {

using AppCore::DefaultPrefsManager;
using AppCore::EncryptedPrefsStore;
using AppCore::PrefsKey;

// The string at position i ends in the digit i, so a test can rebuild the hashed text from the
// stored index alone.
AppCore::EncryptedPrefsSettings TestKeys() {
    AppCore::EncryptedPrefsSettings keys;
    keys.privateKey = "T3stPrivateKey000020";
    for (int i = 0; i < 10; ++i)
        keys.keys.push_back("KeyStr0" + std::to_string(i));
    return keys;
}

// MD5 as the system's md5sum tool computes it: an implementation independent of the store's.
std::string SystemMd5(const std::string& input, const std::string& folder) {
    // The bytes go through a file in binary mode, so exactly the input is hashed, with no line
    // ending added.
    std::string file = folder + "/md5-input";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), out);
    std::fclose(out);
    std::string command = "md5sum '" + file + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    // Room for 32 hex digits and the terminating zero, which the initializer supplies. The tool
    // prints the digest before the file name, so the first 32 characters are enough.
    char digest[33] = {};
    EXPECT_EQ(std::fread(digest, 1, 32, pipe), 32u);
    pclose(pipe);
    return digest;
}

// The order of the members matters: the stores hold on to the converter and the device, so those
// are declared first, built first and destroyed last.
struct Stores : ::testing::Test {
    std::unique_ptr<engine::DeviceStore> device = engine::DeviceStore::OpenInMemory();
    AppCore::EngineJsonClient client;
    engine::Ref<AppCore::IJsonConverter> converter{&client};
    EncryptedPrefsStore checked{converter, TestKeys(), *device};
    DefaultPrefsManager open{converter, *device};
};

// The sample object for the JSON reads and writes. Its fields are registered at the end of the
// file, outside the unnamed namespace.
struct Progress {
    VELKAR_REFLECTED(Progress);
    int level = 0;
    std::string name;
};

// FloatText multiplies by 1000, takes the floor and prints at most seven significant digits,
// switching to an exponent beyond that. So -0.0004 becomes -0.4 and then -1, and 10000 becomes
// 1E+07. The text is part of the hashed input, so any change to it breaks checks already stored.
TEST(EncryptedPrefsText, FloatAndIntTexts) {
    struct Case {
        float value;
        const char* text;
    };
    // The product has to be rounded to a float before the floor. For the last row the exact
    // product is about -12345665.04, whose floor of -12345666 would print as -1.234567E+07 instead
    // of the expected text.
    const Case cases[] = {
        {0.5f, "500"},
        {1.25f, "1250"},
        {-0.25f, "-250"},
        {0.0f, "0"},
        {-0.0004f, "-1"},
        {0.0009f, "0"},
        {9999.999f, "9999999"},
        {12345.678f, "1.234568E+07"},
        {10000.0f, "1E+07"},
        {-20000.0f, "-2E+07"},
        {1e30f, "1E+33"},
        // A mantissa that ends on a half goes to the even neighbour: floor 12345665 and
        // 12345675 (both exact in a float).
        {12345.665f, "1.234566E+07"},
        {12345.675f, "1.234568E+07"},
        {-12345.665f, "-1.234566E+07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncryptedPrefsStore::FloatText(c.value), c.text) << c.value;
    EXPECT_EQ(EncryptedPrefsStore::IntText(-7), "-7");
    EXPECT_EQ(EncryptedPrefsStore::IntText(42), "42");
    // RFC 1321's own examples.
    EXPECT_EQ(EncryptedPrefsStore::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(EncryptedPrefsStore::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// The shipped key material is content that every stored check depends on: a changed value
// makes every checked value on every device read as tampered (its default) without a word.
TEST(EncryptedPrefsKeyMaterial, TheShippedKeysStayAsTheyWere) {
    engine::Engine engine(persistence_test::Options(""));
    const AppCore::EncryptedPrefsSettings& shipped = AppCore::AppCoreSettings::Instance().encryptedPrefs;
    EXPECT_EQ(shipped.privateKey, "dm3Lkka59czaIqmMJwDl");
    const std::vector<std::string> keys = {"zMouETkk", "9eCq1Fue", "tScAmTw6", "06PRQxel", "lwGvH3Qu",
                                           "bg8mRiGd", "mq6Uy5cu", "0JY1Y5wi", "qrLSLeT6", "g2cJ5Dnu"};
    // The whole list is compared in order, since a stored index selects a key string by its
    // position.
    EXPECT_EQ(shipped.keys, keys);
    ASSERT_TRUE(shipped.IsValid());

    // A check written by an earlier build still passes.
    std::unique_ptr<engine::DeviceStore> device = engine::DeviceStore::OpenInMemory();
    AppCore::EngineJsonClient client;
    EncryptedPrefsStore store{engine::Ref<AppCore::IJsonConverter>(&client), shipped, *device};
    // The three entries are written by hand, not by the store, so a changed text layout or key
    // order fails here even if the store still agrees with itself. Index 4 selects the fifth key
    // string, the one in the hashed text.
    device->SetInt("Level", 12);
    device->SetString("Level_encryption_check",
                      EncryptedPrefsStore::Md5Hex("int_dm3Lkka59czaIqmMJwDl_lwGvH3Qu_12"));
    device->SetInt("Level_used_key", 4);
    EXPECT_EQ(store.GetInt(PrefsKey::Level, -1), 12);
}

TEST_F(Stores, CheckedIntIsStoredWithItsCheck) {
    velkar_test::TempContent scratch;
    checked.SetInt(PrefsKey::Level, 12);
    EXPECT_EQ(checked.GetInt(PrefsKey::Level, -1), 12);
    EXPECT_EQ(device->GetInt("Level"), 12);
    // The default of -1 makes a missing index fail the range check below instead of passing as
    // index 0.
    int index = device->GetInt("Level_used_key", -1);
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 9);
    // The hashed text joins the type name, the private key, the chosen key string and the value
    // with underscores. With index 3 the last two parts are KeyStr03 and 12.
    std::string input = "inc_H4ptHfhqugaRns948251_ZooKpo1" + std::to_string(index) + "_12";
    EXPECT_EQ(device->GetString("Level_encryption_check"), SystemMd5(input, scratch.Dir()));

    // Text with multi-byte UTF-8 characters must be hashed as its raw bytes.
    std::string utf = "caf\xC3\xA9 \xE2\x82\xAC";
    checked.SetString(PrefsKey::Money, utf);
    index = device->GetInt("Money_used_key");
    EXPECT_EQ(
        device->GetString("Money_encryption_check"),
        SystemMd5("stdxpd_L4lfUjkewquPvp226204_PfmXzc5" + std::to_string(index) + "_" + utf, scratch.Dir()));
    // A float enters the hashed text in its thousandths form, so 0.5 appears as 500.
    checked.SetFloat(PrefsKey::AudioMasterVolume, 0.5f);
    index = device->GetInt("AudioMasterVolume_used_key");
    EXPECT_EQ(
        device->GetString("AudioMasterVolume_encryption_check"),
        SystemMd5("fleaf_E2jzPqnqpedQwa252927_LocCsk3" + std::to_string(index) + "_500", scratch.Dir()));
}

// Any edit behind the store's back makes the read give the caller's default.
TEST_F(Stores, TamperedValuesReadAsTheDefault) {
    struct Case {
        const char* name;
        void (*edit)(engine::DeviceStore&);
    };
    // Each edit touches one entry. A string "12" fails although it prints like the number, because
    // the kind is wrong. The modulo keeps the changed index inside the table, so that row tests a
    // wrong key string, while 10 and -1 test the bounds.
    const Case cases[] = {
        {"value changed", [](engine::DeviceStore& d) { d.SetInt("Level", 99); }},
        {"value of another kind", [](engine::DeviceStore& d) { d.SetString("Level", "12"); }},
        {"index changed",
         [](engine::DeviceStore& d) { d.SetInt("Level_used_key", (d.GetInt("Level_used_key") + 1) % 10); }},
        {"index above the table", [](engine::DeviceStore& d) { d.SetInt("Level_used_key", 10); }},
        {"index below the table", [](engine::DeviceStore& d) { d.SetInt("Level_used_key", -1); }},
        {"check upper case",
         [](engine::DeviceStore& d) {
             std::string check = d.GetString("Level_encryption_check");
             for (char& c : check)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             // A digest made of digits alone is unchanged by upper-casing. In that case the first
             // character is replaced, so that the row still alters the check.
             if (check == d.GetString("Level_encryption_check")) check[0] = check[0] == 'A' ? 'B' : 'A';
             d.SetString("Level_encryption_check", check);
         }},
        {"check character changed",
         [](engine::DeviceStore& d) {
             std::string check = d.GetString("Level_encryption_check");
             check[31] = check[31] == '0' ? '1' : '0';
             d.SetString("Level_encryption_check", check);
         }},
        {"check deleted", [](engine::DeviceStore& d) { d.DeleteKey("Level_encryption_check"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewrites the value, the check and the index, so the previous row's edit does not carry
        // over.
        checked.SetInt(PrefsKey::Level, 12);
        engine::LogCapture log;
        c.edit(*device);
        EXPECT_EQ(checked.GetInt(PrefsKey::Level, -1), -1);
        EXPECT_EQ(log.Lines().size(), 0u);  // a failed check is silent
    }
    // A deleted index reads as index 0: it passes exactly when key string 0 was used.
    checked.SetInt(PrefsKey::Level, 12);
    // The test does not control which key string the store picks, so it reads the index back and
    // derives the expected result from it.
    int used = device->GetInt("Level_used_key");
    device->DeleteKey("Level_used_key");
    EXPECT_EQ(checked.GetInt(PrefsKey::Level, -1), used == 0 ? 12 : -1);
}

TEST_F(Stores, CheckedFloatKeepsItsThousandths) {
    checked.SetFloat(PrefsKey::AudioMusicVolume, 0.5f);
    // The floor of 500.9 is 500, the same text as for 0.5, so the check passes and the edited
    // value itself is returned. In contrast 0.6 gives 600 and 0.4999 gives 499, and both fail.
    device->SetFloat("AudioMusicVolume", 0.5009f);
    EXPECT_EQ(checked.GetFloat(PrefsKey::AudioMusicVolume, -1.0f), 0.5009f);
    device->SetFloat("AudioMusicVolume", 0.6f);
    EXPECT_EQ(checked.GetFloat(PrefsKey::AudioMusicVolume, -1.0f), -1.0f);
    device->SetFloat("AudioMusicVolume", 0.4999f);
    EXPECT_EQ(checked.GetFloat(PrefsKey::AudioMusicVolume, -1.0f), -1.0f);
}

TEST_F(Stores, NeverWrittenKeysAndDeletion) {
    EXPECT_EQ(checked.GetString(PrefsKey::Money), "");
    EXPECT_EQ(checked.GetString(PrefsKey::Money, "none"), "none");
    EXPECT_EQ(checked.GetInt(PrefsKey::Money, 5), 5);
    // A plain value written by the open store has no check.
    open.SetInt(PrefsKey::Money, 0);
    // The stored 0 is present but has no check, so it counts as missing and the caller's 5 comes
    // back.
    EXPECT_EQ(checked.GetInt(PrefsKey::Money, 5), 5);
    EXPECT_EQ(checked.GetInt(PrefsKey::Money), 0);

    checked.SetString(PrefsKey::Level, "x");
    EXPECT_TRUE(checked.HasKey(PrefsKey::Level));
    // Deleting must take the check and the index along with the value; otherwise stale entries
    // would stay on the device.
    checked.DeleteKey(PrefsKey::Level);
    EXPECT_FALSE(checked.HasKey(PrefsKey::Level));
    EXPECT_FALSE(device->HasKey("Level_encryption_check"));
    EXPECT_FALSE(device->HasKey("Level_used_key"));
    // HasKey looks at the value only.
    device->SetString("Level_encryption_check", "x");
    EXPECT_FALSE(checked.HasKey(PrefsKey::Level));
}

TEST_F(Stores, ClearRemovesEveryStoresKeys) {
    // Both stores are cleared through the shared interface. The cast gives the two branches of the
    // conditional a common type.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which ? "through the checked store" : "through the open store");
        checked.SetInt(PrefsKey::Level, 3);
        open.SetFloat(PrefsKey::AudioMasterVolume, 0.5f);
        // Written directly to the device and not a prefs key, to show that Clear empties the whole
        // device store and not just the keys the prefs stores wrote.
        device->SetInt("AppCore.Analytics.WasAnalyticsAlreadyLaunched", 1);
        (which ? static_cast<AppCore::IPrefsManager&>(checked) : open).Clear();
        EXPECT_EQ(device->KeyCount(), 0);
    }
}

TEST_F(Stores, OpenStoreKindsAndObjects) {
    open.SetInt(PrefsKey::Level, 4);
    open.SetFloat(PrefsKey::AudioMasterVolume, 0.25f);
    open.SetString(PrefsKey::Money, "text");
    EXPECT_EQ(device->GetInt("Level"), 4);
    EXPECT_EQ(open.GetFloat(PrefsKey::AudioMasterVolume), 0.25f);
    EXPECT_EQ(open.GetString(PrefsKey::Money), "text");
    // A value of another kind is not converted; the read behaves as if the key were absent.
    EXPECT_EQ(open.GetInt(PrefsKey::Money, 9), 9);  // another kind
    EXPECT_EQ(open.GetInt(PrefsKey::TapticEnabled), 0);
    EXPECT_EQ(open.GetFloat(PrefsKey::AudioMusicVolume, 1.0f), 1.0f);

    Progress progress{7, "seven"};
    // Replaces the text stored under the same key. The object is kept as the exact JSON text the
    // client produces.
    open.Set(PrefsKey::Money, progress);
    ASSERT_TRUE(open.Get<Progress>(PrefsKey::Money).has_value());
    EXPECT_EQ(open.Get<Progress>(PrefsKey::Money)->name, "seven");
    EXPECT_EQ(device->GetString("Money"), client.Serialize(progress));
}

// The open store's object reads: an empty text gives the default, malformed text is logged
// and gives no object (not the default).
TEST_F(Stores, ObjectReadsOfBadTexts) {
    const Progress fallback{1, "fallback"};
    struct Case {
        const char* stored;  // null: key absent
        bool openGivesDefault;
        bool openLogs;
    };
    const Case cases[] = {
        {nullptr, true, false},
        {"", true, false},
        {"{\"level\": ", false, true},
        {"{\"level\": \"x\"}", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Removes the text of the previous row, so that the null row really finds no key.
        open.Clear();
        if (c.stored) device->SetString("Level", c.stored);
        engine::LogCapture log;
        std::optional<Progress> read = open.Get<Progress>(PrefsKey::Level, fallback);
        EXPECT_EQ(read.has_value() && read->name == "fallback", c.openGivesDefault);
        // Together with the line above this separates the two outcomes: either the default comes
        // back or there is no object at all.
        EXPECT_EQ(read.has_value(), c.openGivesDefault);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot read 'Level' from the open prefs store"),
                  c.openLogs ? 1 : 0);
        // Without a fallback no row yields an object. The log is counted before this second read,
        // so nothing it logs can disturb the count.
        EXPECT_FALSE(open.Get<Progress>(PrefsKey::Level).has_value());
    }
}

TEST_F(Stores, CheckedObjectReads) {
    const Progress fallback{1, "fallback"};
    checked.Set(PrefsKey::Level, Progress{3, "three"});
    EXPECT_EQ(checked.Get<Progress>(PrefsKey::Level, fallback)->name, "three");
    // The edited text is valid JSON, so only the failed check can lead to the fallback.
    device->SetString("Level", "{\"level\":3,\"name\":\"edited\"}");
    EXPECT_EQ(checked.Get<Progress>(PrefsKey::Level, fallback)->name, "fallback");
    EXPECT_EQ(checked.Get<Progress>(PrefsKey::Level), std::nullopt);  // the empty text: no object
    // Malformed text that passes its check reaches the caller.
    checked.SetString(PrefsKey::Level, "{\"level\": ");
    // SetString wrote a matching check, so the read gets as far as parsing. Here the checked store
    // differs from the open one, which logs malformed text and returns nothing.
    EXPECT_THROW(checked.Get<Progress>(PrefsKey::Level, fallback), engine::ContentError);
    EXPECT_THROW(checked.Get<Progress>(PrefsKey::Level), engine::ContentError);
}

// Plain ints and strings never touch the converter, so a null one is accepted and matters only for
// objects.
TEST_F(Stores, WithoutAConverterOnlyObjectOperationsFail) {
    EncryptedPrefsStore bareChecked{nullptr, TestKeys(), *device};
    DefaultPrefsManager bareOpen{nullptr, *device};
    bareChecked.SetInt(PrefsKey::Level, 2);
    EXPECT_EQ(bareChecked.GetInt(PrefsKey::Level), 2);
    bareOpen.SetString(PrefsKey::Money, "{}");
    EXPECT_EQ(bareOpen.GetString(PrefsKey::Money), "{}");

    EXPECT_THROW(bareOpen.Set(PrefsKey::Money, Progress{}), AppCore::MissingObjectError);
    EXPECT_THROW(bareChecked.Set(PrefsKey::Money, Progress{}), AppCore::MissingObjectError);
    engine::LogCapture log;
    // The open store reports the missing converter in the log and returns no object, whereas the
    // checked store throws on the same read.
    EXPECT_EQ(bareOpen.Get<Progress>(PrefsKey::Money), std::nullopt);
    EXPECT_TRUE(log.Contains("has no JSON converter"));
    // Writes a valid check first; otherwise the read would end at the check and never need the
    // converter.
    bareChecked.SetString(PrefsKey::Money, "{}");
    EXPECT_THROW(bareChecked.Get<Progress>(PrefsKey::Money), AppCore::MissingObjectError);
}

TEST_F(Stores, MalformedKeyMaterialFailsEveryCheckAndStaysSecret) {
    AppCore::EncryptedPrefsSettings bad = TestKeys();
    // One malformed key string spoils the whole set, whichever index a write would have used.
    bad.keys[4] = "short";
    engine::LogCapture log;
    EncryptedPrefsStore store{converter, bad, *device};
    // Reported once, when the store is constructed. The message must not contain the private key
    // or a key string, since logs may be passed on.
    ASSERT_EQ(log.Count(engine::LogLevel::Error, "no valid key material"), 1);
    EXPECT_FALSE(log.Contains(bad.privateKey));
    EXPECT_FALSE(log.Contains("KeyStr0"));
    store.SetInt(PrefsKey::Level, 8);
    // The value is still written under its key, but no check can pass, so reads through this store
    // give the default.
    EXPECT_EQ(device->GetInt("Level"), 8);
    EXPECT_EQ(store.GetInt(PrefsKey::Level, -1), -1);
}

}  // namespace

// Progress can be named here without qualification, because members of an unnamed namespace are
// visible in the scope around it.
VELKAR_REFLECT(Progress) {
    type.Field<&Progress::level>().Field<&Progress::name>();
}
