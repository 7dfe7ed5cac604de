/*
 * Loads JSON through the context's content folder; a missing folder or a DataError goes to
 * ctx.fail with the path or read error.
 */
#include "engine/scene/RenderAssets.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Content.h"

namespace snap {

Json readReferenced(const std::string& path, LoadContext& ctx) {
    if (!ctx.content) ctx.fail("expected a content folder to load \"" + path + "\" from");
    try {
        return ctx.content->readJson(path);
    } catch (const DataError& e) {
        ctx.fail(std::string("could not read the file it names: ") + e.what());
    }
}

}  // namespace snap
