// Meshes, materials, animation and particles without a GL context.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTween.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Content.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

// One primitive with the full extent it should span on x, y and z, not half extents: a sphere of
// radius 0.5 expects 1 on each axis, and a capsule's height of 2 includes its round ends.
struct ShapeCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;  // expected bounds
};

TEST(RenderMeshes, PrimitivesFaceOutwardAndHaveTheEditorSizes) {
    // The round shapes reach their full width only if the ring has vertices on both the x and z
    // axes, which 16 segments allow because 16 divides by four. With 18 segments the nearest
    // vertex to the z axis would lie 10 degrees off, giving a depth near 0.985 and failing the
    // 1e-3 tolerance.
    const ShapeCase cases[] = {
        {"box", Mesh::box({1, 2, 3}), {1, 2, 3}},
        {"sphere", Mesh::sphere(0.5f, 16), {1, 1, 1}},
        {"capsule", Mesh::capsule(0.5f, 2, 16), {1, 2, 1}},
        {"cylinder", Mesh::cylinder(0.5f, 2, 16), {1, 2, 1}},
        {"cone", Mesh::cone(0.5f, 1, 16), {1, 1, 1}},
        {"plane", Mesh::plane(10, 10), {10, 0, 10}},
    };
    for (const ShapeCase& c : cases) {
        const Mesh& m = *c.mesh;
        Vec3 size = m.bounds().max - m.bounds().min;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], c.size[a], 1e-3f) << c.name << " axis " << a;
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Wrong triangles are counted rather than reported one by one, so a flipped shape gives a
        // single message with its name.
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            // The direction of the cross product follows the winding, and its length is twice the
            // triangle's area, which is why near-zero lengths are skipped: they have no usable
            // direction. The three vertex normals are summed without averaging, since only the
            // sign of the dot product counts.
            Vec3 face = cross(b.position - a.position, d.position - a.position);
            if (face.length() < 1e-7f) continue;  // the pole rows of round shapes
            if (dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name << ": triangles must wind so cross(b - a, c - a) points out";
    }
}

// Gives the tests a complete engine that reads the project's content folder. GoogleTest constructs
// a new fixture object for each test, so scene objects and changed components do not carry over
// from one to the next.
class RenderData : public ::testing::Test {
  protected:
    // The file name is a label for error messages: the tests of broken descriptions pass their own
    // and look for it in the text.
    LoadContext ctx(const char* file = "test.json") { return LoadContext{file, "", &content(), {}, {}}; }
    Content& content() { return engine.content(); }
    // The message a broken description fails with.
    template <class F>
    std::string failure(F&& f) {
        // Only DataError is turned into text. Another exception type passes through and fails the
        // test as unexpected, while a call that succeeds yields "(no error)", which the searches
        // for the expected message then reject and print.
        try {
            f();
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no error)";
    }
    Engine engine{snap::test::testConfig(SNAPLINE_CONTENT_DIR)};
};

