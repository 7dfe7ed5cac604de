// Developer shortcuts on the game scene: F fails the level (the fail screen and its restart
// can be tried before hostages exist).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class DeveloperKeys : public Component {
  public:
    static void reflect(Fields<DeveloperKeys>&) {}
    void Update() override;
};

}  // namespace snap
