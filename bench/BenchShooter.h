// The web shooter as the benchmarks set it up: the game's shot templates, a pool of the given
// size, and a tap cast that strikes everything but balls and anchors.
#pragma once

#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "shooting/ShootWeb.h"

namespace snap::bench {

inline ShootWeb* makeShooter(Engine& engine, Scene& scene, int slots) {
    GameObject* o = scene.createObject("Shooter");
    o->setActive(false);  // fields first, then Awake builds the pool
    auto* web = o->addComponent<ShootWeb>();
    auto tpl = [&](const char* path) { return TemplateRef{engine.content().loadTemplate(path), path}; };
    web->_Dummy = tpl("templates/shooting/Dummy.json");
    web->_LineTemplate = tpl("templates/shooting/Line.json");
    web->_BallTemplate = tpl("templates/shooting/Ball.json");
    web->_LooseBallTemplate = tpl("templates/shooting/LooseBall.json");
    web->_CountPool = slots;
    web->_Layer = LayerMask{~((1u << 11) | (1u << 14))};  // not the Web and Anchor layers
    o->setActive(true);
    return web;
}

}  // namespace snap::bench
