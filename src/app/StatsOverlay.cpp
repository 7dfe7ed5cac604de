/*
 * Builds a small text label on its own canvas and rewrites it late in each frame with figures from
 * the renderer and the physics world. create makes the canvas, the label and the component that
 * links them; LateUpdate then reads whichever services exist and shows 0 for counts it cannot get.
 */
#include "app/StatsOverlay.h"

#include <cstdio>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace snap {

SNAP_COMPONENT(StatsOverlay)

void StatsOverlay::create(Engine& engine) {
    GameObject* root = engine.persistentScene().createObject("StatsCanvas");
    Canvas* canvas = root->addComponent<Canvas>();
    canvas->layer = CanvasLayer::Overlay;
    canvas->sortOrder = 1;  // over the advertisements
    root->addComponent<RectTransform>()->stretch();
    GameObject* label = engine.persistentScene().createObject("StatsText", &root->transform());
    label->addComponent<RectTransform>()->place({0, 1}, {250, -70}, {480, 120});
    UiText* text = label->addComponent<UiText>();
    text->fontSize = 30;
    text->alignment = TextAlignment::UpperLeft;
    text->outlineWidth = 3;
    root->addComponent<StatsOverlay>()->text_ = text;
}

void StatsOverlay::LateUpdate() {
    UiText* text = text_.get();
    Renderer* r = engine().service<Renderer>();
    if (!text) return;
    // Without a renderer the real frame time stands in, turned from seconds into milliseconds.
    float ms = r ? r->stats().frameMs : engine().clock().unscaledDeltaTime() * 1000;
    // Moves a tenth of the way to the new value, so digits stay readable: from 16 ms, a 26 ms
    // frame shows 17. Zero means no sample yet and takes the first value whole.
    smoothedMs_ = smoothedMs_ == 0 ? ms : lerp(smoothedMs_, ms, 0.1f);
    PhysicsWorld* p = engine().service<PhysicsWorld>();
    char line[160];
    std::snprintf(line, sizeof line, "%.1f ms  %d draws\n%d tris  %d awake", smoothedMs_,
                  r ? r->stats().drawCalls : 0, r ? r->stats().triangles : 0, p ? p->stats().awakeBodies : 0);
    text->text = line;
}

}  // namespace snap
