// Shared by the render asset loaders (materials, meshes, animator controllers).
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

// The JSON of a file another file names; a missing or unreadable file fails in the naming
// file's context ("meshes/Crate.json: /parts/0/material: ...") so the designer sees both.
Json readReferenced(const std::string& path, LoadContext& ctx);

}  // namespace snap
