// The game's own art, drawn in code: icons (coin, dollar, key, gun, ball, rope, chest, gear,
// bag, list, gift, hand, arrow, lock, tick, play, star, skull) and interface sprites (rounded
// buttons with a darker lower edge, a panel, a circle, a bar background and fill, a plain
// square, a dimming sheet with a round hole, sun rays), rendered once on first use from antialiased distance
// shapes into RGBA images. Names: "icons/<name>" and "ui/<name>"; designer data names them wherever a sprite
// is read (the Sprite asset loader is registered here). Interface sprites are light grey so an image's colour
// tints them; icons carry their own colours. Not here: files on disk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Sprite.h"

namespace snap::icons {

struct IconSettings {
    int iconPixels = 128;
    int buttonPixels = 128;
    float buttonCorner = 0.3f;  // corner radius as a share of the sprite
};

// The sprite of that name, drawn on first request and shared after; null if there is none.
std::shared_ptr<Sprite> sprite(const std::string& name);
// Every name sprite() knows.
std::vector<std::string> names();

}  // namespace snap::icons
