// Developer capture tool, read from the keyboard every frame: W pauses or resumes (time scale 0
// or 1), R toggles slow motion (0.1 or 1), Space saves a picture of the screen into a folder
// named after the store's screen size (data folder/screen/XS, IPAD or IPHONE, file
// "<PlayerSo.Screen>.png") and numbers the next one. Other screen sizes save nothing but still
// count. The number is not saved between runs.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct PlayerSo;

struct ScreenSCSettings {
    float slowMotion = 0.1f;
};

class ScreenSC : public Component {
  public:
    std::shared_ptr<PlayerSo> _PlaySO;
    // Store screen sizes in pixels.
    int _XS_H = 2688, _XS_W = 1242;
    int Ipad_H = 2732, Ipad_W = 2048;
    int Iphone_H = 2208, Iphone_W = 1242;
    ScreenSCSettings settings;

    static void reflect(Fields<ScreenSC>& f);
    void Update() override;

    // The capture folder for a screen of this size ("screen/XS"), or empty for other sizes.
    std::string folderFor(int width, int height) const;
    // Saves the screen when its size has a folder; raises Screen either way.
    void Capture();

  private:
    void toggleTimeScale(float other);
};

}  // namespace snap
