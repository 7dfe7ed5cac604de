#include "app/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"

namespace snap {

std::vector<ScriptStep> loadScript(const std::filesystem::path& file) {
    LoadContext ctx{file.string(), "", nullptr, {}, {}};
    std::ifstream in(file, std::ios::binary);
    if (!in) ctx.fail("expected a readable script file");
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
        j = Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        ctx.fail(std::string("expected valid JSON (") + e.what() + ")");
    }
    return parseScript(j, file.string());
}

std::vector<ScriptStep> parseScript(const Json& json, const std::string& fileForMessages) {
    LoadContext ctx{fileForMessages, "", nullptr, {}, {}};
    if (!json.is_array()) ctx.fail("expected a list of timed inputs like {\"t\": 1.5, \"tap\": [540, 900]}");
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < json.size(); ++i) {
        LoadContext::Scope s(ctx, std::to_string(i));
        const Json& e = json[i];
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0)
            ctx.fail("expected an entry with a game time \"t\" of 0 or more seconds");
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
            } else {
                ctx.fail("unknown input \"" + key + "\": expected tap, tap_object, click or key");
            }
        }
        if (actions != 1) ctx.fail("expected exactly one of tap, tap_object, click or key");
        steps.push_back(step);
    }
    std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return steps;
}

ScriptedInput::ScriptedInput(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

void ScriptedInput::beginFrame(Engine& engine) {
    Input* input = engine.service<Input>();
    if (!input) return;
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
        case ScriptStep::Kind::TapObject: {
            GameObject* o = engine.find(step.name);
            std::optional<Vec2> p = o && projectToScreen ? projectToScreen(*o) : std::nullopt;
            if (!p) {
                log::warning("script: cannot tap \"" + step.name + "\" at " + std::to_string(step.time) +
                             " s: " + (o ? "it is not on screen" : "no active object has that name"));
                return;
            }
            tapAt(*p);
            return;
        }
        case ScriptStep::Kind::Click: {
            GameObject* o = engine.find(step.name);
            if (!o || !clickElement || !clickElement(*o))
                log::warning(
                    "script: cannot click \"" + step.name + "\" at " + std::to_string(step.time) + " s: " +
                    (o ? "it is not a button that can be pressed now" : "no active object has that name"));
            return;
        }
    }
}

}  // namespace snap
