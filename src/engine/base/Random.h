// The game's random source: seedable, so a headless run with --seed repeats exactly.
// Integer ranges exclude the upper bound; float ranges include both ends.
#pragma once

#include <cstdint>
#include <random>

#include "engine/base/Math.h"

namespace snap {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    // [lo, hi], either order.
    float range(float lo, float hi);
    // [0, 1]
    float value() { return range(0.0f, 1.0f); }
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    // Uniformly distributed over all rotations.
    Quat rotationUniform();

  private:
    std::mt19937_64 gen_;
};

}  // namespace snap
