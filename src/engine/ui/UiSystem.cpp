/*
 * Flattens the canvases that are drawn into one list of elements, then uses that list both to
 * paint the UI and to decide what a pointer touches. The walk goes parent before child, so list
 * order is paint order, and hit tests read it backwards to find what is on top. Pointer events go
 * from the hit element up to the nearest control, and two maps keyed by pointer id carry a gesture
 * from down to up. The screen size given to buildDrawList() stays in use for later layouts,
 * including those made for pointer events.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

namespace snap {

namespace {

// Starts at the parent, so a canvas never counts as being under itself. A canvas above counts even
// when it is disabled.
bool underAnotherCanvas(const Canvas& c) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}

// What a component is to the layout, worked out once per class: a frame asks it of every
// component of every element.
enum UiRole : uint8_t {
    // Single bits, so one class can hold several roles and draw() can test for image, text or
    // model with one mask.
    kRect = 1,
    kModel = 2,
    kButton = 4,
    kGroup = 8,
    kImage = 16,
    kText = 32,
};

// The answer is kept per class, so the function given to perClass may depend only on the object's
// type, never on its current state.
uint8_t rolesOf(const Component& c) {
    return perClass(c, [](const Component& x) {
        uint8_t roles = 0;
        if (dynamic_cast<const RectTransform*>(&x)) roles |= kRect;
        if (dynamic_cast<const UiModel*>(&x)) roles |= kModel;
        if (dynamic_cast<const Button*>(&x)) roles |= kButton;
        if (dynamic_cast<const CanvasGroup*>(&x)) roles |= kGroup;
        if (dynamic_cast<const UiImage*>(&x)) roles |= kImage;
        if (dynamic_cast<const UiText*>(&x)) roles |= kText;
        return roles;
    });
}

// The first live component of each role on the object, as getComponent would find them.
struct LayoutParts {
    RectTransform* rect = nullptr;
    UiModel* model = nullptr;
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
};

// A role bit is set only where the dynamic_cast succeeded, which is what makes the static_casts
// here valid. Disabled components are still returned, so a caller that cares must check enabled()
// itself, as visit() does for groups.
LayoutParts partsOf(const GameObject& o) {
    LayoutParts p;
    for (const auto& c : o.components()) {
        if (c->isDestroying()) continue;
        const uint8_t roles = rolesOf(*c);
        if ((roles & kRect) && !p.rect) p.rect = static_cast<RectTransform*>(c.get());
        if ((roles & kModel) && !p.model) p.model = static_cast<UiModel*>(c.get());
        if ((roles & kButton) && !p.button) p.button = static_cast<Button*>(c.get());
        if ((roles & kGroup) && !p.group) p.group = static_cast<CanvasGroup*>(c.get());
    }
    return p;
}

// An object without an enabled image or text is never hit itself. A button on such an object is
// reached through its children, because controlFor() climbs from whatever was hit.
bool catchesTaps(const GameObject& o) {
    for (auto* img : o.getComponents<UiImage>())
        if (img->enabled() && img->raycastTarget) return true;
    for (auto* txt : o.getComponents<UiText>())
        if (txt->enabled() && txt->raycastTarget) return true;
    return false;
}

// One enabled group that is not interactable, on the object or anywhere above it, is enough to
// block it. This climbs the transforms instead of reading Element::interactable, so click() can
// use it without a layout.
bool groupsInteractable(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

}  // namespace

// Every canvas of both scenes, active or not, in scene then creation order; searched again only
// when a component has joined either scene or a scene was unloaded (the search looks at every
// component of every object, far too much for each frame).
const std::vector<Ref<Canvas>>& UiSystem::allCanvases(Engine& engine) {
    Scene* scenes[2] = {&engine.scene(), &engine.persistentScene()};
    // The counters notice only components that join. Canvases that go away need no new search,
    // since rootCanvases() skips references that have become null.
    const bool stale = canvasesStale_ || scenes[0]->componentsJoined() != canvasesJoined_[0] ||
                       scenes[1]->componentsJoined() != canvasesJoined_[1];
    if (stale) {
        canvases_.clear();
        for (int i = 0; i < 2; ++i) {
            canvasesJoined_[i] = scenes[i]->componentsJoined();
            for (Canvas* c : scenes[i]->findObjectsOfType<Canvas>(true)) canvases_.push_back(c);
        }
        canvasesStale_ = false;
    }
    return canvases_;
}

// The canvases that are drawn, by layer and sort order; ties keep scene then creation order.
std::vector<Canvas*> UiSystem::rootCanvases(Engine& engine) {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : allCanvases(engine)) {
        // Tested on every call and not stored with the search result, because enabling, activating
        // or reparenting a canvas need not change the joined counters.
        Canvas* c = ref.get();
        if (c && !c->isDestroying() && c->enabled() && c->gameObject().activeInHierarchy() &&
            !underAnotherCanvas(*c))
            out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return Canvas::drawsBelow(*a, *b); });
    return out;
}

// Only marks the list; the search itself waits until allCanvases() is next called.
void UiSystem::sceneUnloaded(Engine&) {
    canvasesStale_ = true;
}

std::vector<UiSystem::Element> UiSystem::layout(Engine& engine) {
    // Until buildDrawList() has given a real size, the configured one stands in, so a layout can
    // be asked for before the first draw.
    if (!screenSet_) {
        screen_ = {static_cast<float>(engine.config().screenWidth),
                   static_cast<float>(engine.config().screenHeight)};
        screenSet_ = true;
    }
    std::vector<Element> out;
    // The reserved strip is scaled to screen pixels and limited to half the screen height: on a
    // screen 1920 high it takes at most 960.
    const float reserved =
        std::clamp(reservedBottom_ * reserveScaling_.scaleFactor(screen_), 0.0f, screen_.y * 0.5f);
    for (Canvas* c : rootCanvases(engine)) {
        float s = c->scaling().scaleFactor(screen_);
        const bool above = c->layer == CanvasLayer::Play || c->layer == CanvasLayer::Screen;
        const float bottom = above ? reserved : 0;
        Element root;
        root.object = &c->gameObject();
        // The negative y scale turns y-up into y-down, and the offset puts UI y = 0 at the top
        // edge of the reserved strip. With s = 2, a 1080x1920 screen and bottom = 120, the rect is
        // 540x900: its point (0, 0) lands at pixel (0, 1800) and (0, 900) at (0, 0).
        root.toScreen = {s, 0, 0, -s, {0, screen_.y - bottom}};
        root.rect = {{0, 0}, Vec2{screen_.x, screen_.y - bottom} / s};
        visit(c->gameObject(), root, out, true);
    }
    return out;
}

// Only a root canvas is visited as a root: one nested under another canvas is a container.
void UiSystem::visit(GameObject& o, const Element& parent, std::vector<Element>& out, bool isRootCanvas) {
    if (!o.activeInHierarchy()) return;
    // Starting from a copy of the parent hands down its rect, map, alpha and flags, so an object
    // without a RectTransform fills the parent's rect. The object and button are replaced at once
    // and are not inherited.
    Element e = parent;
    e.object = &o;
    const LayoutParts parts = partsOf(o);
    e.button = parts.button;
    const Transform& t = o.transform();
    // A root canvas keeps the rect and map that layout() made from the screen; its own transform
    // is not applied.
    if (!isRootCanvas) {
        Vec2 offset{t.localPosition().x, t.localPosition().y};
        Vec2 pivot = offset;
        if (RectTransform* rt = parts.rect) {
            e.rect = rt->localRect(parent.rect);
            pivot = rt->pivotInParent(parent.rect) + offset;
        }
        Vec3 scale = t.localScale();
        // A model's rotation spins the model, not its rect.
        const bool spinsModel = parts.model != nullptr;
        if (Button* b = parts.button) {
            Vec3 punch = b->pressScale();
            scale = {scale.x * punch.x, scale.y * punch.y, scale.z * punch.z};
        }
        // Read from right to left: scale and turn about the pivot, which is the origin of the
        // element's space, then move to the pivot's place in the parent, then apply the parent's
        // map. With scale 0.5, no rotation and pivot (10, 20), the point (4, 0) becomes (2, 0),
        // then (12, 20) in the parent. Children inherit this map, so a button's press scale moves
        // its label too.
        e.toScreen = parent.toScreen * UiAffine::translation(pivot) *
                     UiAffine::rotationScale(spinsModel ? Quat::identity() : t.localRotation(), scale);
    }
    // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25. The flags can only be switched
    // off on the way down; an inner group cannot restore what an outer one blocked.
    if (CanvasGroup* g = parts.group; g && g->enabled()) {
        e.alpha *= clamp01(g->alpha);
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        e.interactable = e.interactable && g->interactable;
    }
    // Must come before the children are visited: later elements paint over earlier ones and are
    // hit first.
    out.push_back(e);
    for (Transform* child : t.children()) visit(child->gameObject(), e, out, false);
}

const UiDrawList& UiSystem::buildDrawList(Engine& engine, Vec2 screenSize) {
    screen_ = screenSize;
    screenSet_ = true;
    // The returned reference is to this same list, so its contents last only until the next call.
    list_.clear();
    // One writer for the whole list, so neighbours that share an image share a batch.
    UiMesh mesh(list_);
    for (const Element& e : layout(engine)) draw(e, mesh);
    return list_;
}

void UiSystem::draw(const Element& e, UiMesh& mesh) {
    // Alpha matters only for painting. topmostAt() does not look at it, so a fully faded element
    // still catches taps unless a group turns blocksRaycasts off.
    if (e.alpha <= 0) return;
    mesh.toScreen = e.toScreen;
    const Button* button = e.button;
    for (auto& c : e.object->components()) {
        if (!c->enabled() || c->isDestroying()) continue;
        const uint8_t roles = rolesOf(*c);
        if (!(roles & (kImage | kText | kModel))) continue;
        if (auto* img = (roles & kImage) ? static_cast<UiImage*>(c.get()) : nullptr) {
            if (button) {
                // The button's transition tints its own image without touching its colour.
                Color base = img->color;
                // UiImage::draw() reads the colour from the component, so the tinted one is put
                // there for the call and the plain one restored straight after; otherwise the tint
                // would build up frame by frame.
                img->color = base * button->tint();
                img->draw(mesh, e.rect, e.alpha);
                img->color = base;
            } else {
                img->draw(mesh, e.rect, e.alpha);
            }
        } else if (roles & kText) {
            static_cast<UiText*>(c.get())->draw(mesh, e.rect, e.alpha);
        } else if (roles & kModel) {
            addModel(e, *static_cast<UiModel*>(c.get()), mesh);
        }
    }
}

void UiSystem::addModel(const Element& e, const UiModel& model, UiMesh& mesh) {
    // Returning before mesh.close() leaves the open batch whole when there is nothing to show.
    if (!model.mesh || model.mesh->indices.empty()) return;
    UiModelDraw d;
    // The local rotation is passed here as the spin because visit() left it out of toScreen for
    // objects with a model.
    if (!uiModelMatrix(model.mesh->bounds(), e.toScreen, e.rect, e.object->transform().localRotation(),
                       model.tilt, model.fill, d.model))
        return;
    // Mesh and material are borrowed pointers; the component's shared pointers must keep them
    // alive while the draw list is in use.
    d.mesh = model.mesh.get();
    d.material = model.material.get();
    d.alpha = e.alpha;
    // Whatever comes next goes in a later batch, so it draws over the model.
    mesh.close();
    // The count of batches so far is the index of the next one: after three batches this is 3,
    // placing the model between batches 2 and 3.
    d.beforeBatch = static_cast<uint32_t>(list_.batches.size());
    list_.models.push_back(d);
}

// The result points into elements, so it is valid only as long as that vector is.
const UiSystem::Element* UiSystem::topmostAt(const std::vector<Element>& elements, Vec2 p) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // The invertible() test has to come before inverse(), which divides by the determinant; an
        // element scaled to 0 therefore cannot be hit.
        if (!it->blocksRaycasts || !it->toScreen.invertible() || !catchesTaps(*it->object)) continue;
        // The point is brought into the element's own space, so a plain rectangle test also works
        // for turned and scaled elements.
        if (it->rect.contains(it->toScreen.inverse().apply(p))) return &*it;
    }
    return nullptr;
}

// On one object a button is preferred to a toggle, and a toggle to a slider.
Component* UiSystem::controlFor(GameObject& o) const {
    for (Transform* t = &o.transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        Component* c = g.getComponent<Button>();
        bool usable = c && static_cast<Button*>(c)->interactable;
        if (!c) {
            c = g.getComponent<UiToggle>();
            usable = c && static_cast<UiToggle*>(c)->interactable;
        }
        if (!c) {
            c = g.getComponent<UiSlider>();
            usable = c && static_cast<UiSlider*>(c)->interactable;
        }
        // A disabled control is passed over and the climb goes on, whereas an enabled one that is
        // not interactable ends the search with null.
        if (!c || !c->isActiveAndEnabled()) continue;
        // The nearest control takes the tap, even one that ignores it.
        return usable && groupsInteractable(g) ? c : nullptr;
    }
    return nullptr;
}

void UiSystem::drag(Engine& engine, UiSlider& slider, Vec2 screenPoint) {
    Vec2 local;
    if (!screenToLocal(engine, slider.gameObject(), screenPoint, local)) return;
    // With a rect from x = -100 to 100, a local x of 50 gives 150 / 200 = 0.75. Positions beyond
    // the ends are clamped by setNormalized(), so a drag may leave the slider; a rect of no width
    // is skipped to avoid dividing by zero.
    for (const Element& e : layout(engine))
        if (e.object == &slider.gameObject() && e.rect.size().x > 0)
            slider.setNormalized((local.x - e.rect.min.x) / e.rect.size().x);
}

GameObject* UiSystem::hitTest(Engine& engine, Vec2 p) {
    return hitTest(layout(engine), p);
}

GameObject* UiSystem::hitTest(const std::vector<Element>& elements, Vec2 p) const {
    const Element* e = topmostAt(elements, p);
    return e ? e->object : nullptr;
}

void UiSystem::pointerDown(Engine& engine, PointerEvent& ev) {
    auto elements = layout(engine);
    const Element* hit = topmostAt(elements, ev.position);
    // Recorded even when no control is found: a plain panel that catches taps still claims the
    // pointer for the whole gesture.
    taken_[ev.pointerId] = hit != nullptr;
    pressedBy_.erase(ev.pointerId);
    if (!hit) return;
    ev.takenByUi = true;
    Component* c = controlFor(*hit->object);
    if (!c) return;
    pressedBy_[ev.pointerId] = c;
    // Buttons and sliders respond at once; a toggle waits for pointerUp().
    if (auto* b = dynamic_cast<Button*>(c)) b->press(ev.position);
    if (auto* s = dynamic_cast<UiSlider*>(c)) drag(engine, *s, ev.position);
}

void UiSystem::pointerMove(Engine& engine, PointerEvent& ev) {
    // The count() check keeps moves of a pointer that was never pressed from adding entries to the
    // map.
    if (taken_.count(ev.pointerId) && taken_[ev.pointerId]) ev.takenByUi = true;
    auto it = pressedBy_.find(ev.pointerId);
    if (it == pressedBy_.end()) return;
    // The control may have been destroyed since the press; get() is then null, and the cast of
    // null is null too.
    if (auto* s = dynamic_cast<UiSlider*>(it->second.get())) drag(engine, *s, ev.position);
}

void UiSystem::pointerUp(Engine& engine, PointerEvent& ev) {
    if (taken_[ev.pointerId]) ev.takenByUi = true;
    taken_.erase(ev.pointerId);
    auto it = pressedBy_.find(ev.pointerId);
    if (it == pressedBy_.end()) return;
    // Fetched before the erase, which ends the iterator. The entry is gone before the control is
    // told, so the gesture is already closed when its handlers run.
    Component* c = it->second.get();
    pressedBy_.erase(it);
    if (!c) return;
    if (auto* s = dynamic_cast<UiSlider*>(c)) {
        drag(engine, *s, ev.position);
        return;
    }
    // Laid out afresh, since elements may have moved or vanished since the press.
    auto elements = layout(engine);
    const Element* hit = topmostAt(elements, ev.position);
    // Compares controls, not hit objects, so pressing a button's background and releasing on its
    // label still counts.
    const bool over = hit && controlFor(*hit->object) == c;
    // The button is told of the release even when the pointer has left it, so that its press can
    // end; a toggle flips only if the pointer is still over it.
    if (auto* b = dynamic_cast<Button*>(c)) b->release(over);
    if (auto* t = dynamic_cast<UiToggle*>(c); t && over) t->toggle();
}

void UiSystem::beginFrame(Engine& engine) {
    Input* input = engine.service<Input>();
    if (!input) return;
    // Taken by reference, because the handlers write takenByUi into the event.
    for (PointerEvent& ev : input->pointerEvents()) {
        switch (ev.phase) {
            case PointerEvent::Phase::Down:
                pointerDown(engine, ev);
                break;
            case PointerEvent::Phase::Move:
                pointerMove(engine, ev);
                break;
            case PointerEvent::Phase::Up:
                pointerUp(engine, ev);
                break;
        }
    }
}

// Works without a hit test, so an element covered by another or off the screen can still be
// clicked. Sliders are not handled and give false, as does an object with no usable control.
bool UiSystem::click(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    Component* c = controlFor(object);
    if (auto* b = dynamic_cast<Button*>(c)) {
        const Input* input = object.scene().engine().service<Input>();
        b->press(input ? input->pointerPosition() : Vec2{});
        b->release(true);
        return true;
    }
    if (auto* t = dynamic_cast<UiToggle*>(c)) {
        t->toggle();
        return true;
    }
    return false;
}

bool UiSystem::screenCorners(Engine& engine, const GameObject& object, Vec2 (&corners)[4]) {
    return screenCorners(layout(engine), object, corners);
}

// Corners run counter-clockwise from lower-left in the element's own space. When the object is not
// in the list the result is false and corners is left as it was.
bool UiSystem::screenCorners(const std::vector<Element>& elements, const GameObject& object,
                             Vec2 (&corners)[4]) {
    for (const Element& e : elements) {
        if (e.object != &object) continue;
        const UiRect& r = e.rect;
        const Vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
        for (int i = 0; i < 4; ++i) corners[i] = e.toScreen.apply(local[i]);
        return true;
    }
    return false;
}

// Fails for an object that is not laid out, such as an inactive one, or one scaled to 0; local is
// then unchanged. A point outside the rect is still converted, which drag() relies on.
bool UiSystem::screenToLocal(Engine& engine, const GameObject& object, Vec2 screenPoint, Vec2& local) {
    for (const Element& e : layout(engine)) {
        if (e.object != &object) continue;
        if (!e.toScreen.invertible()) return false;
        local = e.toScreen.inverse().apply(screenPoint);
        return true;
    }
    return false;
}

}  // namespace snap
