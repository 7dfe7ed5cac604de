/*
 * Plays keyframed clips on a tree of transforms and parses those clips from JSON. On a frame,
 * advance asks the controller which clip the stored booleans select, has switchTo capture the
 * starting pose and targets when that index changes, moves the two clocks, and lets apply blend
 * from the captured pose to the sampled one. from_ and targets_ run parallel to the tracks of the
 * current clip, so apply depends on switchTo having rebuilt them. The parser rejects unsorted
 * keys, which lets sampling use a binary search.
 */
#include "engine/scene/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(Animator)

namespace {

// The pair of keys around t and how far between them it lies.
struct Span {
    const AnimationKey* a;
    const AnimationKey* b;
    float f;
};

// Needs a non-empty list sorted by time; both samplers test for empty first. A time outside the
// keys holds the nearest end key, with a and b the same and f 0.
Span span(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return {&keys.front(), &keys.front(), 0};
    if (t >= keys.back().time) return {&keys.back(), &keys.back(), 0};
    // Finds the first key later than t. The returns above leave t strictly inside the list, so
    // next is not the end and next - 1 exists. With keys at 0, 0.3 and 0.6, t = 0.45 gives a =
    // 0.3, b = 0.6 and f = 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float len = b.time - a.time;
    return {&a, &b, len > 0 ? (t - a.time) / len : 0};
}

}  // namespace

Vec3 AnimationTrack::sample(float t) const {
    if (keys.empty()) return {};
    Span s = span(keys, t);
    return lerp(s.a->value, s.b->value, s.f);
}

Quat AnimationTrack::sampleRotation(float t) const {
    if (keys.empty()) return {};
    Span s = span(keys, t);
    // Two keys 360 degrees apart on one axis are the same orientation here, so a full turn needs
    // keys in between.
    return slerp(Quat::euler(s.a->value), Quat::euler(s.b->value), s.f);
}

int AnimatorController::select(const std::unordered_map<std::string, bool>& values) const {
    // Counting down lets later clips win: if the clips at 1 and 2 both have a true parameter, the
    // result is 2. A parameter that was not set counts as false.
    for (int i = static_cast<int>(clips.size()) - 1; i >= 0; --i) {
        const std::string& when = clips[static_cast<size_t>(i)].when;
        if (when.empty()) continue;
        auto it = values.find(when);
        if (it != values.end() && it->second) return i;
    }
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].when.empty()) return static_cast<int>(i);
    return -1;
}

void Animator::reflect(Fields<Animator>& f) {
    f.add("controller", &Animator::controller).add("speed", &Animator::speed, 0.0f, 100.0f);
}

// An unknown name is warned about once and still stored, so it takes effect if a controller that
// uses it is assigned later. Without a controller, each name counts as unknown.
void Animator::setBool(const std::string& name, bool value) {
    const bool known = controller && std::find(controller->parameters.begin(), controller->parameters.end(),
                                               name) != controller->parameters.end();
    if (!known && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        log::warning("Animator on " + gameObject().path() + ": no parameter \"" + name +
                     "\" in its controller");
    }
    values_[name] = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

const std::string& Animator::currentClip() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    if (!controller || current_ < 0 || current_ >= static_cast<int>(controller->clips.size())) return none;
    return controller->clips[static_cast<size_t>(current_)].name;
}

void Animator::Update() {
    advance(engine().clock().deltaTime());
}

void Animator::advance(float dt) {
    if (!controller) return;
    int want = controller->select(values_);
    if (want != current_) switchTo(want);
    if (current_ < 0) return;
    const AnimationClip& clip = controller->clips[static_cast<size_t>(current_)];
    time_ += dt * speed;
    // The fade runs on the same scaled time as the clip: at speed 2 a crossfade of 0.15 ends after
    // 0.075 seconds, and at speed 0 it stands still.
    fade_ += dt * speed;
    // Looping keeps the remainder: at length 0.6, a time of 0.7 becomes 0.1. A clip that does not
    // loop holds its final moment.
    if (clip.length > 0) time_ = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
    // A crossfade of 0 or less skips both the blend and the division.
    float weight = controller->crossfade > 0 ? clamp01(fade_ / controller->crossfade) : 1.0f;
    apply(clip, weight);
}

