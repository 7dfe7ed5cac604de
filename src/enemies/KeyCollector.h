// The key counter on the play screen: one icon per slot (three), shown for the keys already
// held. A collected key's icon starts at _KeyStart, swells, and flies into its slot. Hidden
// during the tutorial levels. The shooter reaches it through `instance` and plays _KeyPart
// where the key was hit.
// _KeyStart must share the icons' parent and anchors: its place is read from the RectTransforms.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"

namespace snap {

struct KeyCollectorSettings {
    int lastTutorialLevel = 2;  // the counter is hidden up to this _TutorialLevel
    float swellScale = 5, swellTime = 0.3f, settleTime = 0.7f;
    float flyDelay = 0.2f, flyTime = 1.5f;
    float landPunch = 0.1f, landTime = 0.3f;  // the punch on arrival peaks at 1 + landPunch
    float glowTime = 0.6f;                    // _KeyCanvasFX flashes and fades over this
};

class KeyCollector : public Component {
  public:
    static Ref<KeyCollector> instance;

    std::vector<Ref<GameObject>> _Keys;
    Ref<GameObject> _KeyStart;
    Ref<ParticleSystem> _KeyPart;
    Ref<UiImage> _KeyCanvasFX;
    Ref<GameObject> _KeyGO;
    KeyCollectorSettings settings;

    static void reflect(Fields<KeyCollector>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void _KeyMove();

  private:
    Vec3 startOffsetFor(const GameObject& icon) const;
    void flashGlow();
    std::vector<Vec3> homes_;  // each icon's own local position
};

}  // namespace snap