TEST_F(RenderData, CompositeMeshesMergePartsByMaterialAndPlaceThem) {
    auto crate = content().loadAsset<Mesh>("meshes/Crate.json");
    ASSERT_EQ(crate->subMeshes.size(), 2u) << "body and trim";
    // This compares pointers, so it also relies on the content returning the same object when a
    // path is loaded twice.
    EXPECT_EQ(crate->subMeshes[0].material, content().loadAsset<Material>("materials/Crate.json"));
    EXPECT_EQ(crate->subMeshes[1].material, content().loadAsset<Material>("materials/CrateTrim.json"));
    // The parts share one index buffer as back-to-back ranges, so the trim has to begin exactly
    // where the body ends.
    EXPECT_EQ(crate->subMeshes[1].firstIndex, crate->subMeshes[0].indexCount);
    EXPECT_NEAR(crate->bounds().max.x, 0.5f, 1e-4f);

    LoadContext c = ctx();
    // The capsule gives no size, so the defaults apply: radius 0.5 and height 2. Moved down by 1,
    // its lowest point is -1 - 1 = -2, and the x scale of 2 widens the radius to 0.5 * 2 = 1.
    auto limb = Mesh::fromJson(
        Json::parse(
            R"({"type": "Mesh", "parts": [{"shape": "capsule", "position": [0, -1, 0], "scale": [2, 1, 1]}]})"),
        c);
    EXPECT_NEAR(limb->bounds().min.y, -2.0f, 1e-4f);
    EXPECT_NEAR(limb->bounds().max.x, 1.0f, 1e-4f) << "scaled radius";
    // Uneven scaling changes the length of normals, so they have to be brought back to unit length
    // after the part is placed.
    for (const MeshVertex& v : limb->vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
}

// Identical inline shapes across a level become one mesh, so their renderers batch; the JSON's
// key order does not matter, any other difference does, and inline materials stay apart.
TEST_F(RenderData, InlineMeshesWithTheSameDescriptionAreOneMesh) {
    auto renderer = [](const char* mesh) {
        return Json::parse(std::string(R"({"name": "R", "components": [{"type": "MeshRenderer", "mesh": )") +
                           mesh + "}]}");
    };
    const char* box = R"({"type": "Mesh", "shape": "box", "size": [1, 2, 3]})";
    const char* sameBoxOtherOrder = R"({"size": [1, 2, 3], "shape": "box", "type": "Mesh"})";
    const char* otherBox = R"({"type": "Mesh", "shape": "box", "size": [1, 2, 4]})";
    const char* tinted =
        R"({"type": "Mesh", "parts": [{"shape": "box", "material": {"type": "Material", "color": "#ff0000"}}]})";
    // The outer braces become a JSON object because their one element is a pair that starts with a
    // string, while the inner list of objects becomes an array.
    Json scene = {{"objects",
                   {renderer(box), renderer(sameBoxOtherOrder), renderer(otherBox), renderer(tinted),
                    renderer(tinted)}}};
    auto tpl = content().compileTemplate(scene, "levels/Test.json");
    instantiate(*tpl, engine.scene());
    std::vector<MeshRenderer*> r;
    for (GameObject* o : engine.scene().roots()) r.push_back(o->getComponent<MeshRenderer>());
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0]->mesh, r[1]->mesh);
    EXPECT_NE(r[0]->mesh, r[2]->mesh);
    // Sharing covers the whole description, so two meshes that carry the same inline material are
    // still one mesh, unlike two inline materials loaded by themselves.
    EXPECT_EQ(r[3]->mesh, r[4]->mesh);

    // An inline material on its own is not shared: a renderer may recolour it.
    LoadContext c = ctx();
    const Json red = Json::parse(R"({"type": "Material", "color": "#ff0000"})");
    // Both results exist at the same time during the comparison, so different pointers really mean
    // two separate materials.
    EXPECT_NE(content().loadAsset(typeid(Material), red, c), content().loadAsset(typeid(Material), red, c));

    content().clearCache();
    LoadContext after = ctx();
    // The renderer still holds the first mesh here, so the rebuilt one cannot turn up at the same
    // address by chance.
    EXPECT_NE(content().loadAsset(typeid(Mesh), Json::parse(box), after), r[0]->mesh)
        << "a cleared cache builds the shape again";
}

