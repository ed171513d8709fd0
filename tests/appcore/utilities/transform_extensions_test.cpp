/*
 * Checks the hierarchy and position helpers on a chain of objects, A above B above C, that the
 * fixture builds anew for each test. Some tests hang a further child D on A to see the order among
 * siblings.
 */
#include "appcore/utilities/transform_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace AppCore {
namespace {

class Marker : public engine::Component {};

class TransformExtensionsTest : public ::testing::Test {
protected:
    engine::Engine engine_{{.fixedStep = 1.0 / 60}};
    // The engine above must exist first, and each object needs its parent, so the order of these
    // members matters.
    engine::Object& a_ = engine::Object::Create("A");
    engine::Object& b_ = engine::Object::Create("B", a_);
    engine::Object& c_ = engine::Object::Create("C", b_);
};

TEST_F(TransformExtensionsTest, ComponentsBelowComeChildAfterItsDescendants) {
    Marker& onA = a_.AddComponent<Marker>();
    Marker& onB = b_.AddComponent<Marker>();
    Marker& onC = c_.AddComponent<Marker>();
    engine::Object& d = engine::Object::Create("D", a_);
    Marker& onD = d.AddComponent<Marker>();
    engine::Object::Create("Bare", a_);
    d.SetActive(false);

    // A's children are walked in order, each after its own descendants: C, B, then D, and A itself
    // last. The inactive D is found and Bare adds nothing.
    EXPECT_EQ(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(a_, true),
              (std::vector<Marker*>{&onA, &onC, &onB, &onD}));
    // With false the starting object is left out, so a leaf such as C yields an empty list.
    EXPECT_EQ(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(a_, false),
              (std::vector<Marker*>{&onC, &onB, &onD}));
    EXPECT_TRUE(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(c_, false).empty());
}

TEST_F(TransformExtensionsTest, RootAndChildren) {
    engine::Object& d = engine::Object::Create("D", a_);
    EXPECT_EQ(&TransformExtensions::GetRoot(c_), &a_);
    EXPECT_EQ(&TransformExtensions::GetRoot(a_), &a_);
    EXPECT_EQ(TransformExtensions::GetChildren(a_), (std::vector<engine::Object*>{&b_, &d}));
}

TEST_F(TransformExtensionsTest, AxisChangesWorkInWorldSpace) {
    a_.SetLocalPosition({10.0f, 20.0f, 30.0f});
    a_.SetLocalScale(engine::Vec3(2.0f));
    TransformExtensions::SetX(c_, 1.0f);
    TransformExtensions::MoveZ(c_, -5.0f);
    // C starts at the world position of A, (10, 20, 30). The scale of 2 exposes local arithmetic:
    // moving z by -5 locally would end at 20 instead of 25.
    EXPECT_EQ(c_.Position(), engine::Vec3(1.0f, 20.0f, 25.0f));
    TransformExtensions::SetXY(c_, {3.0f, 4.0f});
    TransformExtensions::MoveXY(c_, {1.0f, 1.0f});
    EXPECT_EQ(c_.Position(), engine::Vec3(4.0f, 5.0f, 25.0f));
    TransformExtensions::SetY(c_, 21.0f);
    TransformExtensions::MoveX(c_, 0.5f);
    TransformExtensions::MoveY(c_, -1.0f);
    TransformExtensions::SetZ(c_, 0.0f);
    // From (4, 5, 25): y is set to 21 and moved by -1, x moves by 0.5, and z is set to 0.
    EXPECT_EQ(c_.Position(), engine::Vec3(4.5f, 20.0f, 0.0f));
}

}  // namespace
}  // namespace AppCore