void Animator::switchTo(int clip) {
    // Read before current_ is overwritten. It also holds after a spell with no clip, since that
    // leaves current_ at -1.
    bool first = current_ < 0;
    current_ = clip;
    time_ = 0;
    fade_ = 0;
    from_.clear();
    targets_.clear();
    if (clip < 0) return;
    const AnimationClip& c = controller->clips[static_cast<size_t>(clip)];
    for (size_t i = 0; i < c.tracks.size(); ++i) {
        Transform* t = c.tracks[i].path.empty() ? &transform() : transform().find(c.tracks[i].path);
        // A path that finds nothing still gets an entry, which keeps track i, targets_[i] and
        // from_[i] aligned.
        targets_.push_back(t ? &t->gameObject() : nullptr);
        // Takes the pose as it stands now, even halfway through another fade, so an interrupted
        // fade continues without a jump.
        from_.push_back(t ? FadeStart{t->localPosition(), t->localScale(), t->localRotation()} : FadeStart{});
    }
    if (first) fade_ = controller->crossfade;  // the first clip starts in its own pose
}

Transform* Animator::target(size_t track) {
    GameObject* o = targets_[track].get();
    return o ? &o->transform() : nullptr;
}

// w runs from 0, the pose captured by switchTo, to 1, the clip's own pose: a start x of 2 and a
// sampled x of 4 give 3 at w = 0.5. A property without a track in this clip stays where the
// previous clip left it.
void Animator::apply(const AnimationClip& clip, float w) {
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        Transform* t = target(i);
        const AnimationTrack& tr = clip.tracks[i];
        if (!t || tr.keys.empty()) continue;
        switch (tr.property) {
            case AnimationTrack::Property::Position:
                t->setLocalPosition(lerp(from_[i].position, tr.sample(time_), w));
                break;
            case AnimationTrack::Property::Scale:
                t->setLocalScale(lerp(from_[i].scale, tr.sample(time_), w));
                break;
            case AnimationTrack::Property::Rotation:
                t->setLocalRotation(slerp(from_[i].rotation, tr.sampleRotation(time_), w));
                break;
        }
    }
}

// ---- Designer data ----

namespace {

// The order must match AnimationTrack::Property, because parseTrack casts the index found here to
// the enum: "scale" is at 2, which is Scale.
const char* const kPropertyNames[] = {"position", "rotation", "scale"};

template <class T>
T readOr(const Json& j, const char* key, T fallback, LoadContext& ctx) {
    if (!j.contains(key)) return fallback;
    LoadContext::Scope s(ctx, key);
    return FieldTraits<T>::parse(j[key], ctx);
}

void checkKeys(const Json& j, std::initializer_list<const char*> known, const char* what, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail(std::string("expected ") + what + " object, got " + jsonTypeName(j));
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
            LoadContext::Scope s(ctx, key);
            ctx.fail("unknown field \"" + key + "\" of " + what);
        }
    }
}

AnimationKey parseKey(const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number())
        ctx.fail("expected a key [time, [x, y, z]], got " + j.dump());
    float time;
    {
        LoadContext::Scope s(ctx, "0");
        time = FieldTraits<float>::parse(j[0], ctx);
    }
    LoadContext::Scope s(ctx, "1");
    return {time, FieldTraits<Vec3>::parse(j[1], ctx)};
}