TEST_F(RenderData, BrokenDescriptionsNameTheFileTheFieldAndTheExpectation) {
    struct Case {
        const char* json;
        const char* mustContain;
    };
    // Expected texts are fragments, matched anywhere in the message. The field is given as a path
    // from the root of the JSON, with list positions counted from 0, as in /parts/0/radius. The
    // shape case stops after the first two names, so the list of shapes can grow without changing
    // it.
    const Case meshes[] = {
        {R"({"type": "Mesh", "shape": "torus"})", "/shape: expected one of box, sphere"},
        {R"({"type": "Mesh", "parts": [{"shape": "sphere", "radius": -1}]})",
         "/parts/0/radius: expected a size above 0"},
        {R"({"type": "Mesh", "parts": [{"shape": "box", "colour": "#fff"}]})",
         "/parts/0/colour: unknown field"},
        {R"({"type": "Mesh", "parts": [{"shape": "box", "material": "materials/Nope.json"}]})", "Nope.json"},
        {R"({"type": "Mesh", "parts": []})", "/parts: expected a non-empty list"},
        {R"({"type": "Mesh", "shape": "cylinder", "segments": 2})", "/segments: expected from 3 to 128"},
    };
    for (const Case& m : meshes) {
        std::string msg = failure([&] {
            LoadContext c = ctx("meshes/Broken.json");
            Mesh::fromJson(Json::parse(m.json), c);
        });
        EXPECT_NE(msg.find("meshes/Broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(m.mustContain), std::string::npos) << msg;
    }
    std::string mat = failure([&] {
        LoadContext c = ctx("materials/Broken.json");
        Material::fromJson(Json::parse(R"({"type": "Material", "color": "orange"})"), c);
    });
    EXPECT_NE(mat.find("materials/Broken.json: /color: expected a colour"), std::string::npos) << mat;
    std::string tex = failure([&] {
        LoadContext c = ctx("materials/Broken.json");
        Material::fromJson(Json::parse(R"({"type": "Material", "texture": "textures/missing.png"})"), c);
    });
    EXPECT_NE(tex.find("/texture: expected a readable PNG at \"textures/missing.png\""), std::string::npos)
        << tex;
}

TEST_F(RenderData, RendererMaterialsOverrideMeshPartsAndOwnCopiesStayPrivate) {
    auto crateMesh = content().loadAsset<Mesh>("meshes/Crate.json");
    auto red = std::make_shared<Material>();
    red->color = Color::red();
    GameObject* a = engine.scene().createObject("A");
    auto* ra = a->addComponent<MeshRenderer>();
    ra->mesh = crateMesh;
    EXPECT_EQ(ra->materialFor(1), crateMesh->subMeshes[1].material) << "parts keep their own look";
    ra->setSharedMaterial(red);
    EXPECT_EQ(ra->materialFor(1), red) << "a renderer material recolours every part";
    auto* rb = engine.scene().createObject("B")->addComponent<MeshRenderer>();
    rb->mesh = crateMesh;
    rb->setSharedMaterial(red);
    // Asking for material() gives this renderer its own copy to change. Writing to the shared
    // object instead would turn A black too, since both renderers were given the same pointer.
    rb->material().color = Color::black();
    EXPECT_EQ(red->color, Color::red());
    EXPECT_EQ(ra->materialFor(0)->color, Color::red());
    EXPECT_EQ(rb->materialFor(0)->color, Color::black());
}

class RenderAnimation : public RenderData {
  protected:
    // Builds a figure with one animated leg. Idle has no "when" and so serves when no parameter is
    // set; Walk and Cheer depend on a bool each. The track path "LegL" has to match the child's
    // name, and each clip drives a different property, so a test can tell from the leg which one
    // is acting.
    void SetUp() override {
        GameObject* root = engine.scene().createObject("Figure");
        leg = &engine.scene().createObject("LegL", &root->transform())->transform();
        animator = root->addComponent<Animator>();
        LoadContext c = ctx("anim.json");
        animator->controller = AnimatorController::fromJson(Json::parse(R"({
          "type": "AnimatorController", "parameters": ["Walk", "Safe"], "crossfade": 0.2,
          "clips": [
            {"name": "Idle", "length": 1, "tracks": [{"path": "LegL", "property": "position", "keys": [[0, [0, 1, 0]]]}]},
            {"name": "Walk", "when": "Walk", "length": 0.6, "tracks": [
              {"path": "LegL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.3, [-30, 0, 0]], [0.6, [30, 0, 0]]]}]},
            {"name": "Cheer", "when": "Safe", "length": 1, "tracks": [
              {"path": "LegL", "property": "scale", "keys": [[0, [1, 1, 1]], [1, [2, 2, 2]]]}]}]})"),
                                                            c);
    }
    // The angle has no sign: a leg at +30 and one at -30 both read as 30 degrees.
    float legPitch() const { return angleBetween(leg->localRotation(), Quat::identity()); }
    Transform* leg = nullptr;
    Animator* animator = nullptr;
};

TEST_F(RenderAnimation, BoolParametersChooseTheClipAndLaterClipsWin) {
    animator->advance(0.01f);
    EXPECT_EQ(animator->currentClip(), "Idle");
    EXPECT_EQ(leg->localPosition(), (Vec3{0, 1, 0})) << "the first clip starts in its own pose";
    animator->setBool("Walk", true);
    // The clip's own time runs during the fade as well, so Walk stands at 0.5 s after this call,
    // and the next 0.25 s bring it to 0.75 s.
    animator->advance(0.5f);  // past the cross-fade
    EXPECT_EQ(animator->currentClip(), "Walk");
    animator->advance(0.25f);  // 0.75 s into a 0.6 s loop: 0.15 s, halfway from +30 to -30
    EXPECT_NEAR(legPitch(), 0.0f, 0.5f);
    animator->advance(0.15f);  // at 0.3 s: -30
    EXPECT_NEAR(legPitch(), 30.0f, 0.5f);
    // Walk stays set on purpose, so two clips qualify and the order in the list has to decide.
    animator->setBool("Safe", true);
    animator->advance(0.5f);
    EXPECT_EQ(animator->currentClip(), "Cheer") << "Safe comes later in the list than Walk";
    animator->setBool("Safe", false);
    animator->setBool("Walk", false);
    animator->advance(0.01f);
    EXPECT_EQ(animator->currentClip(), "Idle");
}

TEST_F(RenderAnimation, SwitchingCrossFadesFromThePoseItWasIn) {
    animator->setBool("Walk", true);
    animator->advance(0.3f);  // walking, leg at -30 once the fade from Idle's identity is over
    animator->setBool("Walk", false);
    animator->setBool("Safe", true);
    // The scale is changed after the parameters but before the next advance, and the expected
    // value starts from 3. The fade therefore has to take its starting pose when the animator
    // advances, not when a bool is set. Halfway from 3 to 1.1 is 2.05; starting from the old scale
    // of 1 would give 1.05.
    leg->setLocalScale({3, 3, 3});
    animator->advance(0.1f);  // half of the 0.2 s fade toward Cheer's scale at 0.1 s (1.1)
    EXPECT_NEAR(leg->localScale().x, lerp(3.0f, 1.1f, 0.5f), 1e-3f);
}

TEST_F(RenderAnimation, UnknownParametersWarnOnceAndBrokenClipsAreRejected) {
    std::vector<std::string> lines;
    auto old = log::setSink([&](log::Level, std::string_view m) { lines.emplace_back(m); });
    animator->setBool("Run", true);
    animator->setBool("Run", false);
    // The old sink goes back before the first assertion, because a failing ASSERT leaves the test
    // at once and the temporary sink refers to the local list of lines.
    log::setSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no parameter \"Run\""), std::string::npos) << lines[0];

    std::string msg = failure([&] {
        LoadContext c = ctx("anim.json");
        AnimatorController::fromJson(
            Json::parse(R"({"type": "AnimatorController", "parameters": ["Walk"], "clips": [
            {"name": "Walk", "when": "Walk", "length": 1, "tracks": [
              {"path": "LegL", "keys": [[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]]}]}]})"),
            c);
    });
    // The second key, index 1, is the one named, because its time of 0.2 falls behind the 0.5
    // before it.
    EXPECT_NE(msg.find("anim.json: /clips/0/tracks/0/keys/1: expected key times in increasing order"),
              std::string::npos)
        << msg;
}

