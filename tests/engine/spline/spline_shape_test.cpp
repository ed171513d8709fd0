/*
 * Exercises the spline component as scenes use it: read from JSON, attached to an object whose
 * transform places the curve in the world, changed at run time and copied. Load parses scene text
 * and hands the roots to the fixture's engine; the malformed scene goes to the parser directly,
 * since the error must come from there. Expected positions come from straight roads, where
 * distances can be worked out by hand.
 */
#include "engine/spline/spline_shape.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/object_tree.h"
#include "support/expect_near.h"

namespace engine {
namespace {

using velkar_test::ExpectNear;

class SplineShapeTest : public ::testing::Test {
protected:
    // Reads a scene from text and brings it to life; returns its first root.
    Object& Load(const std::string& text) {
        auto roots = ReadSceneText(text, "scenes/Road.json");
        // Taken before the move below, after which roots can no longer be relied on to hold the
        // object.
        Object& first = *roots.front();
        engine.Adopt(engine.ActiveScene(), std::move(roots));
        return first;
    }

    Engine engine{{.fixedStep = 1.0 / 60}};
};

TEST_F(SplineShapeTest, ReadsItsCurveFromContent) {
    Object& road = Load(R"({"objects": [{"name": "Road", "position": [5, 0, 0], "rotation": [0, 90, 0],
        "components": [{"type": "SplineShape", "points": [[0, 0, 0], [0, 0, 40], [0, 0, 100]],
                        "closed": false}]}]})");
    SplineShape* shape = road.GetComponent<SplineShape>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Points().size(), 3u);
    EXPECT_FALSE(shape->Closed());
    EXPECT_TRUE(shape->NormalizedInterpolation());
    EXPECT_NEAR(shape->Length(), 100.0f, 1e-3f);
    // A quarter of the length 100 is z = 25; the uneven pieces of 40 and 60 must not shift it.
    ExpectNear(shape->PointAt(0.25f), {0, 0, 25}, 1e-3f);

    // Local +Z turned 90 degrees about Y is world +X; the object stands at x = 5.
    ExpectNear(shape->WorldPointAt(0.25f), {30, 0, 0}, 1e-3f);
    ExpectNear(shape->WorldDirectionAt(0.25f), kRight, 1e-4f);
    // The w of 1 makes the translation apply: local z = 100 turns to x = 100, and the object's 5
    // is added.
    ExpectNear(Vec3(shape->LocalToWorld() * Vec4(shape->PointAt(1.0f), 1.0f)), {105, 0, 0}, 1e-3f);
}

TEST_F(SplineShapeTest, UsesItsOwnInterpolationSettingUnlessTold) {
    Object& road = Load(R"({"objects": [{"name": "Road", "components": [{"type": "SplineShape",
        "points": [[0, 0, 0], [0, 0, 10], [0, 0, 100]], "normalizedInterpolation": false}]}]})");
    SplineShape& shape = *road.GetComponent<SplineShape>();
    // With two pieces, the raw parameter 0.5 is the middle control point, z = 10; passing true
    // overrides the setting and gives half the length, z = 50.
    ExpectNear(shape.PointAt(0.5f), {0, 0, 10}, 1e-3f);
    ExpectNear(shape.PointAt(0.5f, true), {0, 0, 50}, 1e-3f);
}

TEST_F(SplineShapeTest, BadContentNamesTheField) {
    try {
        ReadSceneText(R"({"objects": [{"name": "Road", "components": [{"type": "SplineShape",
            "points": [[0, 0, 0], [0, "up", 10]]}]}]})",
                      "scenes/Road.json");
        FAIL() << "a malformed point was accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "scenes/Road.json");
        // Looks for "points" inside the field text, so the error may name a longer path to the bad
        // entry.
        EXPECT_NE(std::string(error.Field()).find("points"), std::string::npos) << error.what();
    }
}

TEST_F(SplineShapeTest, ChangesAndCopiesRebuildTheCurve) {
    Object& road = Object::Create("Road");
    SplineShape& shape = road.AddComponent<SplineShape>();
    EXPECT_EQ(shape.Length(), 0.0f);
    shape.SetPoints({{0, 0, 0}, {0, 0, 20}});
    EXPECT_NEAR(shape.Length(), 20.0f, 1e-4f);
    shape.SetPoints({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
    // The straight legs are 20 + 20 = 40, and a curve bending through the same three points must
    // be longer.
    EXPECT_GT(shape.Length(), 40.0f);
    shape.SetClosed(true);
    // Once closed, the end of the curve is its first point again, no longer {20, 0, 20}.
    ExpectNear(shape.PointAt(1.0f), {0, 0, 0}, 1e-3f);

    Object& copy = Instantiate(road);
    SplineShape& copied = *copy.GetComponent<SplineShape>();
    EXPECT_TRUE(copied.Closed());
    // Equal lengths show that the copy has a working curve as well as the closed flag.
    EXPECT_NEAR(copied.Length(), shape.Length(), 1e-4f);
}

}  // namespace
}  // namespace engine
