// engine::WorldText: a text label standing in the world (the level numbers over characters,
// the multipliers on the bonus blocks). It faces along its object's -Z, toward a camera
// that looks along +Z, so it reads correctly from the camera's usual side; lines split at
// '\n'. It is set in the UI's default font.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class WorldText final : public Component {
    VELKAR_REFLECTED(WorldText);

public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const engine::Color& GetColor() const { return color_; }
    void SetColor(const engine::Color& color) { color_ = color; }
    // Height of one line, metres.
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size > 0.0f ? size : characterSize_; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

private:
    std::string text_;
    engine::Color color_ = engine::Color::White();
    float characterSize_ = 1.0f;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
