/*
 * Counts Update calls against a real-time deadline and, when it passes, turns the count into a
 * rate and writes it to the text. Start sets the first deadline.
 */
#include "enemies/devtools/FPS_counter.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

SNAP_COMPONENT(FPS_counter)

using S = FPS_counterSettings;

void FPS_counter::reflect(Fields<FPS_counter>& f) {
    f.add("m_FpsAccumulator", &FPS_counter::m_FpsAccumulator).add("m_CurrentFps", &FPS_counter::m_CurrentFps);
}

void FPS_counter::Start() {
    if (UiText* t = gameObject().getComponent<UiText>()) m_Text = Ref<UiText>(t);
    m_FpsNextPeriod = engine().clock().unscaledTime() + S::kPeriod;
}

void FPS_counter::Update() {
    ++m_FpsAccumulator;
    const double now = engine().clock().unscaledTime();
    if (now <= m_FpsNextPeriod) return;
    // 30 frames in the half second give 30 / 0.5 = 60.
    m_CurrentFps = static_cast<int>(m_FpsAccumulator / S::kPeriod);
    m_FpsAccumulator = 0;
    // Stepping from the old deadline, not from now, keeps late frames from shifting the schedule.
    m_FpsNextPeriod += S::kPeriod;
    if (m_Text) m_Text->text = std::to_string(m_CurrentFps);
}

}  // namespace snap
