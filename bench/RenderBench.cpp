// The renderer on a busy course: 20 figures of 11 parts, 40 props, 200 dollars and 30 rope
// lines, drawn offscreen at 1080x1920 (Mesa's software renderer on machines without a GPU).
// Reports draw calls, triangles, CPU time spent submitting a frame, and frames per second
// with the GPU work included. What the shipped levels draw at their busiest stops is
// LevelRenderBench.cpp's.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiSystem.h"

using namespace snap;

namespace {

// Builds one scripted scene and times the engine drawing it, in four benchmarks that each make a
// BusyCourse of their own. The constructor opens a small window for its GL context, then sets up
// the engine, the renderer and the objects, and leaves a message in error when the window or the
// renderer fails. A benchmark checks error first, runs engine->frame in its loop, with glFinish to
// wait for the GPU, and ends with report(). Setup stays outside the loop, so loading and building
// are not timed.
constexpr int kFigures = 20, kProps = 40, kDollars = 200, kRopes = 30;

std::shared_ptr<Material> colour(uint32_t hex) {
    auto m = std::make_shared<Material>();
    m->color = Color::hex(hex);
    return m;
}

struct BusyCourse {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    std::string error;

    // If the window can't be made this returns early with engine and renderer still null, so
    // callers must look at error before touching either. A renderer that is not ready also fills
    // error.
    BusyCourse(int width, int height, int samples = 4) {
        WindowSettings ws;
        ws.headless = true;
        ws.width = ws.height = 64;
        window = Window::create(ws, error);
        if (!window) return;
        EngineConfig ec;
        ec.contentDir = SNAPLINE_CONTENT_DIR;
        ec.headless = true;
        ec.seed = 7;
        engine = std::make_unique<Engine>(ec);
        RendererSettings rs;
        rs.width = width;
        rs.height = height;
        rs.presentToWindow = false;
        rs.msaaSamples = samples;
        renderer = &engine->addService<Renderer>(*window, rs);
        if (!renderer->ready()) error = renderer->error();
        build();
    }
    ~BusyCourse() {
        engine.reset();  // GL objects go while the context is still there
        window.reset();
    }

