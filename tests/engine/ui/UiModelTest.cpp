/*
 * Checks the draw list the UI builds for 3D models, without rendering it: where each model's
 * matrix puts the mesh, which models are left out, and where the rest fall among the image
 * batches. Tests add models under the fixture's canvas, call draw() to rebuild the list for a
 * 1080x1920 screen, and read matrices in screen pixels, where y grows downward and positive z
 * points at the viewer. A change to the scene shows up only in the next draw().
 */
#include <gtest/gtest.h>

#include <array>

#include "UiFixture.h"
#include "engine/ui/UiModel.h"

namespace snap::test {

namespace {

// A box whose bounds sit off the mesh origin, so centring has something to undo.
std::shared_ptr<Mesh> offsetBox(Vec3 size, Vec3 at) {
    auto m = std::make_shared<Mesh>();
    // The part gets no material of its own, as these tests look at geometry alone.
    m->addPart(*Mesh::box(size), at, Quat::identity(), Vec3::one(), nullptr);
    m->finish();
    return m;
}

std::array<Vec3, 8> corners(const Bounds& b) {
    std::array<Vec3, 8> out;
    // Each bit of i picks max or min on one axis: i = 5 (binary 101) gives max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        out[i] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    return out;
}

}  // namespace

class UiModelTest : public UiTest {
  protected:
    Vec2 screen{1080, 1920};

    UiModel* model(GameObject* parent, const std::string& name, Vec2 position, Vec2 size,
                   std::shared_ptr<Mesh> mesh) {
        UiModel* m = element(parent, name, position, size)->addComponent<UiModel>();
        m->mesh = std::move(mesh);
        return m;
    }
    // Hands back a reference, so take what is needed from the list before changing the scene and
    // drawing again.
    const UiDrawList& draw() { return ui.buildDrawList(engine, screen); }
    Vec2 rectCentre(const GameObject& o) {
        Vec2 c[4];
        EXPECT_TRUE(ui.screenCorners(engine, o, c));
        // The corners run around the rect, so 0 and 2 are opposite and their midpoint is the
        // centre even when the rect is scaled.
        return (c[0] + c[2]) * 0.5f;
    }
};

struct PlacementCase {
    const char* name;
    Vec2 size;
    float fill;
    Vec3 spin;  // euler degrees of the object's own rotation
    Vec3 tilt;
    float scale;  // the element's
};

TEST_F(UiModelTest, BoundsCentreOnTheRectAndTheirSphereFitsFillOfTheShorterSide) {
    const PlacementCase cases[] = {
        {"square, no turn", {400, 400}, 0.8f, {}, {}, 1},
        {"wide rect fits its height", {600, 200}, 0.8f, {}, {15, 0, 0}, 1},
        {"tall rect fits its width", {200, 500}, 1.0f, {0, 37, 0}, {15, 0, 0}, 1},
        {"spun and tilted", {300, 300}, 0.85f, {0, 120, 0}, {12, 30, 5}, 1},
        {"punched up by a tween", {300, 300}, 0.8f, {0, 45, 0}, {15, 0, 0}, 1.5f},
    };
    auto mesh = offsetBox({2, 1, 0.5f}, {3, 1, -2});
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* host = element(canvas, std::string("Host ") + c.name, {120, -300}, c.size);
        UiModel* m = model(host, "Model", {}, c.size, mesh);
        m->fill = c.fill;
        m->tilt = c.tilt;
        m->transform().setLocalRotation(Quat::euler(c.spin));
        // The scale goes on the parent, so the last case also shows that an ancestor's scale
        // reaches the model's matrix.
        host->transform().setLocalScale(Vec3::one() * c.scale);

        const UiDrawList& list = draw();
        // Hosts of earlier cases were switched off at the end of their pass, so the one model
        // listed belongs to this case.
        ASSERT_EQ(list.models.size(), 1u);
        const Mat4& mm = list.models[0].model;
        const Vec2 centre = rectCentre(m->gameObject());
        const Vec3 mid = mm.transformPoint(mesh->bounds().center());
        EXPECT_NEAR(mid.x, centre.x, 0.01f);
        EXPECT_NEAR(mid.y, centre.y, 0.01f);
        // The mesh's middle lies in the plane of the UI, so turning the model swings it equally
        // far in front of and behind that plane.
        EXPECT_NEAR(mid.z, 0, 0.01f);
        // The box's corners lie on its bounding sphere, whichever way it turns.
        const float radius = c.fill * std::min(c.size.x, c.size.y) * 0.5f * c.scale;
        for (Vec3 p : corners(mesh->bounds())) {
            Vec3 q = mm.transformPoint(p);
            // Equal distances for the eight corners also show that the scale is uniform; a
            // stretched box would miss the radius at some turn.
            EXPECT_NEAR(distance(q, mid), radius, 0.01f);
            // With fill at most 1 the sphere stays inside the rect, so no spin or tilt can push a
            // corner past its edges.
            EXPECT_LE(std::fabs(q.x - centre.x), c.size.x * 0.5f * c.scale + 0.01f);
            EXPECT_LE(std::fabs(q.y - centre.y), c.size.y * 0.5f * c.scale + 0.01f);
        }
        host->setActive(false);
    }
}

