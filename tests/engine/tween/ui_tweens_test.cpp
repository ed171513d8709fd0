/*
 * Plays tweens on a UI element's position, fill, opacity and colour together, then destroys the
 * rect under a running slide to check that its tween ends with it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace {

TEST(UiTweens, UiElementsAnimateToTheirEndValuesAndDieWithTheirElement) {
    engine::Engine engine{{.fixedStep = 0.125}};
    engine::Object& object = engine::Object::Create("Element");
    auto& rect = object.AddComponent<engine::ui::Rect>();
    auto& image = object.AddComponent<engine::ui::Image>();
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    rect.SetAnchoredPosition({10, 20});
    image.SetFillAmount(0.0f);

    // The slide lasts twice as long as the other three, so after four frames of 0.125 s they have
    // ended while it is half way: 10 - 100 = -90. It moves x alone, so y keeps its 20.
    auto slide = engine::tween::AnchorPosX(rect, -190, 1.0f).SetEase(engine::Ease::Linear);
    engine::tween::FillAmount(image, 1.0f, 0.5f);
    engine::tween::Fade(group, 0.0f, 0.5f);
    engine::tween::ColorTo(image, engine::Color::Red(), 0.5f);
    for (int i = 0; i < 4; ++i)
        engine.RunFrame();
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 10 - 200 * 0.5f);  // linear: half way at half time
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 20);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_EQ(image.GetColor(), engine::Color::Red());

    // Destroys the component alone, not its object, so the slide has to follow the rect it writes
    // to. The frames after it cover the half second the slide had left.
    engine::Destroy(rect);
    for (int i = 0; i < 8; ++i)
        engine.RunFrame();  // the slide's target is gone: it stops quietly
    EXPECT_FALSE(slide.IsActive());
}

}  // namespace
