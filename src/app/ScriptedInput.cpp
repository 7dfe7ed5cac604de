/*
 * Turns a JSON list of timed inputs into steps sorted by time and plays them into the engine's
 * input and wall clock services. Parsing stops at the first bad entry, before a step has played,
 * while a target that cannot be found during play is logged as a warning and the run goes on. The
 * frame hook walks the sorted steps with one index, and a tap leaves its point behind for the
 * following frame to lift. Object names are looked up when their step plays, so a target may
 * appear long after loading.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace snap {
namespace {

// A headless run plays every frame up to the last input: an hour of game time is already
// minutes of wall time.
constexpr int kMaxScriptTime = 3600;

}  // namespace

std::vector<ScriptStep> loadScript(const std::filesystem::path& file) {
    return parseScript(readJsonFile(file, file.string()), file.string());
}

std::vector<ScriptStep> parseScript(const Json& json, const std::string& fileForMessages) {
    LoadContext ctx{fileForMessages, "", nullptr, {}, {}};
    // The code below counts on fail throwing: past these checks json is an array and "t" exists
    // and is a number.
    if (!json.is_array()) ctx.fail("expected a list of timed inputs like {\"t\": 1.5, \"tap\": [540, 900]}");
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < json.size(); ++i) {
        LoadContext::Scope s(ctx, std::to_string(i));
        const Json& e = json[i];
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number())
            ctx.fail("expected an entry with a game time \"t\" from 0 to " + std::to_string(kMaxScriptTime) +
                     " seconds");
        // Both ends are allowed, so 3600 passes and 3600.5 fails. The negated test also turns away
        // a NaN, for which both comparisons are false.
        if (!(e["t"].get<double>() >= 0 && e["t"].get<double>() <= kMaxScriptTime)) {
            LoadContext::Scope st(ctx, "t");
            ctx.fail("expected a game time from 0 to " + std::to_string(kMaxScriptTime) + " seconds, got " +
                     e["t"].dump());
        }
        ScriptStep step;
        step.time = e["t"].get<double>();
        int actions = 0;
        for (auto& [key, value] : e.items()) {
            LoadContext::Scope sk(ctx, key);
            if (key == "t") continue;
            ++actions;
            if (key == "tap") {
                step.kind = ScriptStep::Kind::Tap;
                step.point = FieldTraits<Vec2>::parse(value, ctx);
            } else if (key == "tap_object" || key == "click" || key == "key") {
                step.kind = key == "tap_object" ? ScriptStep::Kind::TapObject
                            : key == "click"    ? ScriptStep::Kind::Click
                                                : ScriptStep::Kind::Key;
                step.name = FieldTraits<std::string>::parse(value, ctx);
            } else if (key == "clock") {
                step.kind = ScriptStep::Kind::Clock;
                std::string text = FieldTraits<std::string>::parse(value, ctx);
                step.clockSet = WallClock::parse(text);
                std::optional<int64_t> shift = WallClock::parseShift(text);
                if (!step.clockSet && !shift)
                    ctx.fail(
                        "expected a shift like \"+25h\", \"-1h\", \"+90m\" or a time like "
                        "\"2027-01-01T09:00:00Z\", found \"" +
                        text + "\"");
                step.clockShift = shift.value_or(0);
            } else {
                ctx.fail("unknown input \"" + key + "\": expected tap, tap_object, click, key or clock");
            }
        }
        if (actions != 1) ctx.fail("expected exactly one of tap, tap_object, click, key or clock");
        steps.push_back(step);
    }
    // beginFrame needs time order. The stable sort keeps entries with the same "t" in the order
    // they have in the script.
    std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return steps;
}

namespace {

// There is one part even for an empty path, and "Enemy2/" gives "Enemy2" and an empty part. The
// parts are views into path and must not outlive its text.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        size_t slash = path.find('/', from);
        parts.push_back(path.substr(from, slash == std::string_view::npos ? slash : slash - from));
        if (slash == std::string_view::npos) return parts;
        from = slash + 1;
    }
}

// "Enemy" names "Enemy" and the numbered "Enemy1", "Enemy12"; not "EnemyBoss".
bool partNames(std::string_view part, std::string_view name) {
    if (name.substr(0, part.size()) != part) return false;
    std::string_view rest = name.substr(part.size());
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The object is named by the last part; the earlier parts name ancestors, nearest last.
bool pathNames(const std::vector<std::string_view>& parts, const GameObject& o) {
    // The last part has to equal the name exactly; a trailing number is allowed for ancestors
    // only.
    if (o.name() != parts.back()) return false;
    size_t left = parts.size() - 1;
    // For "Enemy/Arm/Head" and a Head inside Arm, Body and Enemy2, left is 2, then 1 at Arm, still
    // 1 at Body and 0 at Enemy2. Taking the nearest match leaves the most ancestors for the
    // remaining parts, so no fit is missed.
    for (Transform* t = o.transform().parent(); t && left > 0; t = t->parent())
        if (partNames(parts[left - 1], t->gameObject().name())) --left;
    return left == 0;
}

bool inPlayersFigure(const GameObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject().tag() == "Player";
}

void collect(const std::vector<std::string_view>& parts, GameObject& o, std::vector<GameObject*>& out) {
    if (o.isDestroying() || !o.activeInHierarchy()) return;
    if (pathNames(parts, o)) out.push_back(&o);
    for (Transform* child : o.transform().children()) collect(parts, child->gameObject(), out);
}

}  // namespace

std::vector<GameObject*> findScriptTargets(Engine& engine, std::string_view nameOrPath) {
    std::vector<std::string_view> parts = splitPath(nameOrPath);
    std::vector<GameObject*> found;
    // An empty name or a trailing slash finds nothing, instead of matching nameless objects.
    if (parts.back().empty()) return found;
    for (Scene* scene : {&engine.scene(), &engine.persistentScene()})
        for (GameObject* root : scene->roots()) collect(parts, *root, found);
    // Stable, so each group keeps the search order. The player's own objects stay in the list as a
    // last resort.
    std::stable_partition(found.begin(), found.end(), [](GameObject* o) { return !inPlayersFigure(*o); });
    return found;
}

// The steps have to be in time order, as parseScript returns them: beginFrame stops at the first
// one not yet due, and lastTime reads the last.
ScriptedInput::ScriptedInput(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

// Plays the steps that have come due, several in one frame if need be. The slack of 1e-9 s lets a
// step at 0.1 play on a frame whose time lands a rounding error below 0.1. Without an Input
// service the steps wait, so play can use the service without checking for it.
void ScriptedInput::beginFrame(Engine& engine) {
    Input* input = engine.service<Input>();
    if (!input) return;
    // Last frame's taps are lifted before new ones go down, so taps on neighbouring frames stay
    // separate presses. The list is cleared before play runs because play fills it again for the
    // next frame.
    for (Vec2 p : releases_) input->pushPointer({PointerEvent::Phase::Up, p, 0, false});
    releases_.clear();
    // The clock has already advanced to this frame's time.
    while (next_ < steps_.size() && steps_[next_].time <= engine.clock().time() + 1e-9)
        play(engine, steps_[next_++]);
}

void ScriptedInput::play(Engine& engine, const ScriptStep& step) {
    Input& input = *engine.service<Input>();
    auto tapAt = [&](Vec2 p) {
        input.pushPointer({PointerEvent::Phase::Down, p, 0, false});
        releases_.push_back(p);
    };
    switch (step.kind) {
        case ScriptStep::Kind::Tap:
            tapAt(step.point);
            return;
        case ScriptStep::Kind::Key:
            input.pushKey(step.name);
            return;
        case ScriptStep::Kind::Clock:
            if (WallClock* clock = engine.service<WallClock>()) {
                if (step.clockSet)
                    clock->set(*step.clockSet);
                else
                    clock->shift(step.clockShift);
                log::info("script: wall clock now " + WallClock::format(clock->now()));
            } else {
                log::warning("script: no wall clock to move at " + std::to_string(step.time) + " s");
            }
            return;
        case ScriptStep::Kind::TapObject: {
            std::vector<GameObject*> named = findScriptTargets(engine, step.name);
            std::optional<Vec2> p;
            // Stops at the first candidate that projects to a point. While projectToScreen is
            // unset the loop does not run and the step ends in the warning below.
            for (size_t i = 0; i < named.size() && !p && projectToScreen; ++i) p = projectToScreen(*named[i]);
            if (!p) {
                log::warning(
                    "script: cannot tap \"" + step.name + "\" at " + std::to_string(step.time) +
                    " s: " + (named.empty() ? "no active object has that name" : "it is not on screen"));
                return;
            }
            tapAt(*p);
            return;
        }
        case ScriptStep::Kind::Click: {
            GameObject* o = engine.find(step.name);
            // clickElement is called only when it is set and the object was found. The message
            // depends on o alone, so an unset clickElement is reported like an object without a
            // button.
            if (!o || !clickElement || !clickElement(*o))
                log::warning(
                    "script: cannot click \"" + step.name + "\" at " + std::to_string(step.time) + " s: " +
                    (o ? "it is not a button that can be pressed now" : "no active object has that name"));
            return;
        }
    }
}

}  // namespace snap
