/*
 * Runs the two JSON clients, the engine's and the library's, through the same cases and pins where
 * they agree and where they differ. The tests take their clients from one table and push a
 * reflected sample record through them, covering round trips, bad text, unregistered types and
 * integer ranges. The last two tests go through the JsonManager service, which forwards to the
 * client chosen in the settings and therefore needs an engine.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appcore/persistence/engine_json_client.h"
#include "appcore/persistence/json_manager.h"
#include "appcore/persistence/library_json_client.h"
#include "appcore/persistence/missing_object_error.h"
#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "persistence_fixture.h"

namespace json_test {

// The numeric values matter: the library client writes the number, so Angry appears as 1, while
// the engine client writes the registered name.
enum class Mood { Calm = 0, Angry = 1 };

struct Stats {
    VELKAR_REFLECTED(Stats);
    int wins = 0;
    float best = 0.0f;
    bool operator==(const Stats&) const = default;
};

// Holds one field of each kind the clients must handle: text, int, float, enum, list, optional and
// nested record. The defaulted comparison lets a round trip be checked as a whole.
struct Profile {
    VELKAR_REFLECTED(Profile);
    std::string name;
    int level = 0;
    float speed = 0.0f;
    Mood mood = Mood::Calm;
    std::vector<int> scores;
    std::optional<std::string> nickname;
    Stats stats;
    bool operator==(const Profile&) const = default;
};

}  // namespace json_test

VELKAR_ENUM(json_test::Mood, {{"Calm", json_test::Mood::Calm}, {"Angry", json_test::Mood::Angry}});
VELKAR_REFLECT(json_test::Stats) {
    type.Field<&json_test::Stats::wins>().Field<&json_test::Stats::best>();
}
// A new member needs an entry here and a non-default value in Sample, or the round trip no longer
// proves that it is carried over.
VELKAR_REFLECT(json_test::Profile) {
    using P = json_test::Profile;
    type.Field<&P::name>()
        .Field<&P::level>()
        .Field<&P::speed>()
        .Field<&P::mood>()
        .Field<&P::scores>()
        .Field<&P::nickname>()
        .Field<&P::stats>();
}

namespace {

using AppCore::JsonClient;
using json_test::Profile;

// make is a plain function pointer, so each call builds a fresh client and no state passes between
// tests.
struct ClientCase {
    const char* name;
    std::unique_ptr<JsonClient> (*make)();
    const char* moodText;  // how the client writes Mood::Angry
};

// The order is relied on: later tests take index 0 as the engine client and index 1 as the library
// client. The lambdas name the base pointer type explicitly because their return type must match
// make exactly.
const ClientCase kClients[] = {
    {"engine", [] { return std::unique_ptr<JsonClient>(new AppCore::EngineJsonClient()); },
     "\"mood\":\"Angry\""},
    {"library", [] { return std::unique_ptr<JsonClient>(new AppCore::LibraryJsonClient()); }, "\"mood\":1"},
};

// Every field differs from its default, so a dropped field breaks the comparison. The name holds
// quotes and a line break to force escaping, and 0.1f has no exact binary form, so the writer must
// give enough digits to restore the same float.
Profile Sample() {
    Profile p;
    p.name = "Runner \"one\"\n";
    p.level = -3;
    p.speed = 6.25f;
    p.mood = json_test::Mood::Angry;
    p.scores = {3, 1, 4};
    p.nickname = "r1";
    p.stats = {12, 0.1f};
    return p;
}

TEST(JsonClients, RoundTripCompactAndNone) {
    for (const ClientCase& c : kClients) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<JsonClient> client = c.make();
        std::string text = client->Serialize(Sample());
        // The sample's name contains a line break, so this fails if it is written raw as well as
        // if the output is spread over lines.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(text.find(": "), std::string::npos) << text;
        EXPECT_NE(text.find(c.moodText), std::string::npos) << text;
        EXPECT_EQ(client->Deserialize<Profile>(text), Sample());

        EXPECT_EQ(client->Deserialize<int>(client->Serialize(42)), 42);
        EXPECT_EQ(client->Deserialize<std::string>(client->Serialize(std::string("x"))), "x");
        // Empty text and a JSON null both mean that there is no value: an empty optional comes
        // back and nothing is thrown.
        EXPECT_EQ(client->Deserialize<Profile>(""), std::nullopt);
        EXPECT_EQ(client->Deserialize<Profile>("null"), std::nullopt);
        EXPECT_EQ(client->Deserialize<int>(""), std::nullopt);
    }
}

TEST(JsonClients, MalformedOrMistypedTextThrows) {
    struct Bad {
        const char* text;
        // Deserialize is a template, so each row carries a function that fixes the target type.
        bool (*readAs)(const JsonClient&, const std::string&);
    };
    auto asProfile = [](const JsonClient& c, const std::string& t) {
        return c.Deserialize<Profile>(t).has_value();
    };
    auto asInt = [](const JsonClient& c, const std::string& t) { return c.Deserialize<int>(t).has_value(); };
    const Bad bad[] = {
        {"{\"name\": ", asProfile},
        {"{\"level\": \"high\"}", asProfile},
        {"[1, 2]", asProfile},
        {"\"seven\"", asInt},
    };
    auto engineClient = kClients[0].make();
    auto libraryClient = kClients[1].make();
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        // The clients throw unrelated error types, so code that may run with either has to handle
        // both.
        EXPECT_THROW(b.readAs(*engineClient, b.text), engine::ContentError);
        EXPECT_THROW(b.readAs(*libraryClient, b.text), nlohmann::json::exception);
    }
    // The engine's reader names what is wrong; the library ignores keys it does not know.
    try {
        engineClient->Deserialize<Profile>("{\"levle\": 2}");
        FAIL();
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("levle"), std::string::npos);
    }
    // The unknown key is skipped and the known one beside it is still read.
    EXPECT_EQ(libraryClient->Deserialize<Profile>("{\"levle\": 2, \"level\": 5}")->level, 5);
}

// A record type nobody registered is the code's mistake, not the text's: both clients stop.
TEST(JsonClients, ARecordTypeThatIsNotRegisteredStopsEveryBuild) {
    // Compiles without being registered, so the mistake surfaces only when a client meets the type
    // at run time.
    struct Unregistered {
        int level = 0;
    };
    // This style runs the test program again for the child process instead of continuing from a
    // fork, which matters if other threads are alive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const ClientCase& c : kClients) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<JsonClient> client = c.make();
        EXPECT_DEATH((void)client->Serialize(Unregistered{}), "is not registered");
    }
}

// A number that does not fit the field's type is refused by name instead of wrapping into a
// different value (4294967308 is 12 in 32 bits); the edges of the range still read.
TEST(JsonClients, OutOfRangeIntegersAreErrorsNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The values lie just outside a range or would wrap to a plausible one: -2147483649 is one
    // below the smallest int, and 4294967297 would wrap to 1, which is Angry. An error inside a
    // list names the list, and one in a nested record names the inner field.
    const Case outOfRange[] = {
        {R"({"level": 4294967308})", "level"},
        {R"({"level": -2147483649})", "level"},
        {R"({"scores": [1, 18446744073709551615]})", "scores"},
        {R"({"stats": {"wins": 9223372036854775808}})", "wins"},
        {R"({"mood": 4294967297})", "mood"},
    };
    for (const ClientCase& c : kClients) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<JsonClient> client = c.make();
        for (const Case& bad : outOfRange) {
            SCOPED_TRACE(bad.text);
            try {
                client->Deserialize<Profile>(bad.text);
                ADD_FAILURE() << "read without an error";
            } catch (const std::exception& error) {
                const std::string message = error.what();
                EXPECT_NE(message.find(bad.field), std::string::npos) << message;
                EXPECT_NE(message.find("out of range"), std::string::npos) << message;
            }
        }
        // One above the largest int. A bare number has no field to name, so only the throw is
        // checked.
        EXPECT_THROW(client->Deserialize<int>("2147483648"), std::exception);
        EXPECT_EQ(client->Deserialize<int>("-2147483648"), std::numeric_limits<int>::min());
        EXPECT_EQ(client->Deserialize<Profile>(R"({"level": 2147483647})")->level,
                  std::numeric_limits<int>::max());
        // The limits follow the target type: this value is far outside int but is the smallest
        // 64-bit integer.
        EXPECT_EQ(client->Deserialize<std::int64_t>("-9223372036854775808"),
                  std::numeric_limits<std::int64_t>::min());
    }
    // The library cuts a fraction toward zero; the whole part must fit as well.
    auto library = kClients[1].make();
    // The cut gives 2147483647, which just fits; in the next line the whole part is one too large.
    EXPECT_EQ(library->Deserialize<Profile>(R"({"level": 2147483647.5})")->level, 2147483647);
    EXPECT_THROW(library->Deserialize<Profile>(R"({"level": 2147483648.0})"), nlohmann::json::out_of_range);
}

// The service takes the settings' client; a second service removes its own object.
TEST(JsonManager, ServesTheSettingsClientAndStaysSingle) {
    engine::Engine engine(persistence_test::Options(""));
    EXPECT_EQ(AppCore::JsonManager::Instance(), nullptr);
    engine::Object& first = engine::Object::Create("JsonManager");
    auto& manager = first.AddComponent<AppCore::JsonManager>();
    ASSERT_EQ(AppCore::JsonManager::Instance(), &manager);
    EXPECT_TRUE(first.SurvivesSceneChanges());
    // The cast shows that the game's own settings select the engine client.
    ASSERT_NE(dynamic_cast<AppCore::EngineJsonClient*>(manager.JsonClient()), nullptr);
    EXPECT_EQ(manager.Deserialize<Profile>(manager.Serialize(Sample())), Sample());

    engine::Object& second = engine::Object::Create("JsonManager");
    second.AddComponent<AppCore::JsonManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(AppCore::JsonManager::Instance(), &manager);
    // The second object's removal must leave the shared pointer on the first service, during this
    // frame too.
    engine.RunFrame();
    EXPECT_EQ(AppCore::JsonManager::Instance(), &manager);
}

// A null client in the settings does not stop the service from being created; the failure is put
// off until something is serialized or read.
TEST(JsonManager, WithoutAClientEveryOperationFails) {
    velkar_test::TempContent content;
    std::string settings = R"({"optionalManagers": {"jsonClient": null}})";
    persistence_test::WriteContent(content, &settings);
    engine::Engine engine(persistence_test::Options("", &content));
    auto& manager = engine::Object::Create("JsonManager").AddComponent<AppCore::JsonManager>();
    EXPECT_EQ(manager.JsonClient(), nullptr);
    EXPECT_THROW(manager.Serialize(1), AppCore::MissingObjectError);
    EXPECT_THROW(manager.Deserialize<int>("1"), AppCore::MissingObjectError);
}

}  // namespace