TEST_F(UiModelTest, TiltShowsTheTopAndSpinTurnsTheModelNotItsRect) {
    auto mesh = Mesh::box();
    UiModel* m = model(canvas, "Model", {}, {400, 400}, mesh);
    // Cleared first so that the matrix holds no lean, whatever tilt a new UiModel starts with.
    m->tilt = {};
    Vec3 up = draw().models[0].model.transformDirection(Vec3::up());
    EXPECT_LT(up.y, 0) << "mesh up is screen up (pixels grow downward)";
    EXPECT_NEAR(up.z, 0, 1e-3f);

    m->tilt = {15, 0, 0};
    up = draw().models[0].model.transformDirection(Vec3::up());
    EXPECT_GT(up.z, 0) << "looking down on it: its top turns toward the viewer";

    m->tilt = {};
    m->transform().setLocalRotation(Quat::euler(0, 90, 0));
    const Vec3 right = draw().models[0].model.transformDirection(Vec3::right());
    EXPECT_NEAR(right.x, 0, 1e-3f) << "a quarter turn about Y points its side at the viewer";
    // The direction keeps the matrix's mesh-to-pixel scale, so its length is well above 1, unlike
    // a unit vector's.
    EXPECT_GT(std::fabs(right.z), 1);
    Vec2 c[4];
    ASSERT_TRUE(ui.screenCorners(engine, m->gameObject(), c));
    EXPECT_NEAR(c[1].x - c[0].x, 400, 0.01f) << "the rect itself does not turn";
}

// Each model after the first is hidden for one reason of its own, so an extra entry in the list
// means that one of these checks was lost.
TEST_F(UiModelTest, HiddenModelsAddNothing) {
    auto shown = Mesh::box();
    model(canvas, "Shown", {0, 600}, {200, 200}, shown);

    model(canvas, "Inactive", {}, {200, 200}, Mesh::box())->gameObject().setActive(false);
    GameObject* off = element(canvas, "Inactive parent", {}, {200, 200});
    // The child itself stays active; it is hidden through its parent, as the faded child below is
    // through its group.
    model(off, "Child", {}, {200, 200}, Mesh::box());
    off->setActive(false);
    model(canvas, "Disabled", {}, {200, 200}, Mesh::box())->setEnabled(false);
    model(canvas, "Scaled to nothing", {}, {200, 200}, Mesh::box())->transform().setLocalScale(Vec3::zero());
    GameObject* faded = element(canvas, "Faded out", {}, {200, 200});
    faded->addComponent<CanvasGroup>()->alpha = 0;
    model(faded, "Child", {}, {200, 200}, Mesh::box());
    model(canvas, "No mesh", {}, {200, 200}, nullptr);
    // The shorter side sets the model's size, so a width of 0 leaves nothing to fit even though
    // the height is 200.
    model(canvas, "Empty rect", {}, {0, 200}, Mesh::box());

    const UiDrawList& list = draw();
    ASSERT_EQ(list.models.size(), 1u);
    EXPECT_EQ(list.models[0].mesh, shown.get());
}

TEST_F(UiModelTest, ModelsTakeTheirPlaceBetweenBatchesWithTheirGroupsAlpha) {
    // Two plain white images would share one batch; the model between them splits it.
    image(canvas, "Behind", {}, {500, 500});
    GameObject* group = element(canvas, "Group", {}, {400, 400});
    group->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto silhouette = std::make_shared<Material>();
    UiModel* m = model(group, "Model", {}, {400, 400}, Mesh::box());
    m->material = silhouette;
    image(canvas, "Over", {100, 0}, {200, 200});

    const UiDrawList& list = draw();
    ASSERT_EQ(list.models.size(), 1u);
    ASSERT_EQ(list.batches.size(), 2u);
    const UiModelDraw& d = list.models[0];
    // beforeBatch is the index of the batch the model is drawn ahead of: batch 0 (Behind), the
    // model, then batch 1 (Over).
    EXPECT_EQ(d.beforeBatch, 1u) << "after the image behind it, before the one over it";
    // One quad is two triangles, so 6 indices mean exactly one image in each batch.
    EXPECT_EQ(list.batches[0].indexCount, 6u);
    EXPECT_EQ(list.batches[1].indexCount, 6u);
    EXPECT_FLOAT_EQ(d.alpha, 0.5f);
    EXPECT_EQ(d.material, silhouette.get());

    m->gameObject().setActive(false);
    // Shows that the split above came from the model and not from some difference between the two
    // images.
    EXPECT_EQ(draw().batches.size(), 1u) << "without the model the images batch together again";
}

}  // namespace snap::test
