// The settings panel: a pop-up with the sound and haptics toggles (each shows its state by its
// face and by a label, "ON" or "OFF") and a button that reopens the consent window. Its first frame applies
// the stored choices: sound through the master volume, haptics through the static gate _Vibrat that the sound
// player reads before every pulse. Preference keys: "SoundOn" and "HapticOn" (1 on, 0 off); both are written
// as 1 at the first launch, when the designer's sprites and the engine's defaults (sound and haptics on)
// stand. The choices reach the file with the store's next save (pause, quit, level change).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

class PrefStore;

struct SettingsSCSettings {
    static constexpr const char* kSoundKey = "SoundOn";
    static constexpr const char* kHapticKey = "HapticOn";
    // What a toggle's state label reads.
    static constexpr const char* kOnText = "ON";
    static constexpr const char* kOffText = "OFF";
    // Toggles and buttons dip to this scale and spring back.
    static constexpr float kPunchScale = 0.75f, kPunchTime = 0.5f;
    static constexpr float kPanelTime = 0.35f;
};

class SettingsSC : public Component {
  public:
    using Sprites = std::vector<std::shared_ptr<Sprite>>;

    Sprites SoundOnsprite;   // [0] off, [1] on
    Sprites HapticOnsprite;  // [0] off, [1] on
    Ref<UiImage> Sound, Hapti;
    Ref<UiText> SoundState, HaptiState;  // the toggles' state labels ("ON" or "OFF")
    Ref<GameObject> _BG;                 // the panel, scaled 0 while closed
    Ref<GameObject> GDPR_but;            // hidden outside a consent region
    bool Act = false;                    // run time: the panel is open

    // The haptic gate: true when the program starts; the panel writes it from "HapticOn".
    static bool _Vibrat;

    static void reflect(Fields<SettingsSC>& f);
    void Start() override;

    // Opens the panel, or closes it when open.
    void OnSetiings();
    // "Sound" or "Haptic" flips that choice; any other argument does nothing.
    void StateVoid(const std::string& _String);
    // Reopens the consent window.
    void GDRP();

  private:
    PrefStore* prefs() const;
    void checkFaces(const char* field, const Sprites& sprites) const;
    void applySound(bool on);
    void applyHaptic(bool on);
    void flip(const char* key, void (SettingsSC::*apply)(bool));
    static void showSprite(UiImage* image, const Sprites& sprites, bool on);
    static void showState(UiText* label, bool on);
    static void punch(GameObject* object);
};

}  // namespace snap
