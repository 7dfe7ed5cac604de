#include "core/PlayableContent.h"

#include "core/PlayerSo.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"

namespace snap {

void checkPlayableContent(Engine& engine) {
    if (engine.sceneCount() <= kGameSceneIndex)
        throw DataError("scenes.json", "/scenes",
                        "expected the loader (0) and the game scene (1), found " +
                            std::to_string(engine.sceneCount()) + " scene(s)");
    // Compiled now rather than when the loader hands over; the cache keeps it for then.
    engine.content().loadTemplate(engine.scenePath(kGameSceneIndex));
    engine.content().loadAsset<PlayerSo>(kPlayerRecordPath);
}

}  // namespace snap
