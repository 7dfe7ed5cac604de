// The icon table: sprites a game paints in code (IconPainter.h), registered by name ("icons/coin",
// "ui/button") and painted once, the first time something draws or sizes them. Designer data
// names them wherever a sprite is read (the Sprite asset loader is registered here).
// Not here: the pictures themselves (the game registers its own art), files on disk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace snap::icons {

struct Painter;

struct IconSettings {
    int iconPixels = 128;
    int buttonPixels = 128;
};

// How one sprite is drawn. A sliced sprite is drawn at buttonPixels and keeps its corners whole
// while its middle stretches (a nine-slice border); the rest are icons at iconPixels.
struct IconArt {
    std::function<void(Painter&)> paint;
    bool sliced = false;
};

// Registers a sprite under its name (a second one of that name replaces the first). Call before
// the first sprite() of that name, e.g. from a static initialiser.
void addIcon(const std::string& name, IconArt art);
// The sprite of that name, shared; null if there is none. Its border is set at once, its pixels
// are painted on the first picture() or pixelSize().
std::shared_ptr<Sprite> sprite(const std::string& name);
// Every name sprite() knows.
std::vector<std::string> names();

}  // namespace snap::icons
