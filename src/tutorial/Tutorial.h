// A pulsing hint marker placed beside enemies in the guided levels: it breathes for ever and,
// a few times a second, looks for living enemy parts (colliders tagged _tag) within reach; the
// first check that finds none stops the checks and shrinks the marker away.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"

namespace snap {

struct TutorialHintSettings {
    float pulseScale = 1.1f, pulseTime = 0.8f;
    float minInterval = 0.22f, maxInterval = 0.25f;  // drawn once per marker
    float reach = 10;
    float hideTime = 0.4f;
};

class Tutorial : public Component {
  public:
    std::string _tag = "Energy";
    int Col = 0;             // run time: parts found by the last check
    bool _BoolFail = false;  // run time: already hidden
    TutorialHintSettings settings;

    static void reflect(Fields<Tutorial>& f);
    void Start() override;
    // Counts the tagged colliders within reach; hides the marker when there are none.
    // Returns whether the checks go on.
    bool Check();

  private:
    Routine checks(float interval);
};

}  // namespace snap
