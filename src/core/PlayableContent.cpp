#include "core/PlayableContent.h"

#include "core/Level_Arry.h"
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
    Content& content = engine.content();
    content.loadTemplate(engine.scenePath(kGameSceneIndex));
    auto record = content.loadAsset<PlayerSo>(kPlayerRecordPath);
    // The catalogue's courses compile when first played, except the one this start plays first.
    if (!std::filesystem::exists(content.root() / kLevelCataloguePath)) return;
    auto catalogue = content.loadAsset<Level_Arry>(kLevelCataloguePath);
    if (const TemplateRef* first = catalogue->courseFor(record->_TutorialLevel, record->_Level))
        content.loadTemplate(first->path);
}

}  // namespace snap