TEST_F(RenderData, ParticleBurstsFlyUnderGravityAndExpire) {
    auto* fx = engine.scene().createObject("FX")->addComponent<ParticleSystem>();
    fx->count = 30;
    fx->spread = 0;  // straight up
    fx->speedMin = fx->speedMax = 5;
    fx->gravity = 10;
    fx->drag = 0;
    fx->lifetimeMin = 0.8f;
    fx->lifetimeMax = 1.0f;
    // A second burst adds to the first instead of replacing it, so two bursts of 30 leave 60
    // alive.
    fx->play({1, 2, 3});
    fx->play({1, 2, 3});
    EXPECT_EQ(fx->aliveCount(), 60);
    // Half a second in total, short of the 0.8 s minimum lifetime, so no particle has expired yet.
    // Small steps keep the integration error near g * dt * t / 2 = 0.0025, well inside the
    // tolerance of 0.02 around the exact height of 3.25.
    for (int i = 0; i < 500; ++i) fx->simulate(0.001f);
    // y = v t - g t^2 / 2 after half a second
    for (const Particle& p : fx->particles()) {
        EXPECT_NEAR(p.position.y, 2 + 5 * 0.5f - 0.5f * 10 * 0.25f, 0.02f);
        EXPECT_NEAR(p.position.x, 1, 1e-4f);
    }
    // Another 0.6 s brings the age to 1.1 s, past the longest lifetime of 1 s.
    for (int i = 0; i < 60; ++i) fx->simulate(0.01f);
    EXPECT_FALSE(fx->isPlaying()) << "every particle outlived its lifetime";
    // The burst still asks for 30 particles, but the cap leaves 10.
    fx->maxParticles = 10;
    fx->play();
    EXPECT_EQ(fx->aliveCount(), 10);
}

}  // namespace

