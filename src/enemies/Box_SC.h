// A breakable box: a thrown enemy that strikes it hard enough bursts it into its fragments,
// which take the web ball's tag so that they never hurt an enemy. The whole box is one static
// collider and renderer; the fragments wait inside it as kinematic trigger bodies.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct BoxSettings {
    float breakSpeed = 10;  // relative speed of a thrown enemy that breaks the box
};

class Box_SC : public Component {
  public:
    std::vector<Ref<Rigidbody>> _rb;    // the fragments
    std::vector<Ref<Collider>> _rbcol;  // their colliders, same order
    Ref<BoxCollider> _box;              // the whole box (taken at creation)
    Ref<MeshRenderer> _mr;
    float _power = 0;
    float radius = 0;
    BoxSettings settings;

    static void reflect(Fields<Box_SC>& f);
    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;

    void Break();
};

}  // namespace snap
