#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/UiLayer.h"

using namespace snap;
using namespace snap::test;

namespace {

// Quads in screen pixels, one batch each, as the UI toolkit would hand them over.
class QuadUi : public UiLayer {
  public:
    struct Quad {
        Vec2 min, max;
        Color color;
        UiBatch batch;
    };
    std::vector<Quad> quads;
    bool frozen = false;  // hands over list_ as it stands

    const UiDrawList& buildDrawList(Engine&, Vec2) override {
        if (frozen) return list_;
        list_.clear();
        for (const Quad& q : quads) {
            uint32_t base = static_cast<uint32_t>(list_.vertices.size());
            list_.vertices.push_back({q.min, {0, 0}, q.color});
            list_.vertices.push_back({{q.max.x, q.min.y}, {1, 0}, q.color});
            list_.vertices.push_back({q.max, {1, 1}, q.color});
            list_.vertices.push_back({{q.min.x, q.max.y}, {0, 1}, q.color});
            UiBatch b = q.batch;
            b.firstIndex = static_cast<uint32_t>(list_.indices.size());
            b.indexCount = 6;
            list_.indices.insert(list_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            list_.batches.push_back(b);
        }
        return list_;
    }
    UiDrawList list_;
};

// An opaque 2 x 2 image of one colour, so filtering between its pixels cannot alter what is
// sampled.
std::shared_ptr<Image> solid(uint8_t r, uint8_t g, uint8_t b) {
    auto img = std::make_shared<Image>();
    img->width = img->height = 2;
    for (int i = 0; i < 4; ++i) img->pixels.insert(img->pixels.end(), {r, g, b, 255});
    return img;
}

// A disc as signed distances: 0.5 on its rim, rising inward, 1/8 per 8 pixels.
std::shared_ptr<Image> discField(int size) {
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    img->channels = 1;
    // For size 64 the centre is 32 and the radius 16, leaving room around the disc for the field
    // to fall off.
    float c = size / 2.0f, radius = size / 4.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's middle, hence the 0.5, which keeps the disc symmetric in
            // the image.
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            img->pixels.push_back(
                static_cast<uint8_t>(std::clamp(0.5f + (radius - d) / 64.0f, 0.0f, 1.0f) * 255));
        }
    return img;
}

class RenderUi : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base class skips when there is no GL context, and there is no renderer to draw the
        // UI then.
        if (IsSkipped()) return;
        ui = &engine.addService<QuadUi>();
        engine.exposeService<UiLayer>(*ui);
    }
    QuadUi* ui = nullptr;
};

TEST_F(RenderUi, TexturesReuploadOnlyWhenTheirVersionChanges) {
    auto img = solid(255, 0, 0);
    UiBatch tex;
    tex.image = img.get();
    tex.mode = UiBatch::Mode::Texture;
    ui->quads.push_back({{10, 10}, {60, 60}, Color::white(), tex});
    frames();
    EXPECT_LE(pixel(35, 35).distanceTo({255, 0, 0}), 3) << pixel(35, 35);

    // Turns the red pixels blue in place without telling the renderer; the version is raised later
    // as a separate step.
    for (size_t i = 0; i < img->pixels.size(); i += 4) img->pixels[i] = 0, img->pixels[i + 2] = 255;
    frames();
    EXPECT_LE(pixel(35, 35).distanceTo({255, 0, 0}), 3) << "same version: the cached texture stays";
    ++img->version;
    frames();
    EXPECT_LE(pixel(35, 35).distanceTo({0, 0, 255}), 3)
        << "new version: uploaded again, got " << pixel(35, 35);
}

TEST_F(RenderUi, DistanceFieldEdgesOutlinesAndScissor) {
    auto field = discField(64);
    UiBatch df;
    df.image = field.get();
    df.mode = UiBatch::Mode::DistanceField;
    // The 64 px field is stretched over 128 px, so its radius of 16 becomes 32 around (74, 164).
    // The quad keeps a copy of df, so the outline set next affects the second disc alone.
    ui->quads.push_back({{10, 100}, {138, 228}, Color::hex(0xffd200), df});  // disc radius 32 px
    df.outline = 0.1f;  // about 6 px at this field's slope (1/64 per field pixel, 2 screen px each)
    df.outlineColor = Color::black();
    ui->quads.push_back({{140, 100}, {268, 228}, Color::hex(0xffd200), df});
    UiBatch clipped;
    // The clip covers x 20 to 60 and y 300 to 340. OpenGL counts its scissor from the bottom, so
    // an unconverted y would put it at 140 to 180 and nothing would show at (40, 320).
    clipped.clipX = 20;
    clipped.clipY = 300;
    clipped.clipW = 40;
    clipped.clipH = 40;
    ui->quads.push_back({{0, 280}, {270, 380}, Color::hex(0x00ff00), clipped});
    frames();
    savePicture("RenderUi");

    Rgb yellow{0xff, 0xd2, 0x00};
    EXPECT_LE(pixel(74, 164).distanceTo(yellow), 6) << "disc centre " << pixel(74, 164);
    EXPECT_GT(pixel(14, 104).distanceTo(yellow), 100) << "outside the disc: " << pixel(14, 104);
    // The rim is 32 px from the centre, so 27 and 37 probe 5 px to either side of it.
    EXPECT_LE(pixel(74 + 27, 164).distanceTo(yellow), 10) << "inside, near the rim";
    EXPECT_GT(pixel(74 + 37, 164).distanceTo(yellow), 100) << "outside, near the rim";

    EXPECT_LE(pixel(204, 164).distanceTo(yellow), 6);
    // Three pixels past the rim the field is still within 0.1 of the rim's 0.5, so the outline
    // colour shows here.
    EXPECT_LT(pixel(204 + 35, 164).luminance(), 30)
        << "outline ring just outside the rim: " << pixel(204 + 35, 164);

    EXPECT_LE(pixel(40, 320).distanceTo({0, 255, 0}), 3) << "inside the clip";
    EXPECT_GT(pixel(100, 320).distanceTo({0, 255, 0}), 100) << "clipped away";
    EXPECT_GT(pixel(40, 290).distanceTo({0, 255, 0}), 100) << "above the clip (y counts down)";
}