    Scene& scene() { return engine->scene(); }
    // Position and scale are relative to parent, and a null parent makes a root object. Props and
    // dollars pass a null material. The returned renderer lets the caller change a flag, as the
    // floor does with castShadows.
    MeshRenderer* add(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 at,
                      Transform* parent = nullptr, Vec3 scaleBy = Vec3::one()) {
        GameObject* o = scene().createObject(name, parent);
        o->transform().setLocalPosition(at);
        o->transform().setLocalScale(scaleBy);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::move(mat);
        return r;
    }
    void build() {
        GameObject* cam = scene().createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 4, -1});
        cam->transform().setRotation(Quat::euler(24, 0, 0));
        cam->addComponent<Camera>();
        {
            auto* sun = scene().createObject("Sun")->addComponent<Light>();
            sun->transform().setRotation(Quat::euler(55, 30, 0));
        }
        add("Floor", Mesh::plane(6, 80), colour(0x86d65c), {0, 0, 30})->castShadows = false;
        buildFigures();
        Content& c = engine->content();
        auto crate = c.loadAsset<Mesh>("meshes/Crate.json");
        auto barrel = c.loadAsset<Mesh>("meshes/Barrel.json");
        // Integer division puts five props in a row and makes eight rows, z 6 to 27. Prop 7 is a
        // crate at x -2.2 + 2 * 1.1 = 0, y 0.5, z 6 + 1 * 3 = 9.
        for (int i = 0; i < kProps; ++i)
            add("Prop", i % 2 ? crate : barrel, nullptr,
                {-2.2f + (i % 5) * 1.1f, i % 2 ? 0.5f : 0.0f, 6 + (i / 5) * 3.0f});
        auto dollar = c.loadAsset<Mesh>("meshes/Dollar.json");
        for (int i = 0; i < kDollars; ++i)
            add("Dollar", dollar, nullptr,
                {-2.0f + (i % 20) * 0.2f, 0.4f + (i % 3) * 0.2f, 4 + (i / 20) * 1.5f});
        auto rope = colour(0xffffff);
        for (int i = 0; i < kRopes; ++i) {
            auto* line = scene().createObject("Rope")->addComponent<LineRenderer>();
            line->material = rope;
            // Even ropes get 2 points and odd ones 40, fifteen of each, so 630 points in all. The
            // count is set before the points because the loop below runs to positionCount().
            line->setPositionCount(2 + (i % 2) * 38);  // the newest rope waves with 40 points
            for (int p = 0; p < line->positionCount(); ++p)
                line->setPosition(p, {-2.0f + p * 0.1f, 1.2f + 0.1f * std::sin(p * 0.5f), 5.0f + i});
        }
    }
    // The eleven parts hang from a root named Enemy, and BM_RenderSubmissionBodiesBetweenSteps
    // finds figures by that name among the scene's roots, so renaming it would quietly drop them
    // from that run. Meshes and materials are made once and shared by the 20 figures.
    void buildFigures() {
        auto skin = colour(0xffc999), shirt = colour(0xff4d4d), pants = colour(0x27344f);
        auto head = Mesh::sphere(0.2f), torso = Mesh::capsule(0.2f, 0.62f),
             pelvis = Mesh::box({0.38f, 0.2f, 0.24f});
        auto limb = Mesh::capsule(0.5f, 2);
        for (int f = 0; f < kFigures; ++f) {
            GameObject* root = scene().createObject("Enemy");
            // Four rows of five: figure 13 stands at x -2 + 3 = 1 and z 8 + 2 * 4 = 16.
            root->transform().setPosition({-2.0f + (f % 5), 0, 8 + (f / 5) * 4.0f});
            Transform* t = &root->transform();
            add("Head", head, skin, {0, 1.78f, 0}, t);
            add("Torso", torso, shirt, {0, 1.32f, 0}, t);
            add("Pelvis", pelvis, pants, {0, 0.98f, 0}, t);
            for (float side : {-1.0f, 1.0f}) {
                add("Arm", limb, shirt, {0.3f * side, 1.4f, 0}, t, {0.14f, 0.1f, 0.14f});
                add("Forearm", limb, skin, {0.32f * side, 1.1f, 0}, t, {0.12f, 0.1f, 0.12f});
                add("Thigh", limb, pants, {0.11f * side, 0.7f, 0}, t, {0.18f, 0.12f, 0.18f});
                add("Shin", limb, pants, {0.11f * side, 0.3f, 0}, t, {0.16f, 0.12f, 0.16f});
            }
        }
    }
    // Call it after the loop: these are what stats() holds after the last frame, not averages.
    void report(benchmark::State& state) {
        const RenderStats& s = renderer->stats();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["shadow_draw_calls"] = s.shadowDrawCalls;
        state.counters["triangles"] = s.triangles;
        state.counters["objects_drawn"] = s.instances;
    }
};

// Submission only: the frame's CPU cost in present(), as the renderer measures it.
void BM_RenderSubmission(benchmark::State& state) {
    BusyCourse course(1080, 1920);
    if (!course.error.empty()) {
        state.SkipWithError(("no GL ES 3.0 context: " + course.error).c_str());
        return;
    }
    double cpuMs = 0, gatherMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        course.engine->frame(1.0f / 60.0f);
        cpuMs += course.renderer->stats().cpuMs;
        gatherMs += course.renderer->stats().gatherMs;
        ++frames;
        glFinish();  // keep the GPU queue from growing into the next frame's numbers
    }
    state.counters["submit_cpu_ms"] = cpuMs / static_cast<double>(frames);
    state.counters["gather_ms"] = gatherMs / static_cast<double>(frames);
    // Taken from the last frame alone, unlike the two means above.
    state.counters["present_ms"] = course.renderer->stats().presentMs;
    course.report(state);
}
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMillisecond)->Iterations(60);

// The same course with every figure and dollar a body between physics steps, as in a burst of
// knock-outs: each is drawn part of the way from its pose at the last step.
void BM_RenderSubmissionBodiesBetweenSteps(benchmark::State& state) {
    BusyCourse course(1080, 1920);
    if (!course.error.empty()) {
        state.SkipWithError(("no GL ES 3.0 context: " + course.error).c_str());
        return;
    }
    std::vector<Transform*> bodies;
    // Only roots are looked at, so a figure counts once and not by its parts: 20 figures and 200
    // dollars make 220 bodies. The pointers are kept for the whole run, so nothing in the loop may
    // destroy these objects.
    for (GameObject* o : course.scene().roots())
        if (o->name() == "Enemy" || o->name() == "Dollar") bodies.push_back(&o->transform());
    double gatherMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (Transform* t : bodies) {
            // The start is 0.05 higher and 5 degrees off the current pose, so there is a
            // difference to blend across. The time this loop takes is in the iteration but not in
            // gather_ms.
            t->setStepStart(t->position() + Vec3{0, 0.05f, 0}, t->rotation() * Quat::euler(0, 5, 0));
            t->setStepEnd();
        }
        course.engine->frame(1.0f / 60.0f);
        gatherMs += course.renderer->stats().gatherMs;
        ++frames;
        glFinish();
    }
    state.counters["gather_ms"] = gatherMs / static_cast<double>(frames);
    state.counters["bodies"] = static_cast<double>(bodies.size());
    course.report(state);
}
BENCHMARK(BM_RenderSubmissionBodiesBetweenSteps)->Unit(benchmark::kMillisecond)->Iterations(60);

