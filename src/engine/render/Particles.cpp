/*
 * Keeps the particles of a system's bursts in one vector: play appends new ones at a point,
 * simulate ages, moves and finally drops them, and LateUpdate calls simulate with the frame's
 * delta time. Enabling adds the component to the render registry and disabling takes it out. The
 * destructor removes it once more, so the registry is not left with a dangling pointer.
 */
#include "engine/render/Particles.h"

#include "engine/render/internal/RenderRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

SNAP_COMPONENT(ParticleSystem)

void ParticleSystem::reflect(Fields<ParticleSystem>& f) {
    f.add("count", &ParticleSystem::count, 0, 10000)
        .add("speedMin", &ParticleSystem::speedMin)
        .add("speedMax", &ParticleSystem::speedMax)
        .add("lifetimeMin", &ParticleSystem::lifetimeMin, 0.0f, 60.0f)
        .add("lifetimeMax", &ParticleSystem::lifetimeMax, 0.0f, 60.0f)
        .add("gravity", &ParticleSystem::gravity)
        .add("drag", &ParticleSystem::drag, 0.0f, 100.0f)
        .add("spread", &ParticleSystem::spread, 0.0f, 180.0f)
        .add("startSize", &ParticleSystem::startSize, 0.0f, 100.0f)
        .add("endSize", &ParticleSystem::endSize, 0.0f, 100.0f)
        .add("startColor", &ParticleSystem::startColor)
        .add("endColor", &ParticleSystem::endColor)
        .add("playOnStart", &ParticleSystem::playOnStart)
        .add("maxParticles", &ParticleSystem::maxParticles, 1, 100000);
}

void ParticleSystem::play() {
    play(transform().position());
}

Vec3 ParticleSystem::randomDirection() {
    Random& rng = rng_;
    // Uniform over the spherical cap of the cone: cos(theta) uniform in [cos(spread), 1].
    float cosMax = std::cos(spread * kDeg2Rad);
    float z = rng.range(cosMax, 1.0f);
    float phi = rng.range(0.0f, 2 * kPi);
    // Rounding can bring 1 - z * z just below zero when z is near 1 or -1, and the root of that
    // would be NaN.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 local{r * std::cos(phi), z, r * std::sin(phi)};
    return transform().rotation() * local;
}

void ParticleSystem::play(Vec3 position) {
    Random& rng = rng_;
    // Particles left from earlier bursts count toward the cap: with 990 alive, maxParticles 1000
    // and count 24, this burst adds 10.
    for (int i = 0; i < count && aliveCount() < maxParticles; ++i) {
        Particle p;
        p.position = position;
        p.velocity = randomDirection() * rng.range(speedMin, std::max(speedMin, speedMax));
        p.lifetime = rng.range(lifetimeMin, std::max(lifetimeMin, lifetimeMax));
        particles_.push_back(p);
    }
}

void ParticleSystem::stop() {
    particles_.clear();
}

void ParticleSystem::simulate(float dt) {
    // The clamp stops a long frame from reversing the motion: drag 100 with dt 0.02 would
    // otherwise give a factor of -1.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Start() {
    if (playOnStart) play();
}

void ParticleSystem::LateUpdate() {
    simulate(engine().clock().deltaTime());
}

void ParticleSystem::OnEnable() {
    RenderRegistry<ParticleSystem>::add(this);
}
void ParticleSystem::OnDisable() {
    RenderRegistry<ParticleSystem>::remove(this);
}
ParticleSystem::~ParticleSystem() {
    RenderRegistry<ParticleSystem>::remove(this);
}

}  // namespace snap
