// A hostage: an animated figure on a kinematic rig that frets while any standing enemy is
// within _Radius and cheers once none is left (checked a few times a second, not every frame).
// Binding it with the rope loses the level: it drops as a ragdoll and the fail screen shows.
// States: waiting, then freed or failed; a freed hostage can still fail, a failed one is final.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct HostageSettings {
    float checkMin = 0.22f, checkMax = 0.25f;  // the check's interval, drawn once
};

class Hostage_SC : public Component {
  public:
    Transform* _Trans = nullptr;  // taken on the first frame
    float _Radius = 9;
    Ref<Animator> _Animator;              // taken on the first frame (own object or below)
    std::vector<Ref<MeshRenderer>> _SMR;  // the body that turns _matHappy when freed
    std::shared_ptr<Material> _matHappy;
    std::vector<Ref<Rigidbody>> _TransArr;  // every body of the rig, gathered on the first frame
    bool _BoolFail = false;
    int Col = 0;
    HostageSettings settings;

    static void reflect(Fields<Hostage_SC>& f);
    void Start() override;

    void Check();
    void Happy();
    void Fail();

  private:
    Routine CheckLoop(float interval);
    RoutineHandle checks_;
};

// Stops the player mover's own timed sequences (its camera bob) when the level is lost.
void stopPlayerMoverRoutines();

}  // namespace snap
