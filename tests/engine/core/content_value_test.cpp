// Content read from the JSON library's events reads as the library's own document would: the
// same values, kinds of number, key order, last value of a repeated key and error messages.
#include "engine/core/content_value.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"

namespace {

using nlohmann::json;

// Compares both ways of making a document, from text and from a json value, with the library's
// result. Equality alone would let 1 pass for 1.0, so the dumped text is compared as well; it
// shows the kind of each number and the order of the keys.
TEST(ContentValue, ReadsAsTheLibrarysDocument) {
    const char* texts[] = {
        R"({"b": 1, "a": [1, -2, 3.5, 1e300, 18446744073709551615, true, null, "x"], "c": {}})",
        R"({"z": {"k": "first", "k": "last"}, "y": [[], [[1]], {"n": -0.0}], "": "empty key"})",
        R"([0.1, 16777217, -9223372036854775808, "\u00e9\n", {"é": 2}])",
        R"("just a text")",
        "42",
        // Either side of what fits in 32 bits: a whole number past it is kept apart.
        "[2147483647, 2147483648, -2147483648, -2147483649, 4294967295, 4294967296, -1]",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const json expected = json::parse(text);
        const engine::ContentDocument document = engine::ContentDocument::Parse(text, "test.json");
        EXPECT_EQ(document.Root().ToJson(), expected);
        EXPECT_EQ(document.Root().Dump(), expected.dump());
        EXPECT_EQ(engine::ContentDocument::FromJson(expected).Root().Dump(), expected.dump());
    }
}

TEST(ContentValue, MembersAsWrittenKeepTheFileOrderAndEveryRepeat) {
    // The key "b" is written twice on purpose. A walk in written order has to give both values,
    // each in its place, where the library's document would keep one.
    const engine::ContentDocument document =
        engine::ContentDocument::Parse(R"({"b": 1, "a": {"x": 0}, "b": 2, "c": [3]})", "test.json");
    std::string seen;
    document.Root().ForEachMemberAsWritten([&](const engine::ContentValue::Member& member) {
        seen += std::string(member.key) + "=" + member.value.Dump() + " ";
    });
    EXPECT_EQ(seen, R"(b=1 a={"x":0} b=2 c=[3] )");
    // On an array the walk calls nothing, so the callback fails the test if it ever runs.
    document.Root().Find("c").ForEachMemberAsWritten([](const auto&) { ADD_FAILURE() << "not an object"; });
}

TEST(ContentValue, ValuesWrittenAlikeAreTheSameValuesOfTheSameKindsInTheSameOrder) {
    const engine::ContentDocument document = engine::ContentDocument::Parse(
        R"([{"a": [1, "xy"], "b": true}, {"a": [1, "xy"], "b": true},
            {"a": [1, "xz"], "b": true}, {"a": [1.0, "xy"], "b": true}, {"b": true, "a": [1, "xy"]},
            {"a": [1, "xy", null], "b": true}, {"a": [1, "xy"], "b": false}, {"a": [1], "b": true},
            0.0, -0.0, "", "", 4294967296, 4294967296, 4294967297, 7, 7.0])",
        "test.json");
    // Entries 0 to 7 are the objects; the plain values start at 8 with 0.0.
    const auto at = [&](std::size_t i) { return document.Root().At(i); };
    EXPECT_TRUE(at(0).WrittenAlike(at(1)));
    // Each of entries 2 to 7 differs from entry 0 in one way: a string, 1.0 for 1, the key order,
    // an extra element, a boolean, a missing element. Both directions are tried because the list
    // in entry 7 is the beginning of the one in entry 0, and a comparison that stopped at the
    // shorter end would pass one way.
    for (std::size_t other = 2; other < 8; ++other) {
        SCOPED_TRACE(at(other).Dump());
        EXPECT_FALSE(at(0).WrittenAlike(at(other)));
        EXPECT_FALSE(at(other).WrittenAlike(at(0)));
    }
    // 0.0 and -0.0 are equal as doubles but are written differently.
    EXPECT_FALSE(at(8).WrittenAlike(at(9)));
    EXPECT_TRUE(at(10).WrittenAlike(at(11)));
    // These numbers are past 32 bits. Two separate copies of 4294967296 must match, and 4294967297
    // must not.
    EXPECT_TRUE(at(12).WrittenAlike(at(13)));
    EXPECT_FALSE(at(12).WrittenAlike(at(14)));
    EXPECT_FALSE(at(15).WrittenAlike(at(16)));
    EXPECT_FALSE(at(0).WrittenAlike(engine::ContentValue()));
}

TEST(ContentValue, NumbersConvertAsTheLibraryConvertsThem) {
    // 16777217 is 2^24 + 1, which a float cannot hold, and 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so the rounding is compared too. 2.75 read as an integer loses its
    // fraction and gives 2.
    const json expected =
        json::parse("[16777217, 18446744073709551615, -3, 2.75, 9007199254740993, -4294967297, 4294967296]");
    const engine::ContentDocument document = engine::ContentDocument::Parse(expected.dump(), "test.json");
    std::size_t i = 0;
    for (engine::ContentValue value : document.Root().Elements()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(value.IsInteger(), expected[i].is_number_integer());
        EXPECT_EQ(value.IsUnsigned(), expected[i].is_number_unsigned());
        EXPECT_EQ(value.Float(), expected[i].get<float>());
        EXPECT_EQ(value.Double(), expected[i].get<double>());
        EXPECT_EQ(value.Integer(), expected[i].get<std::int64_t>());
        ++i;
    }
    // Without this, a walk that ended early would pass with the remaining numbers unchecked.
    EXPECT_EQ(i, expected.size());
    EXPECT_EQ(document.Root().At(3).Float(), 2.75f);
    // Index 7 is one past the last of the seven numbers: it gives a value that does not exist
    // instead of throwing.
    EXPECT_FALSE(document.Root().At(7).Exists());
}

TEST(ContentValue, MalformedTextIsRefusedWithTheDocumentParsersMessage) {
    // "[1e999]" is well-formed JSON, but the number overflows a double and is refused for that.
    for (const char* text : {"{\"a\": [1, 2}", "", "[1] 2", "[1e999]", "{\"a\" 1}"}) {
        SCOPED_TRACE(text);
        std::string expected;
        try {
            engine::ParseContentJson(text, "bad.json");
        } catch (const engine::ContentError& error) {
            expected = error.what();
        }
        // An empty message would mean that ParseContentJson accepted the text, leaving nothing to
        // compare with.
        ASSERT_FALSE(expected.empty());
        try {
            engine::ContentDocument::Parse(text, "bad.json");
            // Reached only when Parse returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}

}  // namespace