// Batches with different images, modes and outlines share a call until the scissor changes,
// a model comes between them or they need more textures than the units hold; each keeps its
// own look, and a vertex two batches use is drawn with each one's.
TEST_F(RenderUi, ConsecutiveBatchesShareCallsAndKeepTheirLooks) {
    std::vector<std::shared_ptr<Image>> images;
    const Rgb colours[] = {{255, 0, 0},   {0, 0, 255},  {0, 200, 0},  {255, 255, 0}, {0, 255, 255},
                           {255, 0, 255}, {128, 64, 0}, {64, 0, 128}, {255, 128, 0}, {0, 128, 255}};
    for (const Rgb& c : colours) images.push_back(solid(c.r, c.g, c.b));
    auto field = discField(64);
    auto quadAt = [](int i) { return Vec2{5.0f + (i % 5) * 52.0f, 5.0f + (i / 5) * 52.0f}; };
    for (size_t i = 0; i < images.size(); ++i) {
        UiBatch tex;
        tex.image = images[i].get();
        tex.mode = UiBatch::Mode::Texture;
        ui->quads.push_back(
            {quadAt(static_cast<int>(i)), quadAt(static_cast<int>(i)) + Vec2{48, 48}, Color::white(), tex});
        if (i == 4) {  // a plain colour and a distance field in between
            ui->quads.push_back({{5, 300}, {60, 350}, Color::hex(0x808080), UiBatch{}});
            UiBatch df;
            df.image = field.get();
            df.mode = UiBatch::Mode::DistanceField;
            df.outline = 0.1f;
            ui->quads.push_back({{100, 250}, {228, 378}, Color::hex(0xffd200), df});
        }
    }
    frames();
    for (size_t i = 0; i < images.size(); ++i) {
        Vec2 c = quadAt(static_cast<int>(i)) + Vec2{24, 24};
        EXPECT_LE(pixel(static_cast<int>(c.x), static_cast<int>(c.y)).distanceTo(colours[i]), 3)
            << "image " << i << ": " << pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    EXPECT_LE(pixel(30, 325).distanceTo({128, 128, 128}), 3) << pixel(30, 325);
    EXPECT_LE(pixel(164, 314).distanceTo({0xff, 0xd2, 0x00}), 6) << pixel(164, 314);
    EXPECT_LT(pixel(164 + 35, 314).luminance(), 30) << "the field's outline: " << pixel(164 + 35, 314);
    // Eleven images over eight texture units: two calls.
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 2);

    // The first two quads' batches made into one sharing a vertex with a third, plain one.
    ui->quads.resize(2);
    frames();
    UiDrawList& list = ui->list_;
    ASSERT_EQ(list.batches.size(), 2u);
    list.indices.insert(list.indices.end(), {0, 2, 3});  // the red quad's corner, again
    list.batches.push_back({nullptr, UiBatch::Mode::Color, 0, Color::black(), 0, 0, 0, 0,
                            static_cast<uint32_t>(list.indices.size() - 3), 3});
    ui->frozen = true;
    frames();
    EXPECT_LE(pixel(45, 10).distanceTo({255, 0, 0}), 3) << "the red image: " << pixel(45, 10);
    EXPECT_LE(pixel(10, 45).distanceTo({255, 255, 255}), 3)
        << "the plain triangle over the red quad's lower half: " << pixel(10, 45);
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 1);

    ui->frozen = false;
    UiBatch clipped;
    clipped.clipW = clipped.clipH = 100;
    ui->quads = {{{10, 10}, {40, 40}, Color::white(), UiBatch{}},
                 {{50, 10}, {80, 40}, Color::white(), clipped}};
    frames();
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 2) << "the scissor changes between them";
}

TEST_F(RenderUi, BrokenListsAreSkippedNotDrawnPastTheirBuffers) {
    // Drawn first to prove that this pixel does show the UI; otherwise the check at the end could
    // pass for the wrong reason.
    ui->quads.push_back({{0, 0}, {270, 480}, Color::red(), UiBatch{}});
    frames();
    ASSERT_GT(pixel(5, 5).r, 200);
    // Emptied so that red left in QuadUi cannot be mistaken for the broken list.
    ui->quads.clear();
    ui->list_.clear();
    struct Broken : UiLayer {
        UiDrawList l;
        const UiDrawList& buildDrawList(Engine&, Vec2) override {
            // One vertex but indices up to 2, so two corners of the triangle would be read from
            // beyond the vertex data.
            l.vertices = {{{0, 0}, {}, Color::red()}};
            l.indices = {0, 1, 2};
            l.batches = {UiBatch{nullptr, UiBatch::Mode::Color, 0, Color::black(), 0, 0, 0, 0, 0, 3}};
            return l;
        }
    };
    auto& broken = engine.addService<Broken>();
    engine.exposeService<UiLayer>(broken);
    frames();
    EXPECT_LT(pixel(5, 5).r, 100) << "nothing of the broken list drawn";
}

}  // namespace
