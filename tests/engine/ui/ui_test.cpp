// The UI layer headless: layout, hit-testing by what is drawn, controls and scene-wired
// event lists.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/log.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input_module.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/press_tint.h"
#include "engine/ui/shadow.h"
#include "engine/ui/size_fitter.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/vertical_layout.h"
#include "support/temp_content.h"

namespace ui_test {

// Counts the operations content binds to.
class Listener : public engine::Component {
    VELKAR_REFLECTED(Listener);

public:
    int pings = 0;
    // Kept as a list, so a test can check the order of the values as well as their number.
    std::vector<bool> states;
    void Ping() { ++pings; }
    void Switched(bool on) { states.push_back(on); }
};

}  // namespace ui_test

// These strings are the names scene files bind to. 'Missing', which a test below wires on purpose,
// is not among them.
VELKAR_REFLECT(ui_test::Listener) {
    type.Operation("Ping", &Listener::Ping).Operation("Switched", &Listener::Switched);
}

namespace {

using engine::Vec2;
using namespace engine::ui;

// Each test gets a fresh engine with one canvas. Members are destroyed in reverse order, so the
// engine goes before the temporary content folder it was pointed at. The two raw pointers own
// nothing and are valid only while the engine lives.
class UiLayer : public ::testing::Test {
protected:
    velkar_test::TempContent content;
    std::unique_ptr<engine::Engine> engine;
    UiModule* ui = nullptr;
    engine::Object* canvas = nullptr;

    void SetUp() override {
        // The engine is pointed at the temporary folder, so the font that labels need is copied
        // there before the engine starts.
        content.Write("fonts/DejaVuSans-Bold.ttf", ReadFont());
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
        ui = UiModule::Find();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null module.
        ASSERT_NE(ui, nullptr);
        canvas = &engine::Object::Create("Canvas");
        auto& c = canvas->AddComponent<Canvas>();
        // The tests give pointer positions and expected corners in these same units, with the
        // origin at the bottom left.
        c.referenceResolution = {1080, 2340};
    }

