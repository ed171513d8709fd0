// engine::ui::TextLabel: a line (or lines, split at '\n') of text in its rectangle, in a font
// from content/fonts, at a size in canvas units, aligned inside the rectangle.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAlignment {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

class TextLabel final : public Graphic {
    VELKAR_REFLECTED(TextLabel);
    VELKAR_REFLECTED_BASE(Graphic);

public:
    TextLabel() { raycastTarget_ = false; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // The font in use: the one set, else the default font.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // The size the text wants at its font size, in canvas units.
    Vec2 PreferredSize() const;

private:
    std::string text_;
    float fontSize_ = 48.0f;
    TextAlignment alignment_ = TextAlignment::Center;
    std::shared_ptr<Font> font_;
};

}  // namespace engine::ui
