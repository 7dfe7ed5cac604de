// The UI service: lays out every canvas, builds the frame's draw list for the renderer
// (UiLayer) and routes pointer presses to the topmost element that catches taps.
// Drawing order: canvases by layer and sortOrder (Canvas.h), then the hierarchy depth-first
// (parent before its children, siblings in order), 3D models (UiModel) included; taps test
// the same elements in reverse. A graphic catches a tap when its raycastTarget is set, it is
// enabled on an active object, and no CanvasGroup above it has blocksRaycasts off. The press
// goes to the nearest control (Button, UiToggle, UiSlider) at or above the caught element,
// when it and every CanvasGroup above are interactable: a button clicks and a toggle flips
// when the same pointer comes up over it again; a slider follows the pointer until it comes
// up. Pointer events a UI element caught (the Down and the same pointer's Moves and Up) are
// marked takenByUi so game code ignores them.
// Expose it to the renderer with engine.exposeService<UiLayer>(ui). Not here: GL, masks.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/platform/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiLayer.h"
#include "engine/scene/Service.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"

namespace snap {

class Button;
class Canvas;
class Component;
class UiSlider;
class UiModel;
class GameObject;
class Scene;
class UiMesh;

class UiSystem : public UiLayer {
  public:
    // One laid-out object under a canvas, in drawing order.
    struct Element {
        GameObject* object = nullptr;
        Button* button = nullptr;  // the object's own, if it has one
        UiAffine toScreen;         // element space (y-up, pivot at the origin) to screen pixels
        UiRect rect;
        float alpha = 1;
        bool blocksRaycasts = true;
        bool interactable = true;
    };

    void beginFrame(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;
    const UiDrawList& buildDrawList(Engine& engine, Vec2 screenSize) override;

    // Screen size used for layout between frames drawn (headless runs never draw).
    void setScreenSize(Vec2 size) {
        screen_ = size;
        screenSet_ = true;
    }
    Vec2 screenSize() const { return screen_; }

    // A strip along the bottom of the screen kept for an overlay (a banner advertisement): the
    // Play and Screen canvases (the play screen, the finish and fail screens) lay out above it,
    // so no caption or button of theirs hides under the strip; Menu panels are centred over a
    // dimmed screen and keep the whole of it. Its height is in the reference pixels of
    // `scaling`, so it follows the screen size.
    void reserveBottom(float height, CanvasScaling scaling) {
        reservedBottom_ = height;
        reserveScaling_ = scaling;
    }
    void releaseBottom() { reservedBottom_ = 0; }

    // The elements of both scenes' canvases as they are now, in drawing order.
    std::vector<Element> layout(Engine& engine);
    // The topmost element that catches a tap at this screen point, or null.
    GameObject* hitTest(Engine& engine, Vec2 screenPoint);
    // The same against elements laid out earlier (many queries over one layout).
    GameObject* hitTest(const std::vector<Element>& elements, Vec2 screenPoint) const;
    // Presses and releases the object's button (or the nearest one above it) as a tap would,
    // if it is active and interactable. Returns whether a click was delivered.
    bool click(GameObject& object);
    // Where an object's rect lies on screen (corners lower-left counter-clockwise); false
    // when it is not under an active canvas.
    bool screenCorners(Engine& engine, const GameObject& object, Vec2 (&corners)[4]);
    static bool screenCorners(const std::vector<Element>& elements, const GameObject& object,
                              Vec2 (&corners)[4]);

    // A screen point in an object's own space (y-up, its pivot at the origin): where a child
    // anchored at that pivot must be placed (anchoredPosition) to appear under the point, e.g. a
    // "+50" popping where an enemy fell. False when the object is not on an active canvas or
    // is scaled to nothing.
    bool screenToLocal(Engine& engine, const GameObject& object, Vec2 screenPoint, Vec2& local);

    const UiDrawList& drawList() const { return list_; }

  private:
    const std::vector<Ref<Canvas>>& allCanvases(Engine& engine);
    std::vector<Canvas*> rootCanvases(Engine& engine);
    void visit(GameObject& o, const Element& parent, std::vector<Element>& out, bool isRootCanvas);
    void draw(const Element& e, UiMesh& mesh);
    void addModel(const Element& e, const UiModel& model, UiMesh& mesh);
    const Element* topmostAt(const std::vector<Element>& elements, Vec2 p) const;
    // The nearest Button, UiToggle or UiSlider at or above o, if it takes taps now.
    Component* controlFor(GameObject& o) const;
    void drag(Engine& engine, UiSlider& slider, Vec2 screenPoint);
    void pointerDown(Engine& engine, PointerEvent& ev);
    void pointerMove(Engine& engine, PointerEvent& ev);
    void pointerUp(Engine& engine, PointerEvent& ev);

    Vec2 screen_{1080, 1920};
    bool screenSet_ = false;
    float reservedBottom_ = 0;
    CanvasScaling reserveScaling_;
    UiDrawList list_;
    std::unordered_map<int, Ref<Component>> pressedBy_;  // pointer id -> control it pressed
    std::unordered_map<int, bool> taken_;                // pointer id -> its Down was caught
    // Every canvas of the scene and the persistent scene, their component counts when gathered,
    // and whether a scene was swapped since (sceneUnloaded).
    std::vector<Ref<Canvas>> canvases_;
    uint64_t canvasesJoined_[2] = {0, 0};
    bool canvasesStale_ = true;
};

}  // namespace snap
