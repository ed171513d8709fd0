// What a UI component implements to hear the pointer. The UI finds the topmost graphic under
// the pointer and calls the first handler on its object or above it. A click is a press and
// a release over the same handler.
#pragma once

#include "engine/core/math.h"

namespace engine::ui {

struct PointerEventData {
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 pressPosition{0.0f};  // where the press began
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine::ui
