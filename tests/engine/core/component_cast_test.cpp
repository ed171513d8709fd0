#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"

namespace {

// A lookup by type gives what dynamic_cast gives, the first time a component type is met and
// every time after, for the class itself, a base, an interface that sits at an offset in it
// (a button is a selectable and a click handler), an unrelated type, and a component type
// that is not registered.
TEST(ComponentCastTest, GivesWhatDynamicCastGivesForEveryKindOfTarget) {
    struct Unregistered final : engine::Component {};
    engine::Object object("Cast test");
    engine::Component& button = object.AddComponent<engine::ui::Button>();
    engine::Component& image = object.AddComponent<engine::ui::Image>();
    engine::Component& plain = object.AddComponent<Unregistered>();
    for (int round = 0; round < 2; ++round) {
        for (engine::Component* component : {&button, &image, &plain}) {
            EXPECT_EQ(engine::ComponentCast<engine::ui::Button>(component),
                      dynamic_cast<engine::ui::Button*>(component));
            EXPECT_EQ(engine::ComponentCast<engine::ui::Selectable>(component),
                      dynamic_cast<engine::ui::Selectable*>(component));
            EXPECT_EQ(engine::ComponentCast<engine::ui::PointerClickHandler>(component),
                      dynamic_cast<engine::ui::PointerClickHandler*>(component));
            EXPECT_EQ(engine::ComponentCast<const engine::ui::Image>(component),
                      dynamic_cast<const engine::ui::Image*>(component));
            EXPECT_EQ(engine::ComponentCast<Unregistered>(component), dynamic_cast<Unregistered*>(component));
        }
    }
    EXPECT_NE(object.GetComponent<engine::ui::PointerClickHandler>(), nullptr);
    EXPECT_EQ(static_cast<void*>(object.GetComponent<engine::ui::PointerClickHandler>()),
              static_cast<void*>(dynamic_cast<engine::ui::PointerClickHandler*>(&button)));
}

}  // namespace
