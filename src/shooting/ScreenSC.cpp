/*
 * Turns three key presses into time-scale changes and numbered screenshots. Update polls the input
 * service; Capture matches the rounded screen size through folderFor, saves under the counter
 * _PlaySO->Screen, then raises it.
 */
#include "shooting/ScreenSC.h"

#include <cmath>
#include <filesystem>

#include "core/PlayerSo.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(ScreenSC)

void ScreenSC::reflect(Fields<ScreenSC>& f) {
    f.add("_PlaySO", &ScreenSC::_PlaySO)
        .add("_XS_H", &ScreenSC::_XS_H, 1, 100000)
        .add("_XS_W", &ScreenSC::_XS_W, 1, 100000)
        .add("Ipad_H", &ScreenSC::Ipad_H, 1, 100000)
        .add("Ipad_W", &ScreenSC::Ipad_W, 1, 100000)
        .add("Iphone_H", &ScreenSC::Iphone_H, 1, 100000)
        .add("Iphone_W", &ScreenSC::Iphone_W, 1, 100000);
}

void ScreenSC::Update() {
    Input* input = engine().service<Input>();
    if (!input) return;
    if (input->keyPressedThisFrame("W")) toggleTimeScale(0);
    if (input->keyPressedThisFrame("R")) toggleTimeScale(settings.slowMotion);
    if (input->keyPressedThisFrame("Space")) Capture();
}

// Any scale other than `other` becomes `other`; `other` goes back to 1.
void ScreenSC::toggleTimeScale(float other) {
    Clock& clock = engine().clock();
    // Both toggles act on one clock, so R while paused gives slow motion, not 1, and W in slow
    // motion pauses.
    clock.setTimeScale(clock.timeScale() == other ? 1.0f : other);
}

std::string ScreenSC::folderFor(int width, int height) const {
    // Width and height must both match: by default two of the sizes share the width 1242 and
    // differ in height, 2688 against 2208.
    if (width == _XS_W && height == _XS_H) return "screen/XS";
    if (width == Ipad_W && height == Ipad_H) return "screen/IPAD";
    if (width == Iphone_W && height == Iphone_H) return "screen/IPHONE";
    return {};
}

void ScreenSC::Capture() {
    Vec2 size = Camera::screenSize();
    std::string folder =
        folderFor(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
    // Without a _PlaySO the number stays 0, so repeated captures use the same name, 0.png.
    int number = _PlaySO ? _PlaySO->Screen : 0;
    if (!folder.empty())
        saveScreenshot(engine().config().dataDir / folder / (std::to_string(number) + ".png"));
    if (_PlaySO) ++_PlaySO->Screen;
}

}  // namespace snap
