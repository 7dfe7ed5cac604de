// A TNT charge lying on the course. A standing enemy's touch, any hard knock (not from the web
// ball) or a fall off the course sets it off: it blackens and swells for 0.6 s, then blasts
// everything near away, killing enemies in range, and vanishes. The fire variant plays the fire
// effect and loses its capsule instead of its mesh collider.
// States: ready, fused (swelling), exploded (hidden); only the first set-off counts.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct TNTSettings {
    float hitSpeed = 10;                     // relative speed that sets it off
    float fallBelow = 1;                     // metres under its starting height that count as off the course
    float checkMin = 0.1f, checkMax = 0.2f;  // the height check's interval, drawn once
};

class TNT : public Component {
  public:
    // Taken from its own object on the first frame.
    Ref<MeshRenderer> _MR;
    Ref<MeshCollider> _MC;
    Ref<CapsuleCollider> _CC;
    Ref<Rigidbody> _Rb;
    Transform* _Trans = nullptr;

    bool Fire = false;
    float radius = 5;
    float power = 1;
    bool _Activer = false;
    TNTSettings settings;

    static void reflect(Fields<TNT>& f);
    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

    // One set-off attempt: drops to the default layer every time, explodes only the first time.
    void SetOff();

  private:
    Routine WatchHeight(float interval);
    void Explode();
    float startHeight_ = 0;
};

}  // namespace snap
