// A boss limb that the rope can tear off: every 0.1 s it checks its joint; once the joint has
// broken the limb stops counting as a standing enemy ("Untagged"), fades to _Color and shows
// the smash effect.
#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct Boss_PartSettings {
    static constexpr float kCheckInterval = 0.1f;
    static constexpr float kFadeTime = 0.6f;
};

class Boss_Part : public Component {
  public:
    Ref<ConfigurableJoint> _Joint;  // taken at creation
    Color _Color = Color(0.35f, 0.35f, 0.35f);

    static void reflect(Fields<Boss_Part>& f);
    void Awake() override;
    void Start() override;

  private:
    Routine watchJoint();
    void tornOff();
};

}  // namespace snap
