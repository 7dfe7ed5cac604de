/*
 * Draws small scenes through the real renderer and checks single pixels, screen projections and
 * draw counters against what the scene should give. The picture tests share one setup of camera,
 * sun, course and crate, and each adds its own objects before calling frames(). World points
 * become pixels through the camera's worldToScreenPoint, so a test reads the colour at a place in
 * the scene instead of comparing whole images. Changes to the scene show up only after another
 * frames() call, which is why tests that compare two states draw in between and read the first
 * pixel before the second draw.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiLayer.h"
#include "engine/scene/Content.h"

using namespace snap;
using namespace snap::test;

namespace {

// A UI with one rounded rectangle of one colour, drawn as a fan around its centre.
class OneRoundedRect : public UiLayer {
  public:
    // In screen pixels, with y growing downward. The tests sample fixed pixels that depend on
    // these numbers, so a change here has to be carried over to them.
    Vec2 min{20, 380}, max{250, 450};
    float radius = 16;
    Color color = Color::hex(0xe0208c);

    const UiDrawList& buildDrawList(Engine&, Vec2) override {
        // The rim count below is taken from the number of vertices, so the list has to start empty
        // on every call.
        list_.clear();
        Vec2 c = (min + max) * 0.5f;
        // Vertex 0 is the hub that every triangle of the fan shares.
        list_.vertices.push_back({c, {}, color});
        const int perCorner = 8;
        // Ordered to match the angles below: k = 0 sweeps 0 to 90 degrees, where cosine and sine
        // are both positive, so it belongs to the corner at max x, max y. Another order would make
        // the outline cross itself.
        const Vec2 centres[4] = {{max.x - radius, max.y - radius},
                                 {min.x + radius, max.y - radius},
                                 {min.x + radius, min.y + radius},
                                 {max.x - radius, min.y + radius}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= perCorner; ++i) {
                // Both ends of each quarter circle are included, giving 9 points per corner. The
                // straight sides need no points of their own: they join one corner's last point to
                // the next one's first. For k = 1, i = 4 the angle is 90 + 45 = 135 degrees.
                float a = (k * 90.0f + 90.0f * i / perCorner) * kDeg2Rad;
                list_.vertices.push_back({centres[k] + Vec2{std::cos(a), std::sin(a)} * radius, {}, color});
            }
        // 4 corners of 9 points make 36 rim vertices, numbered 1 to 36 after the hub.
        uint32_t rim = static_cast<uint32_t>(list_.vertices.size() - 1);
        // The modulo closes the fan: i = 35 gives the triangle 0, 35, 36 and i = 36 gives 0, 36,
        // 1.
        for (uint32_t i = 1; i <= rim; ++i) list_.indices.insert(list_.indices.end(), {0, i, i % rim + 1});
        // Added last because it carries the finished index count, 36 triangles * 3 = 108.
        list_.batches.push_back({nullptr, UiBatch::Mode::Color, 0, Color::black(), 0, 0, 0, 0, 0,
                                 static_cast<uint32_t>(list_.indices.size())});
        return list_;
    }

  private:
    // Kept as a member because buildDrawList returns a reference to it; the next call overwrites
    // the contents.
    UiDrawList list_;
};

// Slab test of a ray against an axis-aligned box.
bool rayHitsBox(const Ray& r, Vec3 lo, Vec3 hi) {
    // Starting at 0 rules out boxes behind the origin, while an origin inside the box still counts
    // as a hit.
    float tMin = 0, tMax = 1e9f;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces never crosses them, and dividing by its direction
        // would blow up. It misses if it starts outside the slab; otherwise this axis sets no
        // limit.
        if (std::fabs(r.direction[a]) < 1e-9f) {
            if (r.origin[a] < lo[a] || r.origin[a] > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - r.origin[a]) / r.direction[a], t2 = (hi[a] - r.origin[a]) / r.direction[a];
        // Keeps the stretch of the ray that is inside all slabs so far. The inner min and max sort
        // entry and exit, since a negative direction reaches hi before lo.
        tMin = std::max(tMin, std::min(t1, t2));
        tMax = std::min(tMax, std::max(t1, t2));
    }
    // An empty stretch means the ray left one slab before entering another. Equality, a ray that
    // just touches an edge, counts as a hit.
    return tMin <= tMax;
}

// Fixture holding the common scene. The pointers are set in SetUp and refer to components owned by
// the scene; tests change them directly to alter the picture.
class RenderPicture : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the engine is used.
        if (IsSkipped()) return;
        GameObject* cam = scene().createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 5, -6});
        cam->transform().lookAt({0, 0, 3});
        camera = cam->addComponent<Camera>();

        GameObject* sun = scene().createObject("Sun");
        sun->transform().setRotation(Quat::euler(50, -90, 0));  // shines down toward -x
        light = sun->addComponent<Light>();

        course = addMesh("Course", Mesh::plane(6, 40), Color::hex(0x8fd16a), {0, 0, 15});
        crate = addMesh("Crate", Mesh::box(), Color::hex(0xff8a1c), crateCentre);
    }
    Scene& scene() { return engine.scene(); }
    MeshRenderer* addMesh(const char* name, std::shared_ptr<Mesh> mesh, Color c, Vec3 at) {
        GameObject* o = scene().createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::make_shared<Material>();
        r->sharedMaterial->color = c;
        return r;
    }
    // Where the light ray through a point of the crate at the given height meets the ground.
    Vec3 groundShadowOf(Vec3 p) const {
        // Solves p.y + t * d.y = 0 for t, which needs a light pointing downward. With the sun
        // pitched 50 degrees, a point 0.75 m up lands about 0.63 m toward -x, just clear of the
        // crate's 0.5 m half width. From the crate's centre height of 0.5 m it would land at 0.42
        // m, hidden under the crate.
        Vec3 d = light->direction();
        return p + d * (p.y / -d.y);
    }

    // Half the height of the unit box, so the crate stands exactly on the ground at y = 0.
    const Vec3 crateCentre{0, 0.5f, 3};
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* course = nullptr;
    MeshRenderer* crate = nullptr;
};

TEST_F(RenderPicture, SkyCourseShadowAndUiShowWhereTheyShould) {
    auto& ui = engine.addService<OneRoundedRect>();
    engine.exposeService<UiLayer>(ui);
    frames();
    savePicture("RenderPicture");

    Rgb sky = pixel(kWidth / 2, 4);
    Vec3 courseNear = camera->worldToScreenPoint({0, 0, 0}, screen());
    Rgb ground = pixelAt(courseNear);
    EXPECT_GT(sky.distanceTo(ground), 60) << "sky " << sky << " against course " << ground;
    EXPECT_GT(sky.b, sky.r) << "the sky should read blue, got " << sky;

    Vec3 throughCrate = crateCentre + Vec3{0, 0.25f, 0};
    Vec3 shadowed = groundShadowOf(throughCrate);
    // Mirrors x about the crate: a shadow at x = -0.63 gives a lit spot at x = 0.63, at the same
    // depth and so under the same viewing conditions.
    Vec3 lit = shadowed + Vec3{2.0f * (crateCentre.x - shadowed.x), 0, 0};  // the same spot across the crate
    Rgb inShadow = pixelAt(camera->worldToScreenPoint(shadowed, screen()));
    Rgb inLight = pixelAt(camera->worldToScreenPoint(lit, screen()));
    // The shadow must stay below four fifths of the lit brightness: with 150 in the light, under
    // 120.
    EXPECT_LT(inShadow.luminance() * 10, inLight.luminance() * 8)
        << "shadow " << inShadow << " should be clearly darker than lit course " << inLight;

    // The middle of the rectangle, halfway between 20 and 250 and between 380 and 450.
    Rgb rect = pixel(135, 415);
    EXPECT_LE(rect.distanceTo({0xe0, 0x20, 0x8c}), 6) << rect;
    // Inside the bounding box but about 21 pixels from the corner's centre at (36, 396), beyond
    // the radius of 16.
    Rgb outsideCorner = pixel(21, 381);  // cut away by the rounded corner
    EXPECT_GT(outsideCorner.distanceTo({0xe0, 0x20, 0x8c}), 60) << outsideCorner;
}

// Debris flung at the camera, see-through meshes, ropes and bursts all stay under the UI.
TEST_F(RenderPicture, EveryWorldPassLiesUnderTheUi) {
    auto& ui = engine.addService<OneRoundedRect>();
    engine.exposeService<UiLayer>(ui);
    Vec2 centre = (ui.min + ui.max) * 0.5f;
    // Everything below is placed on this ray, so it all projects onto the one pixel that is read
    // at the end.
    Ray ray = camera->screenPointToRay(centre, screen());
    Vec3 near = ray.origin + ray.direction * 1.0f;  // just past the near plane
    MeshRenderer* slab = addMesh("Debris", Mesh::box(), Color::black(), near);
    MeshRenderer* glass = addMesh("Glass", Mesh::box(), Color::hex(0x2040ff).withAlpha(0.5f), near);
    glass->transform().setLocalScale(Vec3::one() * 2);
    auto* line = scene().createObject("Rope")->addComponent<LineRenderer>();
    line->width = 1;
    line->setPositions({near - camera->transform().right(), near + camera->transform().right()});
    auto* burst = scene().createObject("Burst")->addComponent<ParticleSystem>();
    burst->startSize = burst->endSize = 2;
    // Without speed or gravity the particles stay at the point they were played at, in front of
    // the camera.
    burst->speedMin = burst->speedMax = 0;
    burst->gravity = 0;
    burst->play(near);
    frames();
    ASSERT_TRUE(slab->enabled());
    // Each world object has a colour unlike the rectangle's, so one drawn over or blended into it
    // would push the pixel past the tolerance.
    Rgb shown = pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_LE(shown.distanceTo({0xe0, 0x20, 0x8c}), 6) << shown;
}

TEST_F(RenderPicture, RayAndProjectionAgreeWithTheDrawnCube) {
    frames();
    Vec3 onScreen = camera->worldToScreenPoint(crateCentre, screen());
    // The tolerance accepts distance along the view axis as well as straight-line distance; here
    // they are about 10.05 and 10.06 m.
    EXPECT_NEAR(onScreen.z, distance(crateCentre, camera->transform().position()), 0.5f);
    Rgb atCentre = pixelAt(onScreen);
    EXPECT_GT(atCentre.r, atCentre.g) << "crate colour expected at its projected centre, got " << atCentre;
    EXPECT_GT(atCentre.r, atCentre.b);

    Ray ray = camera->screenPointToRay({onScreen.x, onScreen.y}, screen());
    Vec3 half{0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(rayHitsBox(ray, crateCentre - half, crateCentre + half));
    // The ray runs through the centre itself, not merely the box.
    Vec3 toCentre = crateCentre - ray.origin;
    // Takes away the part of toCentre that runs along the ray, leaving the perpendicular distance
    // from the crate's centre. This relies on a direction of unit length.
    EXPECT_LT((toCentre - ray.direction * dot(toCentre, ray.direction)).length(), 0.02f);
    // The crate is roughly 40 pixels wide at this distance, so 60 to the side is well clear of it.
    Ray beside = camera->screenPointToRay({onScreen.x + 60, onScreen.y}, screen());
    EXPECT_FALSE(rayHitsBox(beside, crateCentre - half, crateCentre + half));
}

TEST_F(RenderPicture, HiddenObjectsAndShadowlessLightsChangeThePicture) {
    Vec3 shadowed = groundShadowOf(crateCentre + Vec3{0, 0.25f, 0});
    frames();
    int withShadow = pixelAt(camera->worldToScreenPoint(shadowed, screen())).luminance();
    // Only this flag changes between the two readings of the same spot, so the brightening can
    // only come from the missing shadow.
    light->shadows = false;
    frames();
    int without = pixelAt(camera->worldToScreenPoint(shadowed, screen())).luminance();
    EXPECT_GT(without, withShadow + 15);

    Vec3 c = camera->worldToScreenPoint(crateCentre, screen());
    Rgb before = pixelAt(c);
    crate->setEnabled(false);
    frames();
    EXPECT_GT(pixelAt(c).distanceTo(before), 60) << "a disabled renderer must vanish";
}

TEST_F(RenderPicture, IdenticalObjectsDrawInstanced) {
    auto dollar = Mesh::box({0.3f, 0.05f, 0.15f});
    auto green = std::make_shared<Material>();
    green->color = Color::hex(0x3cc85a);
    // Ten columns 0.4 m apart and twenty rows 0.5 m apart: i = 57 is column 7, row 5, at x = 0.8,
    // z = 3. All share one mesh and one material, which is what makes them identical to the
    // renderer.
    for (int i = 0; i < 200; ++i) {
        GameObject* o = scene().createObject("Dollar");
        o->transform().setPosition({-2.0f + (i % 10) * 0.4f, 0.3f, 0.5f + (i / 10) * 0.5f});
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = dollar;
        r->sharedMaterial = green;
    }
    frames();
    const RenderStats& st = renderer_->stats();
    // sky + course + crate + dollars in the main pass; three mesh kinds in the shadow pass
    EXPECT_LE(st.drawCalls - st.shadowDrawCalls, 4) << "draw calls " << st.drawCalls;
    EXPECT_LE(st.shadowDrawCalls, 3);
    EXPECT_GE(st.instances, 150) << "most dollars are in view";
    // A box has 12 triangles, so this asks for at least half of the dollars' 2400.
    EXPECT_GT(st.triangles, 200 * 12 / 2);
}

// Shapes of many sizes and colours: the small ones merge into one call per pass, renderers of
// one mesh with different materials share a batch, and every part still shows its own colour
// (unlit, so the picture gives it back exactly).
TEST_F(RenderPicture, ManySmallShapesDrawInAFewCallsInTheirOwnColours) {
    // Fog would mix its own colour into the shapes and spoil the exact comparison.
    camera->fog = false;
    auto unlit = [](uint32_t hex) {
        auto m = std::make_shared<Material>();
        m->color = Color::hex(hex);
        m->unlit = true;
        return m;
    };
    // A point on a visible shape together with the colour its pixel should have.
    struct Placed {
        MeshRenderer* renderer;
        Vec3 at;
        Rgb expected;
    };
    std::vector<Placed> shown;
    const uint32_t hexes[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff, 0x804000, 0x400080};
    for (int i = 0; i < 8; ++i) {
        Vec3 at{-1.75f + i * 0.5f, 0.2f, 1.0f};
        // Each height differs by 1 cm, so no two boxes have the same shape and instancing alone
        // can't bring the count down.
        auto* r = addMesh("Box", Mesh::box({0.3f, 0.3f + i * 0.01f, 0.3f}), Color::white(), at);
        r->setSharedMaterial(unlit(hexes[i]));
        shown.push_back({r,
                         at,
                         {static_cast<int>(hexes[i] >> 16), static_cast<int>(hexes[i] >> 8 & 0xff),
                          static_cast<int>(hexes[i] & 0xff)}});
    }
    // One two-part mesh, drawn three times: its own part colours twice, overridden once.
    auto twoTone = std::make_shared<Mesh>();
    // The parts are 0.2 m high and 0.2 m apart, so they stack without overlapping. With the object
    // at y = 0.1 their centres are at 0.1 and 0.3, the heights sampled below.
    twoTone->addPart(*Mesh::box({0.4f, 0.2f, 0.4f}), {0, 0, 0}, {}, Vec3::one(), unlit(0x102030));
    twoTone->addPart(*Mesh::box({0.4f, 0.2f, 0.4f}), {0, 0.2f, 0}, {}, Vec3::one(), unlit(0xa0b0c0));
    twoTone->finish();
    for (int i = 0; i < 3; ++i) {
        GameObject* o = scene().createObject("TwoTone");
        o->transform().setPosition({-1.0f + i * 1.0f, 0.1f, 2.2f});
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = twoTone;
        // One material per part, in the order the parts were added.
        if (i == 2) r->materials = {unlit(0xf08020), unlit(0x20f080)};
        const bool own = i < 2;
        // The z offset of 0.2, half the part's depth, moves the sample from the centre to the face
        // toward the camera.
        shown.push_back(
            {r, {-1.0f + i * 1.0f, 0.1f, 2.2f - 0.2f}, own ? Rgb{0x10, 0x20, 0x30} : Rgb{0xf0, 0x80, 0x20}});
        shown.push_back(
            {r, {-1.0f + i * 1.0f, 0.3f, 2.2f - 0.2f}, own ? Rgb{0xa0, 0xb0, 0xc0} : Rgb{0x20, 0xf0, 0x80}});
    }
    frames();
    for (const Placed& p : shown) {
        Rgb got = pixelAt(camera->worldToScreenPoint(p.at));
        EXPECT_LE(got.distanceTo(p.expected), 3)
            << p.renderer->gameObject().name() << " at z " << p.at.z << ": " << got;
    }
    const RenderStats& st = renderer_->stats();
    // With one call each for sky and course, the crate, the eight boxes and the three two-part
    // meshes have to share the third.
    EXPECT_LE(st.drawCalls - st.shadowDrawCalls, 3) << "sky, course and one merged call";
    EXPECT_LE(st.shadowDrawCalls, 2);
}

TEST_F(RenderPicture, LineShowsAndHides) {
    GameObject* o = scene().createObject("Rope");
    auto* line = o->addComponent<LineRenderer>();
    line->material = std::make_shared<Material>();
    line->material->color = Color::hex(0xff0000);
    line->width = 0.4f;
    line->setPositionCount(3);
    line->setPosition(0, {-3, 2, 3});
    line->setPosition(1, {0, 2, 3});
    line->setPosition(2, {3, 2, 3});
    // Halfway along the second segment, so it is on the line with three points and off it once the
    // line ends at x = -1.
    Vec3 mid = camera->worldToScreenPoint({1.5f, 2, 3}, screen());
    frames();
    Rgb shown = pixelAt(mid);
    EXPECT_GT(shown.r, 200);
    EXPECT_LT(shown.g, 80) << shown;

    line->setVisible(false);
    frames();
    // Red minus blue tells the line from what lies behind it: pure red gives 255, while the course
    // colour gives 0x8f - 0x6a = 37 before lighting.
    EXPECT_LT(pixelAt(mid).r - pixelAt(mid).b, 40) << "hidden line still drawn: " << pixelAt(mid);

    line->setVisible(true);
    line->setPositionCount(2);  // fewer points, drawn the next frame
    line->setPosition(1, {-1, 2, 3});
    frames();
    EXPECT_LT(pixelAt(mid).r - pixelAt(mid).b, 40) << "the line now ends before this point";
}

// A rope far off keeps a readable width on screen; close up its width in metres wins.
TEST_F(RenderPicture, LinesNeverDrawThinnerThanTheirScreenShare) {
    // The crate's orange in shade could pass for red in the row count: at 65% it is about 166, 90,
    // 18.
    crate->setEnabled(false);
    GameObject* o = scene().createObject("Rope");
    auto* line = o->addComponent<LineRenderer>();
    line->material = std::make_shared<Material>();
    line->material->color = Color::hex(0xff0000);
    line->material->unlit = true;
    // Draws a horizontal line centred on the given point and counts the red pixels in the column
    // through it, which is its thickness on screen. The window of 30 rows either way is clamped to
    // the picture, so a line thicker than 60 would be undercounted.
    auto redRows = [&](Vec3 at) {
        line->setPositions({at + Vec3{-1, 0, 0}, at + Vec3{1, 0, 0}});
        frames();
        Vec3 s = camera->worldToScreenPoint(at, screen());
        int rows = 0;
        for (int y = std::max(0, static_cast<int>(s.y) - 30);
             y < std::min(kHeight, static_cast<int>(s.y) + 30); ++y) {
            Rgb c = pixel(static_cast<int>(s.x), y);
            rows += c.r > 150 && c.g < 100;
        }
        return rows;
    };
    // The minimum is a share of the picture's height, so times kHeight it is a number of rows. The
    // default is read here because the loop overwrites the field.
    const float share = line->minScreenWidth, least = share * kHeight;
    struct Case {
        Vec3 at;
        float width, minScreenWidth;
        int atLeast, atMost;
    };
    // 2 cm at 30 m is a fraction of a pixel; 10 cm at 3.6 m is about 11 pixels here.
    for (Case c : {Case{{0, 1, 25}, 0.02f, share, static_cast<int>(least) - 1, static_cast<int>(least) + 2},
                   Case{{0, 1, 25}, 0.02f, 0.0f, 0, 1}, Case{{0, 3, -3}, 0.1f, share, 9, 14}}) {
        // Both widths have to be set before redRows, which draws the frame it measures.
        line->width = c.width;
        line->minScreenWidth = c.minScreenWidth;
        int rows = redRows(c.at);
        EXPECT_GE(rows, c.atLeast) << "at z " << c.at.z << ", share " << c.minScreenWidth;
        EXPECT_LE(rows, c.atMost) << "at z " << c.at.z << ", share " << c.minScreenWidth;
    }
}

}  // namespace

namespace {

// A suite of its own on the plain fixture, so the course and crate of the picture tests don't mix
// with the loaded scene.
class RenderDemo : public RenderFixture {};

TEST_F(RenderDemo, DemoSceneLoadsAndShowsItsFigureCratesAndSky) {
    auto tpl = engine.content().loadTemplate("scenes/Demo.json");
    instantiate(*tpl, engine.scene());
    frames(3);
    savePicture("Demo");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), "Main Camera");
    Rgb shirt =
        pixelAt(cam->worldToScreenPoint(engine.find("Player/Torso")->transform().position(), screen()));
    EXPECT_GT(shirt.b, shirt.r + 60) << "the player's shirt is blue: " << shirt;
    Rgb crate = pixelAt(cam->worldToScreenPoint(engine.find("Crate1")->transform().position(), screen()));
    EXPECT_GT(crate.r, crate.b + 60) << "crates are orange: " << crate;
    EXPECT_GT(renderer_->stats().shadowDrawCalls, 0);
}

}  // namespace

namespace {

TEST_F(RenderPicture, SpritesFaceTheCameraAndParticlesBurstWhereTheyArePlayed) {
    auto image = std::make_shared<Image>();
    image->width = image->height = 4;
    // 4 * 4 opaque RGBA pixels of one colour, so any point on the sprite reads the same.
    for (int i = 0; i < 16; ++i) image->pixels.insert(image->pixels.end(), {40, 90, 255, 255});
    auto sprite = std::make_shared<Sprite>();
    sprite->image = image;
    sprite->pixelsPerUnit = 4;  // 1 m square
    GameObject* marker = scene().createObject("Marker");
    marker->transform().setPosition({0, 1.5f, 3});           // in the plane x = 0, like the camera
    marker->transform().setRotation(Quat::euler(0, 90, 0));  // edge-on to the camera unless billboarded
    auto* sr = marker->addComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->billboard = true;

    auto* fx = scene().createObject("FX")->addComponent<ParticleSystem>();
    fx->startColor = fx->endColor = Color::hex(0xffee00);
    fx->speedMin = fx->speedMax = 0;
    fx->gravity = 0;
    fx->startSize = fx->endSize = 0.6f;
    fx->count = 5;
    // Long enough that the particles are still alive when the picture is read.
    fx->lifetimeMin = fx->lifetimeMax = 10;
    Vec3 burst{1.5f, 1.5f, 3};
    fx->play(burst);
    frames();
    savePicture("RenderSprites");
    Rgb s = pixelAt(camera->worldToScreenPoint(marker->transform().position(), screen()));
    EXPECT_LE(s.distanceTo({40, 90, 255}), 30) << "billboard sprite " << s;
    Rgb p = pixelAt(camera->worldToScreenPoint(burst, screen()));
    EXPECT_LE(p.distanceTo({255, 238, 0}), 30) << "particles " << p;

    // The sprite now keeps its own 90 degree turn. The camera lies in the sprite's plane, so the
    // quad shrinks to a line without area.
    sr->billboard = false;
    fx->stop();
    frames();
    EXPECT_GT(pixelAt(camera->worldToScreenPoint(marker->transform().position(), screen()))
                  .distanceTo({40, 90, 255}),
              60)
        << "edge-on sprite covers no pixels";
    EXPECT_GT(pixelAt(camera->worldToScreenPoint(burst, screen())).distanceTo({255, 238, 0}), 60);
}

}  // namespace

namespace {

TEST_F(RenderPicture, MirroredObjectsStillShowTheirOutsideLit) {
    Vec3 c = camera->worldToScreenPoint(crateCentre + Vec3{0, 0.5f, 0}, screen());  // the crate's top
    frames();
    Rgb plain = pixelAt(c);
    // A negative scale on one axis reverses the winding of the triangles, so culling that ignored
    // it would show the inside faces. The box is symmetric, so a correct picture looks the same as
    // before.
    crate->transform().setLocalScale({-1, 1, 1});
    frames();
    EXPECT_LE(pixelAt(c).distanceTo(plain), 12)
        << "mirrored crate top " << pixelAt(c) << " against " << plain;
}

}  // namespace

namespace {

TEST_F(RenderPicture, InconsistentMeshesAreSkippedWithAMessage) {
    auto broken = std::make_shared<Mesh>();
    broken->name = "Broken";
    broken->vertices.resize(3);
    // Index 7 points past the three vertices, which makes the mesh inconsistent.
    broken->indices = {0, 1, 7};
    broken->recalculateBounds();
    crate->mesh = broken;
    std::vector<std::string> lines;
    auto old = snap::log::setSink([&](snap::log::Level, std::string_view m) { lines.emplace_back(m); });
    // Two frames, so a message repeated on each draw would show up as a second line.
    frames(2);
    // Restored before the checks, because a failing ASSERT leaves the function at once and the
    // sink refers to the local lines.
    snap::log::setSink(old);
    ASSERT_EQ(lines.size(), 1u) << "reported once";
    EXPECT_NE(lines[0].find("mesh \"Broken\""), std::string::npos) << lines[0];
    Rgb sky = pixel(kWidth / 2, 4);
    EXPECT_GT(sky.b, sky.r) << "the rest of the picture is still drawn";
}

}  // namespace
