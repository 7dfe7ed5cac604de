/*
 * Keeps icon art by name and turns it into shared sprites on request. Content that names a sprite
 * reaches loadSprite, which asks sprite(); that returns the cached one or has render() build it
 * from the table. Art must be added before its sprite is first asked for, since replacing it later
 * leaves the cached sprite as it was.
 */
#include "engine/ui/Icons.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/scene/Content.h"
#include "engine/ui/IconPainter.h"

namespace snap::icons {

namespace {

std::map<std::string, IconArt>& table() {
    static std::map<std::string, IconArt> t;
    return t;
}

// The sprite with its border set now and its pixels painted the first time something looks at them.
std::shared_ptr<Sprite> render(const std::string& name, const IconArt& e) {
    const IconSettings settings;
    const int size = e.sliced ? settings.buttonPixels : settings.iconPixels;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    // Captures its own copy of the paint function, so the sprite does not depend on the table
    // entry staying unchanged.
    sprite->paint = [size, paint = e.paint] {
        Painter p(size, size);
        paint(p);
        return p.image();
    };
    if (e.sliced) {
        // Keep the rounded corners whole; the middle stretches.
        const float b = std::floor(size * 0.45f);
        // A size of 96 gives borders of 43, leaving 10 pixels to stretch.
        sprite->border = {b, b, b, b};
    }
    return sprite;
}

std::shared_ptr<void> loadSprite(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a sprite name such as \"icons/coin\", got " + jsonTypeName(j));
    if (auto s = sprite(j.get<std::string>())) return s;
    std::string known;
    for (const std::string& n : names()) known += (known.empty() ? "" : ", ") + n;
    ctx.fail("unknown sprite \"" + j.get<std::string>() + "\"; the game draws: " + known);
}

// Initialising this constant is what registers the loader, during static initialisation.
const bool registered = [] {
    Content::registerAssetLoader(typeid(Sprite), loadSprite);
    return true;
}();

}  // namespace

std::shared_ptr<Sprite> sprite(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto entry = table().find(name);
    // A miss is not cached, so the name works once its art is added.
    if (entry == table().end()) return nullptr;
    return cache[name] = render(name, entry->second);
}

void addIcon(const std::string& name, IconArt art) {
    table()[name] = std::move(art);
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& [n, e] : table()) out.push_back(n);
    return out;
}

}  // namespace snap::icons
