// Particle bursts: a ParticleSystem component throws `count` particles from a point with a
// random speed inside a cone around its object's up (spread 180 = every direction), under
// gravity and drag; each fades from startColor to endColor and resizes from startSize to
// endSize over its life. play(position) bursts at a world point; shared effects are played by
// many objects at many places. Particles simulate on scaled game time in LateUpdate and are
// drawn as round camera-facing quads, one draw call per system.
// Not here: GL (Renderer).
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
  public:
    int count = 24;  // per burst
    float speedMin = 2, speedMax = 6;
    float lifetimeMin = 0.4f, lifetimeMax = 0.9f;
    float gravity = 9.81f;  // m/s^2 downward
    float drag = 1.0f;      // fraction of speed lost per second
    float spread = 180;     // cone half-angle in degrees around the object's up
    float startSize = 0.25f, endSize = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    bool playOnStart = false;
    int maxParticles = 1000;

    static void reflect(Fields<ParticleSystem>& f);

    void play();               // at the object's position
    void play(Vec3 position);  // at a world point (the object does not move)
    void stop();               // removes every live particle
    bool isPlaying() const { return !particles_.empty(); }
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances every particle; LateUpdate calls it with the frame time.
    void simulate(float dt);
    float lifeFraction(const Particle& p) const {
        return p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1.0f;
    }

    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

  private:
    Vec3 randomDirection();
    std::vector<Particle> particles_;
    // Effects draw from their own source so that showing one never shifts the game's draws.
    Random rng_{0x5eed};
};

}  // namespace snap
