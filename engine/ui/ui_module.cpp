/*
 * Turns the canvases into laid-out rectangles, a back-to-front draw list and pointer calls on
 * controls. One recursive walk of the object trees does the placing: with no output list it only
 * lays out, otherwise it also collects draw items or hit areas, so drawing and hit-testing share
 * the same geometry. A press stores the object that heard it and the one that could be clicked,
 * and the release uses both before it clears them.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/shadow.h"
#include "engine/ui/size_fitter.h"
#include "engine/ui/vertical_layout.h"

namespace engine::ui {

namespace {

// Scales first and then turns about the pivot. The matrix is filled by columns: at 90 degrees with
// scale (2, 1) the columns are (0, 2) and (-1, 0), so local (1, 0) lands 2 units above the pivot.
Affine2 LocalPlacement(Vec2 pivotPosition, float degrees, Vec2 scale) {
    float radians = glm::radians(degrees);
    float c = std::cos(radians);
    float s = std::sin(radians);
    Affine2 placement;
    placement.linear = glm::mat2(c * scale.x, s * scale.x, -s * scale.y, c * scale.y);
    placement.offset = pivotPosition;
    return placement;
}

bool Contains(const Affine2& transform, Vec2 min, Vec2 max, Vec2 point) {
    if (transform.IsDegenerate()) return false;
    // The edges count as inside below, so without this test a rectangle of zero size could still
    // be hit at a point.
    if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f) return false;
    Vec2 local = transform.Inverse(point);
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

// The first object from `start` upwards with a live, enabled component of handler type H.
template <class H>
Object* FindHandlerObject(Object* start) {
    for (Object* at = start; at; at = at->Parent()) {
        for (int i = 0; i < at->ComponentCount(); ++i) {
            Component& component = at->ComponentAt(i);
            if (component.IsActiveAndEnabled() && ComponentCast<H>(&component)) return at;
        }
    }
    return nullptr;
}

template <class H, class F>
void CallHandlers(Object* object, F&& call) {
    if (!object) return;
    // References are gathered before any call, because a handler may add or destroy components;
    // each is looked up again just before its turn, and one that has died is skipped.
    std::vector<Ref<Component>> handlers;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
        if (component.IsActiveAndEnabled() && ComponentCast<H>(&component)) handlers.emplace_back(&component);
    }
    for (const Ref<Component>& handler : handlers) {
        if (Component* live = handler.Get()) call(*ComponentCast<H>(live));
    }
}

const bool kRegistered =
    RegisterModule(600, [](Engine& engine) { return std::make_unique<UiModule>(engine); });

}  // namespace

UiModule::UiModule(Engine&) {}

UiModule* UiModule::Find() {
    return Engine::CurrentModule<UiModule>();
}

void UiModule::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice keeps one entry and moves it to the end, which puts it in front among
    // canvases of equal sorting order.
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
}

void UiModule::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
}

struct UiModule::Walk {
    std::vector<UiDrawItem>* draw;
    std::vector<HitItem>* hits;
    const Canvas* canvas;
    Mat4 surfaceToWorld;
    bool screenSpace;

    void Visit(Object& object, const Affine2& parentTransform, Vec2 parentMin, Vec2 parentSize, float alpha,
               bool blocks, bool isRoot) {
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
        // A canvas below this one belongs to the tree it is in; it is drawn with it.
        Affine2 transform = parentTransform;
        Vec2 min = parentMin;
        Vec2 size = parentSize;
        // The canvas's own object takes the size and transform WalkAll chose, so a Rect on it is
        // not applied. An object without an enabled Rect keeps its parent's rectangle, and its
        // graphics cover that whole area.
        Rect* rect = isRoot ? nullptr : object.GetComponent<Rect>();
        if (rect && rect->Enabled()) {
            if (auto* fitter = object.GetComponent<SizeFitter>(); fitter && fitter->Enabled()) fitter->Fit();
            size = rect->SizeIn(parentSize);
            rect->SetLaidOut(size, parentSize);
            // The pivot picks the point between the anchors: for anchors 0 and 1, pivot 0.5 and a
            // parent from 0 to 200 wide, it lies at 100, and the anchored position is added to
            // that.
            Vec2 anchorPoint = rect->AnchorMin() + (rect->AnchorMax() - rect->AnchorMin()) * rect->Pivot();
            Vec2 pivotPosition = parentMin + parentSize * anchorPoint + rect->AnchoredPosition();
            Vec3 scale = object.LocalScale();
            float angle = QuatToEuler(object.LocalRotation()).z;
            transform = parentTransform.Then(LocalPlacement(pivotPosition, angle, {scale.x, scale.y}));
            // Local coordinates start at the pivot: size (100, 40) with pivot (0.5, 1) gives min
            // (-50, -40) and max (50, 0).
            min = -rect->Pivot() * size;
        }
        // Alpha multiplies down the tree: an inherited 0.5 and a group of 0.8 give 0.4, or 0.8 if
        // the group ignores its parents. Both values are this call's own copies, so siblings are
        // unaffected.
        for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (group->IgnoreParentGroups()) {
                alpha = 1.0f;
                blocks = true;
            }
            alpha *= group->Alpha();
            blocks = blocks && group->BlocksRaycasts();
        }
        // The children must be arranged before the loop below visits them, since each visit reads
        // the child's rectangle.
        if (auto* layout = object.GetComponent<VerticalLayout>(); layout && layout->Enabled())
            layout->Arrange(size);

        // The shadow is drawn first, then the outline's rim, then the graphic itself.
        const GraphicEffect* effects[] = {object.GetComponent<Shadow>(), object.GetComponent<Outline>()};
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            // The layout and hit-test walks only place things: describing them is for drawing.
            if (draw) {
                UiDrawItem item = Describe(*graphic, transform, min, min + size, alpha);
                for (const GraphicEffect* effect : effects) {
                    if (effect && effect->Enabled()) AddCopiesBehind(*effect, item, *draw);
                }
                draw->push_back(std::move(item));
            }
            // World canvases are left out, because the pointer position is in screen pixels.
            if (hits && screenSpace && blocks && graphic->RaycastTarget()) {
                hits->push_back({transform, min, min + size, Ref<Object>(&object)});
            }
        }
        // Children come after their parent's graphics and later siblings after earlier ones, so
        // they end up in front in both lists.
        for (int i = 0; i < object.ChildCount(); ++i) {
            Visit(object.Child(i), transform, min, size, alpha, blocks, false);
        }
    }

    float scaleFactor = 1.0f;  // surface units per canvas unit

    // The effect's copies of `item`, in its colour, drawn before it.
    void AddCopiesBehind(const GraphicEffect& effect, const UiDrawItem& item,
                         std::vector<UiDrawItem>& draw) const {
        Color tint = effect.EffectColor();
        // The item's alpha already holds the group alphas, so a copy fades with its graphic: 0.5
        // times 0.4 gives 0.2.
        tint.a *= item.color.a;
        for (const Vec2& direction : effect.Directions()) {
            UiDrawItem copy = item;
            copy.shadow = true;
            // The distance is in canvas units; a screen canvas's surface is in pixels.
            copy.transform.offset += direction * effect.EffectDistance() * scaleFactor;
            copy.color = tint;
            draw.push_back(std::move(copy));
        }
    }

    UiDrawItem Describe(const Graphic& graphic, const Affine2& transform, Vec2 min, Vec2 max,
                        float alpha) const {
        UiDrawItem item;
        item.transform = transform;
        item.min = min;
        item.max = max;
        item.color = graphic.GetColor();
        item.color.a *= alpha;
        item.worldSpace = !screenSpace;
        item.surfaceToWorld = surfaceToWorld;
        item.sortingOrder = canvas->sortingOrder;
        item.object = Ref<Object>(&graphic.GetObject());
        if (const auto* image = ComponentCast<Image>(&graphic)) {
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = image->GetSprite();
            item.imageType = image->GetImageType();
            item.fillMethod = image->Method();
            item.fillOrigin = image->FillOrigin();
            item.fillAmount = image->FillAmount();
        } else if (const auto* label = ComponentCast<TextLabel>(&graphic)) {
            item.kind = UiDrawItem::Kind::Text;
            item.text = label->Text();
            item.fontSize = label->FontSize();
            item.alignment = label->Alignment();
            item.font = label->GetFont();
        }
        return item;
    }
};

void UiModule::WalkAll(std::vector<UiDrawItem>* draw, std::vector<HitItem>* hits) {
    // Dead references go first, so Get() below does not return null.
    std::erase_if(canvases_, [](const Ref<Canvas>& ref) { return !ref; });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.Get();
        if (!canvas->IsActiveAndEnabled()) continue;
        // Only the outermost canvas of a tree walks it.
        bool nested = false;
        for (Object* at = canvas->GetObject().Parent(); at && !nested; at = at->Parent()) {
            if (auto* outer = at->GetComponent<Canvas>(); outer && outer->IsActiveAndEnabled()) nested = true;
        }
        if (!nested) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    for (Canvas* canvas : roots) {
        Walk walk{draw, hits, canvas, Mat4(1.0f), canvas->IsScreenSpace()};
        Vec2 size = canvas->CanvasSize(screen);
        Affine2 root;
        Vec2 min(0.0f);
        if (canvas->IsScreenSpace()) {
            walk.scaleFactor = canvas->ScaleFactor(screen);
            root.linear = glm::mat2(walk.scaleFactor);
        } else {
            // A world canvas is centred on its object: a size of (800, 600) starts at (-400,
            // -300). With 100 canvas units per world unit the scale is 0.01; zero or less falls
            // back to 1.
            min = -size * 0.5f;
            float toWorld = canvas->unitsPerWorldUnit > 0.0f ? 1.0f / canvas->unitsPerWorldUnit : 1.0f;
            walk.surfaceToWorld =
                canvas->GetObject().LocalToWorld() * glm::scale(Mat4(1.0f), Vec3(toWorld, toWorld, 1.0f));
        }
        walk.Visit(canvas->GetObject(), root, min, size, 1.0f, true, true);
    }
}

std::vector<UiDrawItem> UiModule::BuildDrawList() {
    std::vector<UiDrawItem> draw;
    WalkAll(&draw, nullptr);
    return draw;
}

Object* UiModule::HitTest(Vec2 screenPosition) {
    std::vector<HitItem> hits;
    WalkAll(nullptr, &hits);
    // The walk adds hits back to front, so the first match from the end is the topmost.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (Contains(it->transform, it->min, it->max, screenPosition)) return it->object.Get();
    }
    return nullptr;
}

bool UiModule::ScreenCorners(const Object& object, Vec2 corners[4]) {
    std::vector<UiDrawItem> draw;
    WalkAll(&draw, nullptr);
    for (const UiDrawItem& item : draw) {
        // Shadow copies are skipped because they are moved off the graphic. An object without an
        // enabled graphic has no item here, so the answer is false.
        if (item.object.Get() != &object || item.worldSpace || item.shadow) continue;
        corners[0] = item.transform.Apply(item.min);
        corners[1] = item.transform.Apply({item.max.x, item.min.y});
        corners[2] = item.transform.Apply(item.max);
        corners[3] = item.transform.Apply({item.min.x, item.max.y});
        return true;
    }
    return false;
}

void UiModule::BeginFrame() {
    // The press is handled first, so a press and release reported in the same frame can still make
    // a click.
    if (Pointer::Pressed()) PointerPressed(Pointer::Position());
    if (Pointer::Released()) PointerReleased(Pointer::Position());
}

void UiModule::Render() {
    // The layout pass: sizes and positions settle before anything is drawn.
    WalkAll(nullptr, nullptr);
}

void UiModule::PointerPressed(Vec2 position) {
    pressPosition_ = position;
    Object* hit = HitTest(position);
    overUi_ = hit != nullptr;
    PointerEventData data{position, position};
    Object* down = FindHandlerObject<PointerDownHandler>(hit);
    downHandler_ = Ref<Object>(down);
    CallHandlers<PointerDownHandler>(down, [&](PointerDownHandler& handler) { handler.OnPointerDown(data); });
    pressed_ = Ref<Object>(FindHandlerObject<PointerClickHandler>(hit));
    pressTaken_ = down || pressed_;
}

void UiModule::PointerReleased(Vec2 position) {
    PointerEventData data{position, pressPosition_};
    // The object that heard the press, or the nearest one above it with an up handler, is told
    // even if the pointer has since left it. If no object heard the press, nothing is called.
    CallHandlers<PointerUpHandler>(FindHandlerObject<PointerUpHandler>(downHandler_.Get()),
                                   [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
    Object* hit = HitTest(position);
    Object* clicked = FindHandlerObject<PointerClickHandler>(hit);
    // A click needs press and release to resolve to the same object, so dragging off a button
    // cancels it, while moving between two children of the button does not.
    if (clicked && clicked == pressed_.Get()) {
        CallHandlers<PointerClickHandler>(
            clicked, [&](PointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    pressed_.Reset();
    downHandler_.Reset();
    overUi_ = false;
}

}  // namespace engine::ui
