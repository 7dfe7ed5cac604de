/*
 * Draws UI models through the real renderer and checks single pixels of the resulting picture. The
 * fixture puts the UI system in as the UiLayer and makes one canvas; its helpers hang images and
 * models on that canvas, and siblings paint in the order they are created. A test builds its
 * layout, calls frames() to render it, and then reads pixels, so the layout has to be complete
 * before frames(). Lit surfaces are compared with wide margins, flat images to within a distance
 * of 3.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiSystem.h"

namespace snap::test {

namespace {

std::shared_ptr<Material> colored(uint32_t hex) {
    auto m = std::make_shared<Material>();
    m->color = Color::hex(hex);
    return m;
}

// A box painted by its own part material, as designer meshes are.
std::shared_ptr<Mesh> paintedBox(std::shared_ptr<Material> material) {
    auto m = std::make_shared<Mesh>();
    // The material belongs to the mesh part, so it shows until a UiModel sets a material of its
    // own, which then replaces it.
    m->addPart(*Mesh::box(), {}, Quat::identity(), Vec3::one(), std::move(material));
    m->finish();
    return m;
}

}  // namespace

// The real UI service over the renderer: the 270x480 picture shows the 1080x1920 reference
// layout at a quarter size, so a reference position p lands at (135 + p.x / 4, 240 - p.y / 4).
class UiModelPicture : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the code below would still run on a fixture that gave up.
        if (IsSkipped()) return;
        ui = &engine.addService<UiSystem>();
        engine.exposeService<UiLayer>(*ui);
        canvas = engine.scene().createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    GameObject* element(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject* o = engine.scene().createObject(name, &parent->transform());
        // Anchored to the parent's centre with y up, so a child placed at {} sits in the middle of
        // its parent.
        o->addComponent<RectTransform>()->place({0.5f, 0.5f}, position, size);
        return o;
    }
    void image(const std::string& name, Vec2 position, Vec2 size, Color color) {
        element(canvas, name, position, size)->addComponent<UiImage>()->color = color;
    }
    UiModel* model(GameObject* parent, const std::string& name, Vec2 position, std::shared_ptr<Mesh> mesh) {
        UiModel* m = element(parent, name, position, {400, 400})->addComponent<UiModel>();
        m->mesh = std::move(mesh);
        // Turned by 30 degrees so that the box shows two sides instead of one flat front.
        m->gameObject().transform().setLocalRotation(Quat::euler(0, 30, 0));
        return m;
    }
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiModelPicture, ModelsAreLitInOrderWithImagesFadedAndRepainted) {
    const Color panel = Color::hex(0x1b2440);
    const Rgb panelRgb{0x1b, 0x24, 0x40};
    auto red = paintedBox(colored(0xe03030));
    image("Panel", {}, {1000, 1800}, panel);
    model(canvas, "Model", {0, 400}, red);
    image("Over", {60, 400}, {120, 200}, Color::hex(0x00ff00));  // covers the model's right half
    model(canvas, "Locked", {0, 0}, red)->material = colored(0x3a4252);
    GameObject* group = element(canvas, "Fading", {0, -400}, {400, 400});
    group->addComponent<CanvasGroup>()->alpha = 0.5f;
    model(group, "Model", {}, red);
    frames();
    savePicture("UiModel");

    // Model is centred on pixel (135, 140) and Over spans x 135 to 165, so x 120 reads the
    // uncovered left half and x 155 the covered right half.
    const Rgb lit = pixel(120, 140);
    EXPECT_GT(lit.r, 120) << lit;
    EXPECT_GT(lit.r, lit.g + 60) << "its own part material shows: " << lit;
    EXPECT_GT(lit.r, lit.b + 60) << lit;
    EXPECT_LE(pixel(155, 140).distanceTo({0, 255, 0}), 3)
        << "the image after it covers it: " << pixel(155, 140);
    EXPECT_LE(pixel(135, 200).distanceTo(panelRgb), 3)
        << "between models the panel shows: " << pixel(135, 200);

    const Rgb locked = pixel(120, 240);
    // The override's red and blue differ by 24 (0x3a and 0x52), the part's own by 176 (0xe0 and
    // 0x30), so a limit of 40 tells them apart under shading.
    EXPECT_LT(std::abs(locked.r - locked.b), 40) << "the override paints every part: " << locked;
    EXPECT_LT(locked.luminance(), lit.luminance()) << locked;

    const Rgb faded = pixel(120, 340);
    // At alpha 0.5 the red should land between the panel's 27 and the lit box's value, clear of
    // both by more than 30.
    EXPECT_GT(faded.r, panelRgb.r + 30) << "half faded: " << faded;
    EXPECT_LT(faded.r, lit.r - 30) << faded;
    EXPECT_GT(faded.b, lit.b) << "the panel shows through: " << faded;
}

}  // namespace snap::test

namespace snap::test {

TEST_F(UiModelPicture, ALaterModelCoversAnEarlierOneWhereTheyMeet) {
    // Both sit at the same depth: only a cleared depth per model keeps the big box's nearer
    // front from cutting into the small one drawn after it.
    auto red = paintedBox(colored(0xe03030));
    image("Panel", {}, {1000, 1800}, Color::hex(0x1b2440));
    model(canvas, "Big", {0, 0}, red);
    UiModel* small = model(canvas, "Small", {0, 0}, red);
    small->material = colored(0x30c0e0);
    // A fill of 0.3 in a 400 rect gives a sphere of radius 60, or 15 pixels, so pixel (133, 242),
    // about 3 pixels from the shared centre, falls on the small box.
    small->fill = 0.3f;
    frames();
    const Rgb front = pixel(133, 242);
    EXPECT_GT(front.b, front.r + 60) << "the small model drawn last shows whole: " << front;
}

}  // namespace snap::test
