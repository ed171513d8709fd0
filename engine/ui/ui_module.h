// The UI of the running game: lays out every canvas, hit-tests the primary pointer against
// what is drawn (topmost first, respecting canvas groups) and tells the controls, and hands
// the renderer one ordered draw list. Works headless exactly as in a window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

class Canvas;

// One thing to draw: an image or a text (or the shadow of one) over a rectangle.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    // Maps the item's local rectangle to its surface: screen pixels (origin bottom-left) for a
    // screen canvas, canvas units in the canvas object's plane for a world canvas.
    Affine2 transform;
    Vec2 min{0.0f};  // local rectangle
    Vec2 max{0.0f};
    Color color;  // with every canvas group's alpha applied
    bool shadow = false;
    bool worldSpace = false;
    Mat4 surfaceToWorld{1.0f};  // world canvases: canvas units -> world
    int sortingOrder = 0;
    // Image
    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    // Text
    std::string text;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
    std::shared_ptr<Font> font;
    Ref<Object> object;  // what it draws
};

class UiModule final : public EngineModule {
public:
    explicit UiModule(Engine& engine);
    static UiModule* Find();

    void BeginFrame() override;
    void Render() override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Lays out every canvas now and returns what to draw, back to front.
    std::vector<UiDrawItem> BuildDrawList();
    // The object of the topmost graphic that catches the pointer at a screen position.
    Object* HitTest(Vec2 screenPosition);
    bool IsPointerOverUi() const { return overUi_; }
    // Whether the last press landed on a control (something that answers a press or a click,
    // such as a button or a toggle), which then has it to itself.
    bool PressTakenByControl() const { return pressTaken_; }
    // The screen quad of an object's rectangle after the last layout (bottom-left, bottom-right,
    // top-right, top-left); false when it is on no screen canvas.
    bool ScreenCorners(const Object& object, Vec2 corners[4]);

    // The pointer as the UI sees it (the input facility calls these through PollInput; tests
    // may call them directly).
    void PointerPressed(Vec2 position);
    void PointerReleased(Vec2 position);

private:
    struct HitItem {
        Affine2 transform;
        Vec2 min;
        Vec2 max;
        Ref<Object> object;
    };
    struct Walk;
    void WalkAll(std::vector<UiDrawItem>* draw, std::vector<HitItem>* hits);

    std::vector<Ref<Canvas>> canvases_;
    Ref<Object> pressed_;      // the click handler's object under the press
    Ref<Object> downHandler_;  // the object that heard the press
    Vec2 pressPosition_{0.0f};
    bool overUi_ = false;
    bool pressTaken_ = false;
};

}  // namespace engine::ui
