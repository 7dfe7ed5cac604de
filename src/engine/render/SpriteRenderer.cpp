/*
 * Lists sprite components for the renderer while they are enabled, works out their size in metres
 * and builds tweens on their colour. The tweens read and write the component through a plain
 * pointer, so they do not keep it alive.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/internal/RenderRegistry.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(SpriteRenderer)

void SpriteRenderer::reflect(Fields<SpriteRenderer>& f) {
    f.add("sprite", &SpriteRenderer::sprite)
        .add("color", &SpriteRenderer::color)
        .add("billboard", &SpriteRenderer::billboard)
        .add("flipX", &SpriteRenderer::flipX)
        .add("flipY", &SpriteRenderer::flipY);
}

Vec2 SpriteRenderer::size() const {
    // The 1 m square also stands in for a sprite without pixels or with a zero scale. A 200x50
    // pixel sprite at 100 per unit is 2 x 0.5 m.
    if (!sprite || !sprite->picture() || sprite->pixelsPerUnit <= 0) return {1, 1};
    return sprite->pixelSize() / sprite->pixelsPerUnit;
}

void SpriteRenderer::OnEnable() {
    RenderRegistry<SpriteRenderer>::add(this);
}
void SpriteRenderer::OnDisable() {
    RenderRegistry<SpriteRenderer>::remove(this);
}
SpriteRenderer::~SpriteRenderer() {
    RenderRegistry<SpriteRenderer>::remove(this);
}

Tween tweenColor(SpriteRenderer& sprite, Color end, float duration) {
    SpriteRenderer* sr = &sprite;
    return Engine::current().tweens().to(
        sr, [sr] { return sr->color; }, [sr](Color c) { sr->color = c; }, end, duration);
}

Tween tweenAlpha(SpriteRenderer& sprite, float end, float duration) {
    SpriteRenderer* sr = &sprite;
    return Engine::current().tweens().to(
        sr, [sr] { return sr->color.a; }, [sr](float a) { sr->color.a = a; }, end, duration);
}

}  // namespace snap
