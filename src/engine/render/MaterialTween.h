// Colour tweens for materials and mesh renderers, built on TweenManager::to. The material
// form ends quietly when the material goes; the renderer form tweens the renderer's own
// material copy (MeshRenderer::material()) and ends with the renderer.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Tween.h"

namespace snap {

class MeshRenderer;

Tween tweenColor(Material& material, Color end, float duration);
Tween tweenAlpha(Material& material, float end, float duration);
Tween tweenColor(MeshRenderer& renderer, Color end, float duration);

}  // namespace snap
