// The frame counter: frames counted over each half second of real time, shown doubled as
// frames per second. Its object is off until the cheat menu shows it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiText.h"

namespace snap {

struct FPS_counterSettings {
    static constexpr double kPeriod = 0.5;  // seconds of real time
};

class FPS_counter : public Component {
  public:
    int m_FpsAccumulator = 0;
    double m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
    Ref<UiText> m_Text;  // taken from this object on the first frame

    static void reflect(Fields<FPS_counter>& f);
    void Start() override;
    void Update() override;
};

}  // namespace snap