namespace {

TEST_F(RenderData, ColourTweensReachTheirEndAndStopWithTheirTarget) {
    auto shared = std::make_shared<Material>();
    shared->color = Color::black();
    tweenColor(*shared, Color::white(), 1.0f);
    auto* r = engine.scene().createObject("R")->addComponent<MeshRenderer>();
    r->setSharedMaterial(shared);
    // The renderer starts out on the shared material, which is itself being tweened. Its own tween
    // has to work on a private copy, or red and white would be written to the same object.
    tweenColor(*r, Color::red(), 0.5f);
    // Thirty frames make 0.5 s: the whole of the renderer's tween and half of the shared
    // material's.
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
    EXPECT_NEAR(shared->color.r, 0.5f, 0.02f) << "halfway after half the time";
    EXPECT_EQ(r->materialFor(0)->color, Color::red()) << "the renderer's own copy ended red";
    EXPECT_NE(r->materialFor(0), shared);

    auto* marker = engine.scene().createObject("Marker")->addComponent<SpriteRenderer>();
    tweenAlpha(*marker, 0.0f, 0.25f);
    for (int i = 0; i < 15; ++i) engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(marker->color.a, 0.0f);
    EXPECT_EQ(marker->color.r, 1.0f) << "alpha only";

    std::weak_ptr<Material> gone = shared;
    // Only 0.75 s of the one-second tween have run, so it is still active when the last owner lets
    // go. The renderer moved to its own copy earlier, so the material expires only if the tween
    // itself does not keep it alive.
    shared.reset();
    engine.frame(1.0f / 60);  // the tween finds its material gone and ends quietly
    EXPECT_TRUE(gone.expired());
    // Runs about 0.67 s more, well past the 0.25 s the tween had left, so a late write to the
    // vanished material would have had its chance to happen.
    for (int i = 0; i < 40; ++i) engine.frame(1.0f / 60);
}

}  // namespace
