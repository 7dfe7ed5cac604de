// Colour tweens for materials and mesh renderers, built on TweenManager::to. The material
// form ends quietly when the material goes; the renderer form tweens the renderer's own
// material copy (MeshRenderer::material()) and ends with the renderer.
// Inline so that only code that tweens colours needs the tween engine at link time.
#pragma once

#include <memory>

#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Tween.h"

namespace snap {

inline Tween tweenColor(Material& material, Color end, float duration) {
    // Shared materials are held weakly; one that no shared_ptr owns is written directly
    // (its owner keeps it alive for the tween).
    std::weak_ptr<Material> weak = material.weak_from_this();
    Material* direct = weak.expired() ? &material : nullptr;
    auto target = [weak, direct]() -> std::shared_ptr<Material> {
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

inline Tween tweenAlpha(Material& material, float end, float duration) {
    return tweenColor(material, material.color.withAlpha(end), duration);
}

inline Tween tweenColor(MeshRenderer& renderer, Color end, float duration) {
    std::shared_ptr<Material> own = renderer.material().shared_from_this();
    return Engine::current().tweens().to(
        &renderer, [own] { return own->color; }, [own](Color c) { own->color = c; }, end, duration);
}

}  // namespace snap
