// A canvas: the root of a UI tree drawn over the 3D view. Its layout is written for a
// reference resolution (1080x1920, portrait) and scaled to the real screen by one factor that
// matches the width, the height or a blend of both (logarithmic, so a tablet and a tall phone
// meet halfway), or, with fitInside, the smaller of the two, so the whole reference layout is
// on any screen (a tall phone gains height, a tablet width). Canvases draw by layer first (CanvasLayer, in
// its order), then by sortOrder inside a layer (lower first); ties keep creation order. So a screen that
// takes over (the finish, the fail screen) is on top of every play and menu canvas whatever their sortOrder.
// Canvases nested under another canvas are ordinary containers.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

// The bands of the screen, bottom to top.
enum class CanvasLayer {
    Play,     // the play screen: its tap surfaces and buttons, counters, hints
    Menu,     // pop-up panels opened from the play screen (settings, shop, missions)
    Screen,   // screens that take the level over: the finish, the fail screen
    Overlay,  // above the game: advertisements, developer read-outs
};

struct CanvasScaling {
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    // Matches whichever of width and height leaves the layout whole (matchWidthOrHeight unused).
    bool fitInside = false;
    // Pixels on screen per reference pixel.
    float scaleFactor(Vec2 screen) const;
};

class Canvas : public Component {
  public:
    CanvasLayer layer = CanvasLayer::Play;
    int sortOrder = 0;  // inside the layer
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    bool fitInside = false;

    CanvasScaling scaling() const { return {referenceResolution, matchWidthOrHeight, fitInside}; }
    static void reflect(Fields<Canvas>& f);
    // Whether a draws below b.
    static bool drawsBelow(const Canvas& a, const Canvas& b);
};

}  // namespace snap

SNAP_ENUM(snap::CanvasLayer, {"Play", snap::CanvasLayer::Play}, {"Menu", snap::CanvasLayer::Menu},
          {"Screen", snap::CanvasLayer::Screen}, {"Overlay", snap::CanvasLayer::Overlay})
