// A sprite in the world (markers, tutorial hands): a textured quad at its object's transform,
// sized by the sprite's pixels / pixelsPerUnit times the object's scale, tinted by colour, and
// optionally turned to face the camera. Drawn blended after opaque geometry.
// Not here: GL (Renderer), sprite loading (the UI's sprite assets).
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Tween.h"

namespace snap {

class SpriteRenderer : public Component {
  public:
    std::shared_ptr<Sprite> sprite;  // null: a plain coloured square of 1 m
    Color color = Color::white();
    bool billboard = false;
    bool flipX = false;
    bool flipY = false;

    static void reflect(Fields<SpriteRenderer>& f);
    // World size in metres before the transform's scale.
    Vec2 size() const;

    void OnEnable() override;
    void OnDisable() override;
    ~SpriteRenderer() override;
};

// Colour and alpha tweens of a sprite (the tutorial's blinking markers); they end with it.
Tween tweenColor(SpriteRenderer& sprite, Color end, float duration);
Tween tweenAlpha(SpriteRenderer& sprite, float end, float duration);

}  // namespace snap
