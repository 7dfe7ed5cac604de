// Kept apart from EnemyWorld.h: platform/Collider.h cannot share a file with renderer headers.
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace snap::test {

GameObject* staticBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, int layer) {
    GameObject* o = scene.createObject(name);
    o->transform().setPosition(position);
    o->setLayer(layer);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

GameObject* dynamicBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, float mass) {
    GameObject* o = staticBox(scene, name, position, size, 0);
    o->addComponent<Rigidbody>()->setMass(mass);
    return o;
}

}  // namespace snap::test
