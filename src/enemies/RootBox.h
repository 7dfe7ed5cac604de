// Switches off the box collider on an enemy's root (the volume the stop checker finds) once the
// enemy is activated. Its own file because platform/Collider.h and platform/Mesh.h both define
// snap::Bounds, so no file may include Collider.h beside a renderer header.
#pragma once

namespace snap {

class GameObject;

void disableRootBox(GameObject& root);

}  // namespace snap
