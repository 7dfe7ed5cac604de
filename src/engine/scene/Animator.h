// Animator component: boolean parameters choose one of a few authored clips, and the clip's
// keyframed tracks move the local position, rotation or scale of children found by path
// (a walk cycle swinging "LegL" and "LegR"). Clip choice: the last clip whose "when"
// parameter is true, else the first clip without one. A change of clip cross-fades from the
// pose where it was. Runs in Update on scaled game time; a disabled animator leaves the pose.
//   {"type": "AnimatorController", "parameters": ["Walk"], "crossfade": 0.15,
//    "clips": [{"name": "Idle", "length": 1, "tracks": []},
//              {"name": "Walk", "when": "Walk", "length": 0.6, "loop": true, "tracks": [
//                {"path": "LegL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.3, [-30, 0, 0]], [0.6,
//                [30, 0, 0]]]}]}]}
// Positions and scales interpolate linearly, rotations (Euler degrees in data) spherically.
// Not here: skinning, blend trees, events.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct AnimationKey {
    float time = 0;
    Vec3 value;
};

struct AnimationTrack {
    enum class Property { Position, Rotation, Scale };
    std::string path;  // child path from the animator's object; "" is the object itself
    Property property = Property::Rotation;
    std::vector<AnimationKey> keys;  // by increasing time
    // Position and scale: the value at t; rotation: the Euler angles at the neighbouring keys
    // are blended by slerp (sampleRotation).
    Vec3 sample(float t) const;
    Quat sampleRotation(float t) const;
};

struct AnimationClip {
    std::string name;
    std::string when;  // the bool parameter that selects this clip; "" for the default clip
    float length = 1;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorController {
    std::vector<std::string> parameters;
    std::vector<AnimationClip> clips;
    float crossfade = 0.15f;  // seconds

    // The clip the parameters select, or -1.
    int select(const std::unordered_map<std::string, bool>& values) const;
    static std::shared_ptr<AnimatorController> fromJson(const Json& json, LoadContext& ctx);
};

class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    static void reflect(Fields<Animator>& f);

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    // "" when no clip plays.
    const std::string& currentClip() const;
    float clipTime() const { return time_; }

    void Update() override;
    // Advances by dt seconds (Update calls it with the frame time).
    void advance(float dt);

  private:
    void switchTo(int clip);
    void apply(const AnimationClip& clip, float weight);
    Transform* target(size_t track);

    std::unordered_map<std::string, bool> values_;
    int current_ = -1;
    float time_ = 0;
    float fade_ = 0;  // seconds since the last switch
    struct FadeStart {
        Vec3 position, scale;
        Quat rotation;
    };
    std::vector<FadeStart> from_;           // per track of the current clip
    std::vector<Ref<GameObject>> targets_;  // per track of the current clip
    std::vector<std::string> warned_;
};

}  // namespace snap