AnimationTrack parseTrack(const Json& j, float length, LoadContext& ctx) {
    checkKeys(j, {"path", "property", "keys", "comment"}, "an animation track", ctx);
    AnimationTrack t;
    t.path = readOr<std::string>(j, "path", "", ctx);
    std::string prop = readOr<std::string>(j, "property", "rotation", ctx);
    auto it = std::find_if(std::begin(kPropertyNames), std::end(kPropertyNames),
                           [&](const char* n) { return prop == n; });
    if (it == std::end(kPropertyNames)) {
        LoadContext::Scope s(ctx, "property");
        ctx.fail("expected \"position\", \"rotation\" or \"scale\", got \"" + prop + "\"");
    }
    t.property = static_cast<AnimationTrack::Property>(it - std::begin(kPropertyNames));
    LoadContext::Scope s(ctx, "keys");
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        ctx.fail("expected a non-empty list of keys");
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        LoadContext::Scope k(ctx, std::to_string(i));
        AnimationKey key = parseKey(j["keys"][i], ctx);
        // Equal times pass and make a step: with two middle keys at 0.3, span blends towards the
        // first before 0.3 and starts from the second at 0.3.
        if (!t.keys.empty() && key.time < t.keys.back().time)
            ctx.fail("expected key times in increasing order");
        if (key.time < 0 || key.time > length)
            ctx.fail("expected a key time from 0 to the clip length " + std::to_string(length));
        t.keys.push_back(key);
    }
    return t;
}

AnimationClip parseClip(const Json& j, const std::vector<std::string>& params, LoadContext& ctx) {
    checkKeys(j, {"name", "when", "length", "loop", "tracks", "comment"}, "an animation clip", ctx);
    AnimationClip c;
    c.name = readOr<std::string>(j, "name", "", ctx);
    c.when = readOr<std::string>(j, "when", "", ctx);
    if (!c.when.empty() && std::find(params.begin(), params.end(), c.when) == params.end()) {
        LoadContext::Scope s(ctx, "when");
        ctx.fail("expected one of the controller's parameters, got \"" + c.when + "\"");
    }
    // Read before the tracks, whose key times are checked against it.
    c.length = readOr(j, "length", c.length, ctx);
    if (c.length <= 0) {
        LoadContext::Scope s(ctx, "length");
        ctx.fail("expected a clip length above 0");
    }
    c.loop = readOr(j, "loop", true, ctx);
    if (j.contains("tracks")) {
        LoadContext::Scope s(ctx, "tracks");
        if (!j["tracks"].is_array()) ctx.fail("expected a list of tracks");
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            LoadContext::Scope k(ctx, std::to_string(i));
            c.tracks.push_back(parseTrack(j["tracks"][i], c.length, ctx));
        }
    }
    return c;
}

std::shared_ptr<void> loadControllerAsset(const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        // A referenced file gets its own context, so an error names that file and a JSON path
        // counted from its top.
        LoadContext inner{path, "", ctx.content, {}, {}};
        return AnimatorController::fromJson(readReferenced(path, ctx), inner);
    }
    return AnimatorController::fromJson(j, ctx);
}

const bool kRegistered = [] {
    Content::registerAssetLoader(typeid(AnimatorController), loadControllerAsset);
    return true;
}();

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, LoadContext& ctx) {
    checkKeys(j, {"type", "parameters", "clips", "crossfade", "comment"}, "an AnimatorController", ctx);
    if (!j.contains("type") || j["type"] != "AnimatorController")
        ctx.fail("expected an object with \"type\": \"AnimatorController\"");
    auto c = std::make_shared<AnimatorController>();
    // Parameters come before the clips because parseClip checks each "when" against them.
    c->parameters = readOr(j, "parameters", c->parameters, ctx);
    c->crossfade = readOr(j, "crossfade", c->crossfade, ctx);
    LoadContext::Scope s(ctx, "clips");
    if (!j.contains("clips") || !j["clips"].is_array() || j["clips"].empty())
        ctx.fail("expected a non-empty list of clips");
    for (size_t i = 0; i < j["clips"].size(); ++i) {
        LoadContext::Scope k(ctx, std::to_string(i));
        c->clips.push_back(parseClip(j["clips"][i], c->parameters, ctx));
    }
    return c;
}

}  // namespace snap
