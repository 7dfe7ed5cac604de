// The save store: lives in the loader scene and for the whole run. It fixes the frame rate,
// reads the preference store into the player record key by key (a damaged row costs that key
// alone), loads the game scene while the loader bar fills, writes the record back on pause, focus
// loss and quit (and when asked), and keeps the interstitial pacing clock, whose threshold the
// remote configuration may change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerSo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"

namespace snap {

class PrefStore;

class SaveLoadSystem : public Component {
  public:
    static Ref<SaveLoadSystem> instance;

    std::shared_ptr<PlayerSo> _Player_SO;
    int TimerGA = 30;        // seconds between the pacing clock's reset and the next interstitial
    bool StartBool = false;  // the start-of-run cross-promotion has been requested
    bool ScenBool = false;   // true: neither read the store nor start the loader sequence
    float DelayTime = 0;     // game time of the pacing clock's last reset
    Ref<UiImage> _Bar;       // the loader screen's progress bar (its fill amount is animated)
    float _LerpTime = 4;     // speed of the loader bar's smoothing
    float _LoadDelay = 2;    // seconds before the game scene starts loading
    int _GameScene = 1;      // build index of the game scene

    static void reflect(Fields<SaveLoadSystem>& f);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Writes the record. The pause, focus and quit hooks save only once Start() has read it.
    void Save();
    // Reads every key on its own. A key that is missing, unreadable or of another kind keeps the
    // record's value (the authored default at launch), a number outside its field's range is held
    // to it and a skin selection of an item not owned falls back to the first owned one; each is
    // logged once and listed in repaired(). Every other key is used as stored.
    void Load();
    void UpdateKey();
    // Seconds of game time since DelayTime.
    float TimeDelay() const;
    // The loader bar's fill, 0 to 1.
    float barFill() const { return barFill_; }

    struct Repair {
        std::string key;
        std::string why;
    };
    // The keys the last Load() could not use as stored, and why.
    const std::vector<Repair>& repaired() const { return repaired_; }

  private:
    Routine LoaderSequence();
    void readInt(const PrefStore& s, const std::string& key, int& field, int lo, int hi);
    void readText(const PrefStore& s, const std::string& key, std::string& field);
    void repair(const std::string& key, std::string why);
    PrefStore* store() const;
    float barFill_ = 0;
    std::vector<Repair> repaired_;
    // Set once Start() has read the record from the store. Until then the record holds its
    // authored defaults, and a pause or quit that saved them (the game closed in its first
    // frame) would write them over the player's progress.
    bool recordRead_ = false;
};

}  // namespace snap