    static std::string ReadFont() {
        std::ifstream in(std::string(VELKAR_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf",
                         std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A square image of `size` canvas units centred at `center` (from the bottom-left).
    engine::Object& Square(const std::string& name, Vec2 center, float size,
                           engine::Object* parent = nullptr) {
        // Without a parent the square goes directly under the canvas. Later siblings are drawn
        // over earlier ones, so the order of calls decides what is on top.
        engine::Object& object = engine::Object::Create(name, parent ? *parent : *canvas);
        auto& rect = object.AddComponent<Rect>();
        // With both anchors at one point, the size delta is the whole size and not a margin. A
        // square of 200 at {500, 500} covers 400 to 600 on both axes.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(center);
        rect.SetSizeDelta({size, size});
        object.AddComponent<Image>();
        return object;
    }

    // Drives the module directly, without running a frame, so handlers have been called by the
    // time this returns.
    void Click(Vec2 at) {
        ui->PointerPressed(at);
        ui->PointerReleased(at);
    }
};

TEST_F(UiLayer, TheTopmostControlUnderThePointerGetsTheClick) {
    // Below covers 400 to 600 and Above 450 to 650, so 560 lies in both and 420 in Below alone.
    engine::Object& below = Square("Below", {500, 500}, 200);
    auto& belowButton = below.AddComponent<Button>();
    engine::Object& above = Square("Above", {550, 550}, 200);  // drawn later: on top
    auto& aboveButton = above.AddComponent<Button>();
    int belowClicks = 0;
    int aboveClicks = 0;
    belowButton.OnClick.Subscribe(&belowClicks, [&] { ++belowClicks; });
    aboveButton.OnClick.Subscribe(&aboveClicks, [&] { ++aboveClicks; });

    Click({560, 560});  // where both overlap
    Click({420, 420});  // only the lower one
    Click({900, 900});  // nothing
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 1);

    // A group that lets the pointer through uncovers what lies beneath.
    above.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    // The same point that Above took before now reaches Below, raising its count from 1 to 2.
    Click({560, 560});
    EXPECT_EQ(belowClicks, 2);

    // A group that is not interactable still covers, but its button stays silent.
    auto& group = below.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Click({420, 420});
    EXPECT_EQ(belowClicks, 2);

    // Squashed to zero height: nothing of it can be hit.
    group.SetInteractable(true);
    below.SetLocalScale({1, 0, 1});
    Click({420, 420});
    EXPECT_EQ(belowClicks, 2);
}

TEST_F(UiLayer, ThePrimaryPointerOfTheFrameReachesTheControls) {
    // The button covers 440 to 640 across and 200 to 400 up, so the moved pointer at {560, 320} is
    // still on it.
    auto& button = Square("Button", {540, 300}, 200).AddComponent<Button>();
    std::vector<std::int64_t> clickFrames;
    button.OnClick.Subscribe(&clickFrames, [&] { clickFrames.push_back(engine::Time::FrameCount()); });
    auto script = std::make_unique<engine::ScriptedPointerSource>();
    // The first number is the frame in which the event happens. The click must be told in frame 4,
    // that of the release, not in frame 2.
    script->Press(2, {540, 300});
    script->Move(3, {560, 320});
    script->Release(4, {560, 320});
    script->Press(6, {540, 300});
    script->Release(7, {100, 2000});  // dragged off the button: no click
    // The module takes ownership of the script, so the test cannot use it after this.
    engine::InputModule::Find()->SetSource(std::move(script));
    // Eight frames are enough to reach the last scripted event, in frame 7. Fewer would leave the
    // dragged release untested.
    for (int i = 0; i < 8; ++i)
        engine->RunFrame();
    EXPECT_EQ(clickFrames, (std::vector<std::int64_t>{4}));
}

TEST_F(UiLayer, AClickNeedsThePressAndTheReleaseOnTheSameControl) {
    auto& a = Square("A", {200, 200}, 100).AddComponent<Button>();
    auto& b = Square("B", {600, 200}, 100).AddComponent<Button>();
    // Both buttons add to one counter, so a click wrongly given to either of them would show.
    int clicks = 0;
    a.OnClick.Subscribe(&clicks, [&] { ++clicks; });
    b.OnClick.Subscribe(&clicks, [&] { ++clicks; });
    ui->PointerPressed({200, 200});
    ui->PointerReleased({600, 200});
    EXPECT_EQ(clicks, 0);
    // Press and release are at different points, but both lie inside B, which covers 550 to 650
    // across and 150 to 250 up. Small movement on one control is still a click.
    ui->PointerPressed({600, 210});
    ui->PointerReleased({610, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayer, AnchorsPivotAndParentRectanglesPlaceWhatIsDrawn) {
    engine::Object& panel = engine::Object::Create("Panel", *canvas);
    auto& panelRect = panel.AddComponent<Rect>();
    panelRect.SetAnchorMin({0, 0});
    panelRect.SetAnchorMax({1, 1});  // stretched over the whole canvas, inset by 40
    // With stretched anchors the size delta is added to the parent's size: 1080 - 80 = 1000 wide
    // and 2340 - 80 = 2260 high, which leaves 40 on each side.
    panelRect.SetSizeDelta({-80, -80});
    engine::Object& corner = engine::Object::Create("Corner", panel);
    auto& cornerRect = corner.AddComponent<Rect>();
    cornerRect.SetAnchorMin({1, 1});
    cornerRect.SetAnchorMax({1, 1});
    // The pivot is the point of the rectangle that sits on the anchor, so here its own top-right
    // corner meets that of the panel, at {1040, 2300}.
    cornerRect.SetPivot({1, 1});
    cornerRect.SetSizeDelta({100, 50});
    corner.AddComponent<Image>();

    Vec2 corners[4];
    ASSERT_TRUE(ui->ScreenCorners(corner, corners));
    EXPECT_EQ(corners[2], Vec2(1080 - 40, 2340 - 40));  // top-right of the inset panel
    // Index 0 is the bottom-left corner: {940, 2250}, one width and one height in from the top
    // right.
    EXPECT_EQ(corners[0], Vec2(1080 - 40 - 100, 2340 - 40 - 50));
    // The point {1020, 2280} is inside both rectangles, but the panel has no graphic, so the
    // corner's image is what gets hit.
    EXPECT_EQ(ui->HitTest({1080 - 60, 2340 - 60}), &corner);
}

TEST_F(UiLayer, GroupsMultiplyAlphaAndShadowsDrawBehind) {
    engine::Object& outer = engine::Object::Create("Outer", *canvas);
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    engine::Object& shown = Square("Shown", {300, 300}, 100, &outer);
    shown.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    shown.AddComponent<Shadow>().SetEffectDistance({5, -5});
    // The list is in drawing order, so the shadow comes first and the image covers it.
    std::vector<UiDrawItem> draw = ui->BuildDrawList();
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_TRUE(draw[0].shadow);
    // The alphas of nested groups multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(draw[1].color.a, 0.25f);
    EXPECT_EQ(draw[0].transform.offset - draw[1].transform.offset, Vec2(5, -5));
}

TEST_F(UiLayer, OutlinesRimAGraphicInEveryDirectionBehindIt) {
    engine::Object& shown = Square("Shown", {300, 300}, 100);
    shown.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& outline = shown.AddComponent<Outline>();
    outline.SetEffectDistance({3, 3});
    std::vector<UiDrawItem> draw = ui->BuildDrawList();
    // Eight shifted copies and the graphic itself.
    ASSERT_EQ(draw.size(), 9u);
    const Vec2 centre = draw.back().transform.offset;
    EXPECT_FALSE(draw.back().shadow) << "the graphic itself comes last, over its rim";
    Vec2 sum(0.0f);
    for (std::size_t i = 0; i + 1 < draw.size(); ++i) {
        EXPECT_TRUE(draw[i].shadow);
        // The rim fades with the group too: its own alpha is halved.
        EXPECT_FLOAT_EQ(draw[i].color.a, outline.EffectColor().a * 0.5f);
        const Vec2 shift = draw[i].transform.offset - centre;
        // No copy may sit on the graphic, where it would be hidden.
        EXPECT_GT(glm::length(shift), 0.5f);
        // Copies on opposite sides cancel out, so an evenly spread rim sums to about zero, while a
        // missing or doubled side would leave a remainder.
        sum += shift;
    }
    EXPECT_LT(glm::length(sum), 1e-3f) << "the rim is even all round";
}

TEST_F(UiLayer, APressedControlLooksPressedUntilReleasedOrSwitchedOff) {
    engine::Object& button = Square("Button", {500, 500}, 200);
    // Three different channels, so a tint that mixed them up or replaced the colour would be seen.
    button.GetComponent<Image>()->SetColor({1.0f, 0.5f, 0.2f, 1.0f});
    auto& control = button.AddComponent<Button>();
    auto& tint = button.AddComponent<PressTint>();
    int clicks = 0;
    // Starts at zero, a scale the button never has, so the check below cannot pass unless the
    // handler ran.
    engine::Vec3 scaleAtClick{0.0f};
    // Records the scale at the moment of the click, because looking after the release could not
    // tell whether the size was restored before or after the handlers ran.
    control.OnClick.Subscribe(&clicks, [&] {
        ++clicks;
        scaleAtClick = button.LocalScale();
    });
    // Taken before the first press, as the value each later check must return to.
    const engine::Color rest = button.GetComponent<Image>()->GetColor();

    ui->PointerPressed({500, 500});
    EXPECT_TRUE(tint.Pressed());
    EXPECT_EQ(button.GetComponent<Image>()->GetColor(), rest * tint.pressedColor);
    EXPECT_FLOAT_EQ(button.LocalScale().x, tint.pressedScale);
    ui->PointerReleased({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scaleAtClick, engine::Vec3(1.0f)) << "back to size before the click is told";
    EXPECT_EQ(button.GetComponent<Image>()->GetColor(), rest);

    ui->PointerPressed({500, 500});
    // Switching the object off in mid-press must restore colour and scale by itself, since the
    // release may come while it is inactive.
    button.SetActive(false);  // a page closing under the finger
    EXPECT_FALSE(tint.Pressed());
    EXPECT_EQ(button.GetComponent<Image>()->GetColor(), rest);
    EXPECT_EQ(button.LocalScale(), engine::Vec3(1.0f));
    button.SetActive(true);
    // Ends the press begun above, so the next part starts with nothing held.
    ui->PointerReleased({500, 500});

    control.SetInteractable(false);
    ui->PointerPressed({500, 500});
    EXPECT_FALSE(tint.Pressed()) << "a disabled control does not react";
    ui->PointerReleased({500, 500});
}

TEST_F(UiLayer, VerticalLayoutsStackChildrenAndFittersFollowTheirText) {
    engine::Object& list = engine::Object::Create("List", *canvas);
    auto& listRect = list.AddComponent<Rect>();
    // The height starts at 0 and is left for the fitter to fill in; the width of 400 is what the
    // children are stretched to.
    listRect.SetSizeDelta({400, 0});
    list.AddComponent<SizeFitter>();  // vertical: preferred size
    engine::ReadContext context{.file = "test"};
    // Sets the layout's fields by their content names through the reflected reader, so the names
    // are tested along with the layout. The pointer is cast to the Component base before it is
    // passed.
    engine::ReadFields(
        *engine::TypeOf<VerticalLayout>(),
        static_cast<engine::Component*>(&list.AddComponent<VerticalLayout>()),
        nlohmann::json::parse(R"({"spacing": 10, "padding": [0, 0, 20, 20], "controlChildWidth": true})"),
        context);
    for (int i = 0; i < 3; ++i) {
        engine::Object& entry = engine::Object::Create("Entry", list);
        entry.AddComponent<Rect>().SetSizeDelta({50, 100});
    }
    // Building the draw list also brings layout up to date, so sizes and positions must be read
    // after it.
    ui->BuildDrawList();
    // Padding above, three entries, two gaps and padding below: 20 + 300 + 20 + 20 = 360.
    EXPECT_FLOAT_EQ(listRect.Size().y, 20 + 100 * 3 + 10 * 2 + 20);
    Rect* last = list.Child(2).GetComponent<Rect>();
    // The third entry starts below the top padding and two steps of 100 + 10, so at 240. It is
    // negative because y grows upwards.
    EXPECT_EQ(last->AnchoredPosition(), Vec2(0, -(20 + 2 * 110)));
    // The entry asked for a width of 50; controlChildWidth replaces it with that of the list.
    EXPECT_FLOAT_EQ(last->Size().x, 400);

    engine::Object& label = engine::Object::Create("Label", *canvas);
    label.AddComponent<Rect>();
    label.AddComponent<SizeFitter>();
    auto& text = label.AddComponent<TextLabel>();
    text.SetText("x1.5");
    ui->BuildDrawList();
    // One line of text is as high as the font's line at size 48, the size the label has when none
    // is set.
    EXPECT_NEAR(label.GetComponent<Rect>()->Size().y, text.GetFont()->LineHeight(48), 1e-3);
    EXPECT_GT(text.PreferredSize().x, 50.0f);
}

TEST_F(UiLayer, SceneWiredEventListsCallOperationsByName) {
    // Target 7 is the id of Manager, which stands later in the file, so links must be resolved
    // after the objects are read. The button's entries name no component and the toggle's names
    // Listener, which covers both forms.
    content.Write("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 2340]}], "children": [
        {"name": "Restart", "components": [
          {"type": "Rect", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [100, 100]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": 7, "operation": "Ping"}, {"target": 7, "operation": "Missing"}]}]},
        {"name": "Sound", "components": [
          {"type": "Rect", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [400, 100], "sizeDelta": [100, 100]},
          {"type": "Image"},
          {"type": "Toggle", "isOn": true, "onValueChanged": [{"target": 7, "component": "Listener", "operation": "Switched"}]}]}
      ]},
      {"name": "Manager", "id": 7, "components": [{"type": "Listener"}]}
    ]})");
    engine->LoadScene("Menu");
    auto* listener = engine::FindFirstActive<ui_test::Listener>();
    ASSERT_NE(listener, nullptr);
    engine::LogCapture log;
    Click({100, 100});
    // The entry with the unknown operation is reported in the log and does not keep the good one
    // beside it from being called.
    EXPECT_EQ(listener->pings, 1);
    EXPECT_TRUE(log.Contains("has no operation 'Missing'"));
    // The toggle starts on, so the first click passes false and the second true.
    Click({400, 100});
    Click({400, 100});
    EXPECT_EQ(listener->states, (std::vector<bool>{false, true}));
}

}  // namespace
