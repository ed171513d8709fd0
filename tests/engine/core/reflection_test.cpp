/*
 * Exercises the type descriptions behind content files, and the object lookups and transforms
 * built on the same core. The records and enumeration below are registered with the VELKAR macros;
 * the tests then find them by name, list their fields and move them to and from JSON. Resource
 * tests go further and read files from a temporary content directory, including one that must fail
 * with the exact field at fault. The last tests need a running engine, because their objects are
 * made in its scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "support/temp_content.h"

namespace reflection_test {

// The values have gaps so that position and value cannot be confused: Rainy is the second member
// but has the value 3.
enum class Weather { Sunny = 0, Rainy = 3, Stormy = 7 };

// Used as a list element inside Record, to check nested reading. A field absent from the JSON
// keeps the initial value given here.
struct Section {
    VELKAR_REFLECTED(Section);

public:
    int count = 1;
    Weather weather = Weather::Sunny;
};

struct Record {
    VELKAR_REFLECTED(Record);

public:
    std::string title = "none";
    float ratio = 0.5f;
    engine::Color tint;
    std::vector<Section> sections;
    // Empty until the JSON supplies a value.
    std::optional<int> maybe;
};

struct ExtendedRecord : Record {
    VELKAR_REFLECTED(ExtendedRecord);
    VELKAR_REFLECTED_BASE(Record);

public:
    bool extra = false;
};

// A base and a derived record nothing else looks up, so the derived one is the first asked for.
struct Layer {
    VELKAR_REFLECTED(Layer);

public:
    int depth = 0;
};

struct TintedLayer : Layer {
    VELKAR_REFLECTED(TintedLayer);
    // Links the two descriptions, which is what puts `depth` among this type's fields without
    // listing it again.
    VELKAR_REFLECTED_BASE(Layer);

public:
    float alpha = 1.0f;
};

// Fields named after their members, in the three spellings the game uses.
class Named final : public engine::Component {
    VELKAR_REFLECTED(Named);

public:
    float plain = 1.0f;
    float Speed() const { return speed_; }

private:
    float speed_ = 2.0f;    // private: "speed"
    int _fadeDuration = 3;  // the content's own name: "_fadeDuration"
};

}  // namespace reflection_test

using namespace reflection_test;

VELKAR_ENUM(reflection_test::Weather,
            {{"Sunny", Weather::Sunny}, {"Rainy", Weather::Rainy}, {"Stormy", Weather::Stormy}});
VELKAR_REFLECT(reflection_test::Section) {
    type.Field<&Section::count>().Field<&Section::weather>();
}
VELKAR_REFLECT(reflection_test::Record) {
    type.Field<&Record::title>()
        .Field<&Record::ratio>()
        .Field<&Record::tint>()
        .Field<&Record::sections>()
        .Field<&Record::maybe>();
}
// Two of these members are private, so naming them here depends on the access VELKAR_REFLECTED
// gives from inside the class. The trailing underscore of speed_ is dropped from the field name,
// while the leading one of _fadeDuration is kept.
VELKAR_REFLECT(reflection_test::Named) {
    type.Field<&Named::plain>().Field<&Named::speed_>().Field<&Named::_fadeDuration>();
}
// Lists just its own field; those of Record come in through the declared base.
VELKAR_REFLECT(reflection_test::ExtendedRecord) {
    type.Field<&ExtendedRecord::extra>();
}
VELKAR_REFLECT(reflection_test::Layer) {
    type.Field<&Layer::depth>();
}
VELKAR_REFLECT(reflection_test::TintedLayer) {
    type.Field<&TintedLayer::alpha>();
}

namespace {

TEST(Reflection, EnumerationsKnowTheirMembersByNameAndValue) {
    // Counts members, not the span of values, which would give 8.
    EXPECT_EQ(engine::EnumMemberCount<Weather>(), 3);
    EXPECT_EQ(engine::EnumFromName<Weather>("Rainy"), Weather::Rainy);
    EXPECT_EQ(engine::EnumFromName<Weather>("rainy"), std::nullopt);  // names match exactly
    EXPECT_EQ(engine::EnumName(Weather::Stormy), "Stormy");
}

TEST(Reflection, TypesAreFoundByFullOrUniqueShortNameAndInheritBaseFields) {
    EXPECT_EQ(engine::reflection::FindByName("reflection_test::Record"), engine::TypeOf<Record>());
    // A name without its namespace works as long as no other registered type shares it.
    EXPECT_EQ(engine::reflection::FindByName("ExtendedRecord"), engine::TypeOf<ExtendedRecord>());
    const engine::TypeInfo* extended = engine::TypeOf<ExtendedRecord>();
    ASSERT_NE(extended, nullptr);
    EXPECT_TRUE(extended->IsA(*engine::TypeOf<Record>()));
    std::vector<std::string> names;
    for (const auto& field : extended->fields)
        names.push_back(field.name);
    // Base fields come first, in the order they were registered, and the type's own follow.
    EXPECT_EQ(names, (std::vector<std::string>{"title", "ratio", "tint", "sections", "maybe", "extra"}));
}

// A type is built when first looked up, its base before it, whichever is asked for first.
TEST(Reflection, ADerivedTypeLookedUpBeforeItsBaseStillHasTheBaseFieldsFirst) {
    // Must stay ahead of any lookup of Layer. If the base were asked for first it would already be
    // built, and this test would no longer cover the case it is for.
    const engine::TypeInfo* tinted = engine::reflection::FindByName("TintedLayer");
    ASSERT_NE(tinted, nullptr);
    ASSERT_EQ(tinted->fields.size(), 2u);
    EXPECT_EQ(tinted->fields[0].name, "depth");
    EXPECT_EQ(tinted->fields[1].name, "alpha");
    const engine::TypeInfo* layer = engine::TypeOf<Layer>();
    EXPECT_EQ(tinted->base, layer);
    EXPECT_TRUE(tinted->IsA(*layer));
    // The base's own list must not pick up `alpha` from the derived type.
    ASSERT_EQ(layer->fields.size(), 1u);
    EXPECT_EQ(layer->fields[0].name, "depth");
}

TEST(Reflection, FieldsAreNamedAfterTheirMembersAndSetByNameOnlyAsTheirOwnType) {
    std::vector<std::string> names;
    for (const engine::FieldInfo& field : engine::TypeOf<Named>()->fields)
        names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "speed", "_fadeDuration"}));

    engine::Engine engine{{.installModules = false}};
    Named& named = engine::Object::Create("Named").AddComponent<Named>();
    // The result points into the live component, so the write that follows changes speed_ itself,
    // as Speed() then shows.
    ASSERT_NE(engine::FieldByName<float>(named, "speed"), nullptr);
    *engine::FieldByName<float>(named, "speed") = 5.0f;
    EXPECT_EQ(named.Speed(), 5.0f);
    EXPECT_EQ(engine::FieldByName<double>(named, "speed"), nullptr) << "a double would overrun the float";
    // The field exists but is an int, so asking for it as a float gives null, just as an unknown
    // name does.
    EXPECT_EQ(engine::FieldByName<float>(named, "_fadeDuration"), nullptr);
    EXPECT_NE(engine::FieldByName<int>(named, "_fadeDuration"), nullptr);
    EXPECT_EQ(engine::FieldByName<float>(named, "speed_"), nullptr) << "content names, not member names";
}

TEST(Reflection, RecordsRoundTripThroughJson) {
    engine::ReadContext context{.file = "test"};
    ExtendedRecord read;
    // The input mixes accepted forms: a whole number for a float, a colour as hex text, and an
    // enumeration member by name in one section and by value in the other.
    engine::ReadFields(*engine::TypeOf<ExtendedRecord>(), &read, nlohmann::json::parse(R"({
        "title": "storm", "ratio": 2, "tint": "#ff000080", "extra": true, "maybe": 4,
        "sections": [{"count": 3, "weather": "Stormy"}, {"weather": 3}]})"),
                       context);
    EXPECT_EQ(read.title, "storm");
    // The last two hex digits are alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(read.tint.a, 128.0f / 255.0f);
    ASSERT_EQ(read.sections.size(), 2u);
    EXPECT_EQ(read.sections[0].weather, Weather::Stormy);
    EXPECT_EQ(read.sections[1].weather, Weather::Rainy);
    // The second section gives no count, so the default of 1 stands.
    EXPECT_EQ(read.sections[1].count, 1);
    EXPECT_EQ(read.maybe, 4);

    nlohmann::json written = engine::WriteFields(*engine::TypeOf<ExtendedRecord>(), &read);
    ExtendedRecord again;
    engine::ReadFields(*engine::TypeOf<ExtendedRecord>(), &again, written, context);
    // The records have no equality operator, so the two written forms are compared instead; a
    // field lost or altered on the way would make them differ.
    EXPECT_EQ(engine::WriteFields(*engine::TypeOf<ExtendedRecord>(), &again), written);
    EXPECT_EQ(written["sections"][0]["weather"], "Stormy");
}

TEST(Resources, NamedResourcesFillRecordsAndReportTheirErrors) {
    velkar_test::TempContent content;
    engine::Engine engine{{.contentDir = content.Dir(), .installModules = false}};
    Record record;
    // An absent resource is an ordinary answer, false, and the record keeps its values. Content
    // that is present but wrong throws instead, as shown further down.
    EXPECT_FALSE(engine::Resources::LoadRecord("Absent", record));
    EXPECT_EQ(record.title, "none");

    content.Write("resources/Good.json", R"({"title": "good"})");
    EXPECT_TRUE(engine::Resources::LoadRecord("Good", record));
    EXPECT_EQ(record.title, "good");

    content.Write("resources/Bad.json", R"({"sections": [{"weather": "Snowy"}]})");
    try {
        engine::Resources::LoadRecord("Bad", record);
        // Reached only if the load did not throw; without it, wrongly accepted content would pass
        // unnoticed.
        ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& error) {
        // Searches for the relative path, as the reported name may have the content directory in
        // front.
        EXPECT_NE(error.File().find("resources/Bad.json"), std::string::npos);
        // The path names the list element as well as the field, so a designer can find the bad
        // entry in a long list.
        EXPECT_EQ(error.Field(), "sections[0].weather");
    }
}

struct Marker : engine::Component {};

TEST(Lookups, ComponentsAreFoundOnObjectsChildrenAndLoadedScenes) {
    engine::Engine engine{{.installModules = false}};
    engine::Object& root = engine::Object::Create("Root");
    engine::Object& hidden = engine::Object::Create("Hidden", root);
    hidden.SetActive(false);
    auto& inHidden = hidden.AddComponent<Marker>();
    // Searches skip inactive objects unless asked not to. The component itself is enabled; it is
    // its object that is off.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &inHidden);
    EXPECT_EQ(engine::FindFirstActive<Marker>(), nullptr);

    engine::Object& shown = engine::Object::Create("Shown", root);
    auto& inShown = shown.AddComponent<Marker>();
    // Hidden is the earlier child, so this also shows that the search passes over it and carries
    // on.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &inShown);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(engine::FindFirstActive<Marker>(), &inShown);
    // The upward search starts at the object itself, not at its parent.
    EXPECT_EQ(shown.GetComponentInParent<Marker>(), &inShown);
    EXPECT_EQ(root.Find("Shown"), &shown);

    engine::Destroy(inShown);
    // No frame has run since Destroy, so lookups must leave a destroyed component out at once
    // rather than at the end of the frame.
    EXPECT_EQ(engine::FindFirstActive<Marker>(), nullptr);
}

TEST(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    engine::Engine engine{{.installModules = false}};
    engine::Object& parent = engine::Object::Create("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(engine::Vec3(2.0f));
    engine::Object& child = engine::Object::Create("Child");
    child.SetLocalPosition({0, 0, 5});

    // Keeping the world pose means working out a new local one. From (0, 0, 5), undoing the offset
    // of 10, the yaw and the scale of 2 gives a local position of (-2.5, 0, -5).
    child.SetParent(&parent, true);
    EXPECT_NEAR(glm::distance(child.Position(), engine::Vec3(0, 0, 5)), 0.0f, 1e-4f);
    // The parent's scale of 2 has to be balanced by a local scale of 0.5, as 2 * 0.5 = 1.
    EXPECT_NEAR(child.LossyScale().x, 1.0f, 1e-4f);

    engine::Object& other = engine::Object::Create("Other");
    other.SetLocalPosition({0, 0, 1});
    other.SetParent(&parent, false);  // keeps its local pose
    // Forward of a 90-degree yaw is +X: local (0,0,1) scaled by 2 lands 2 units along +X.
    EXPECT_NEAR(glm::distance(other.Position(), engine::Vec3(12, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(parent.Forward(), engine::Vec3(1, 0, 0)), 0.0f, 1e-5f);

    // Several angle triples describe one rotation: (150, 20, 190) is the same as this one. The
    // conversion must return the form with the pitch within 90 degrees of level, and a yaw of 200
    // rather than -160.
    engine::Vec3 euler = engine::QuatToEuler(engine::EulerToQuat({30, 200, 10}));
    EXPECT_NEAR(euler.x, 30, 1e-3f);
    EXPECT_NEAR(euler.y, 200, 1e-3f);
    EXPECT_NEAR(euler.z, 10, 1e-3f);
}

}  // namespace
