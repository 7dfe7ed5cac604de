// Material asset: a surface colour, an optional texture (an Image), emission and an unlit
// flag. Designer data names "materials/Crate.json" or an inline {"type": "Material", ...}:
//   {"type": "Material", "color": "#ff8800", "texture": "textures/wood.png",
//    "emission": "#000000", "unlit": false, "transparent": false}
// Alpha below 1 (or "transparent") draws it blended after opaque geometry.
// Also the colour tweens for materials and mesh renderers. Not here: GL state (Renderer).
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class MeshRenderer;

struct Material : std::enable_shared_from_this<Material> {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Image> texture;
    Color emission = Color::black();  // added after lighting; alpha unused
    bool unlit = false;
    bool transparent = false;

    bool blended() const { return transparent || color.a < 1.0f; }
    // A copy with its own identity (per-renderer materials).
    std::shared_ptr<Material> clone() const;
    // Plain white, lit; what a renderer without a material shows.
    static const std::shared_ptr<Material>& fallback();
    // Builds from a JSON object (validated; DataError names file and field).
    static std::shared_ptr<Material> fromJson(const Json& json, LoadContext& ctx);
};

// Loads a PNG under the content folder into an RGBA Image; DataError when it cannot.
std::shared_ptr<Image> loadImageFile(const std::string& relativePath, LoadContext& ctx);

// Colour tweens built on TweenManager::to (MaterialTween.h).

}  // namespace snap
