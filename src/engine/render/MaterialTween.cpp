/*
 * Starts tweens whose getter and setter lambdas read and write a material's colour, holding a
 * shared Material weakly and a renderer's own copy strongly.
 */
#include "engine/render/MaterialTween.h"

#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"

namespace snap {

Tween tweenColor(Material& material, Color end, float duration) {
    // Shared materials are held weakly; one that no shared_ptr owns is written directly
    // (its owner keeps it alive for the tween).
    std::weak_ptr<Material> weak = material.weak_from_this();
    Material* direct = weak.expired() ? &material : nullptr;
    auto target = [weak, direct]() -> std::shared_ptr<Material> {
        // The aliasing constructor with an empty owner gives a pointer that is not null but never
        // deletes the material.
        return direct ? std::shared_ptr<Material>(std::shared_ptr<Material>{}, direct) : weak.lock();
    };
    return Engine::current().tweens().to(
        nullptr,
        [target] {
            auto m = target();
            return m ? m->color : Color{};
        },
        [target](Color c) {
            if (auto m = target()) m->color = c;
        },
        end, duration);
}

Tween tweenAlpha(Material& material, float end, float duration) {
    // The target's red, green and blue are those at the time of the call, and the whole colour is
    // tweened, not alpha alone.
    return tweenColor(material, material.color.withAlpha(end), duration);
}

Tween tweenColor(MeshRenderer& renderer, Color end, float duration) {
    // Calling material() switches the renderer to its own copy at once, before the tween's first
    // step.
    std::shared_ptr<Material> own = renderer.material().shared_from_this();
    return Engine::current().tweens().to(
        &renderer, [own] { return own->color; }, [own](Color c) { own->color = c; }, end, duration);
}

}  // namespace snap