// A whole offscreen frame, waiting for the picture to be finished: width, height, MSAA samples.
void BM_RenderFrameOffscreen(benchmark::State& state) {
    BusyCourse course(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)));
    if (!course.error.empty()) {
        state.SkipWithError(("no GL ES 3.0 context: " + course.error).c_str());
        return;
    }
    for (auto _ : state) {
        course.engine->frame(1.0f / 60.0f);
        glFinish();
    }
    // A rate is the count over the elapsed time, and UseRealTime in the registration makes that
    // wall time: 30 frames in 0.6 s give 50.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    course.report(state);
}
// The skin shop over the course: a panel and seven turning gun models (six tiles and the
// preview) drawn in the UI. Frames alternate between the course alone and the course with the
// shop, so both figures and their ratio come from the same run.
void BM_RenderShopModels(benchmark::State& state) {
    BusyCourse course(1080, 1920);
    if (!course.error.empty()) {
        state.SkipWithError(("no GL ES 3.0 context: " + course.error).c_str());
        return;
    }
    Engine& e = *course.engine;
    e.exposeService<UiLayer>(e.addService<UiSystem>());
    GameObject* root = course.scene().createObject("ShopCanvas");
    Canvas* canvas = root->addComponent<Canvas>();
    root->addComponent<RectTransform>();
    auto place = [&](const char* name, Vec2 at, float size) {
        GameObject* o = course.scene().createObject(name, &root->transform());
        auto* r = o->addComponent<RectTransform>();
        r->anchoredPosition = at;
        r->sizeDelta = {size, size};
        return o;
    };
    place("Panel", {0, 0}, 980)->addComponent<UiImage>()->color = Color::hex(0x1c2433);
    for (int i = 0; i < 7; ++i) {
        // Models 0 to 5 fill two rows of three and model 6 is the larger preview. Model 4 sits at
        // x (4 % 3 - 1) * 300 = 0, y 1 * -310 = -310.
        bool preview = i == 6;
        GameObject* o = place("Model", preview ? Vec2{0, 555} : Vec2{(i % 3 - 1) * 300.0f, (i / 3) * -310.0f},
                              preview ? 400.0f : 236.0f);
        auto* m = o->addComponent<UiModel>();
        char path[64];
        // Doubling i picks seven different files, Gun00 to Gun12, so no two models load the same
        // one.
        std::snprintf(path, sizeof path, "meshes/skins/Gun%02d.json", i * 2);
        m->mesh = e.content().loadAsset<Mesh>(path);
        o->transform().setLocalRotation(Quat::euler(0, i * 40.0f, 0));
    }
    double ms[2] = {0, 0};
    int64_t frames[2] = {0, 0};
    for (auto _ : state) {
        // An even number of frames done picks the course alone, an odd one the shop; the result
        // also indexes ms and frames.
        int shop = static_cast<int>(frames[0] + frames[1]) % 2;
        canvas->setEnabled(shop == 1);
        auto start = std::chrono::steady_clock::now();
        e.frame(1.0f / 60.0f);
        // The wait belongs inside the timed span: without it GPU work could run over into the next
        // frame, which is of the other kind.
        glFinish();
        ms[shop] +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames[shop];
    }
    double course_ms = ms[0] / std::max<int64_t>(frames[0], 1),
           shop_ms = ms[1] / std::max<int64_t>(frames[1], 1);
    state.counters["course_ms"] = course_ms;
    state.counters["with_shop_ms"] = shop_ms;
    state.counters["shop_over_course"] = shop_ms / course_ms;
    // With 40 iterations the last frame is number 39 counting from 0, which has the shop on, so
    // these counters describe the course with the shop.
    course.report(state);
}
BENCHMARK(BM_RenderShopModels)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

// Width, height and samples, in the order the benchmark reads its ranges. The second row against
// the first shows what multisampling costs; the third has a quarter of the first's pixels.
BENCHMARK(BM_RenderFrameOffscreen)
    ->Args({1080, 1920, 4})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->UseRealTime();

}  // namespace
