/*
 * Measures a label's text and registers its saved fields. Measuring goes through the same font
 * lookup as the UI walk's draw items, so a label with no font of its own is measured and drawn in
 * the default one.
 */
#include "engine/ui/text_label.h"

namespace engine::ui {

std::shared_ptr<Font> TextLabel::GetFont() const {
    // The fallback is looked up on each call and font_ stays null, so the label still counts as
    // having no font set.
    return font_ ? font_ : Font::Default();
}

Vec2 TextLabel::PreferredSize() const {
    return GetFont()->Measure(text_, fontSize_);
}

}  // namespace engine::ui

VELKAR_ENUM(engine::ui::TextAlignment, {{"TopLeft", engine::ui::TextAlignment::TopLeft},
                                        {"Top", engine::ui::TextAlignment::Top},
                                        {"TopRight", engine::ui::TextAlignment::TopRight},
                                        {"Left", engine::ui::TextAlignment::Left},
                                        {"Center", engine::ui::TextAlignment::Center},
                                        {"Right", engine::ui::TextAlignment::Right},
                                        {"BottomLeft", engine::ui::TextAlignment::BottomLeft},
                                        {"Bottom", engine::ui::TextAlignment::Bottom},
                                        {"BottomRight", engine::ui::TextAlignment::BottomRight}});

VELKAR_REFLECT(engine::ui::TextLabel) {
    type.Field<&TextLabel::text_>()
        .Field<&TextLabel::fontSize_>()
        .Field<&TextLabel::alignment_>()
        .Field<&TextLabel::font_>();
}
