/*
 * Checks partly filled images by measuring the geometry they produce. A parameterised test
 * compares the drawn area with the expected share for several methods, origins and directions,
 * using a formula for straight fills and a sampled sweep for radial ones. A separate test checks
 * where the filled part lies, which area alone cannot show.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "UiRasterHelper.h"

namespace snap::test {

// One combination to test. The direction affects the expected result of radial fills only;
// straight fills are expected to ignore it.
struct FillCase {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
};

class UiFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// A non-square rect so radial sweeps cross corners at uneven angles.
constexpr Vec2 kSize{400, 250};

TEST_P(UiFillTest, DrawnAreaIsTheFillShareOfTheRect) {
    UiImage* img = image(canvas, "Bar", {}, kSize);
    img->imageType = ImageType::Filled;
    img->fillMethod = GetParam().method;
    img->fillOrigin = GetParam().origin;
    img->fillClockwise = GetParam().clockwise;
    // Includes both ends, where nothing or the whole rect is drawn, and shares that do not fall on
    // a quarter turn.
    for (float amount : {0.0f, 0.1f, 0.25f, 1.0f / 3, 0.5f, 0.7f, 0.875f, 1.0f}) {
        img->fillAmount = amount;
        const float area = drawnArea(ui.buildDrawList(engine, {1080, 1920}));
        if (img->fillMethod != FillMethod::Radial360) {
            // A straight fill is proportional to its area: 0.25 of 400x250 is 25000 square pixels.
            EXPECT_NEAR(area, amount * kSize.x * kSize.y, 1) << "amount " << amount;
            continue;
        }
        // The radial share is by angle, not by area: compare against a sampled sweep.
        int inside = 0, total = 0;
        // The angle where the sweep begins, in degrees counter-clockwise from the right; the final
        // 270 is the bottom.
        const float start = GetParam().origin == FillOrigin::Top     ? 90
                            : GetParam().origin == FillOrigin::Right ? 0
                            : GetParam().origin == FillOrigin::Left  ? 180
                                                                     : 270;
        // Samples the centre of every unit square, 400 * 250 = 100000 points in all.
        for (float y = -kSize.y / 2 + 0.5f; y < kSize.y / 2; y += 1)
            for (float x = -kSize.x / 2 + 0.5f; x < kSize.x / 2; x += 1) {
                float a = std::atan2(y, x) * kRad2Deg;  // counter-clockwise, y-up
                // The angle swept from the start to reach this point. Adding 720 keeps the value
                // positive, since fmod keeps the sign of its input and the difference can go down
                // to about -450. Clockwise from the top, a point straight to the right has angle 0
                // and gives 90, so it is covered once the amount exceeds 0.25.
                float rel = std::fmod((GetParam().clockwise ? start - a : a - start) + 720, 360.0f);
                inside += rel < amount * 360;
                ++total;
            }
        // The tolerance of 0.2% of the rect, 200 square pixels, allows for samples along the
        // sweep's edge.
        EXPECT_NEAR(area, kSize.x * kSize.y * inside / total, kSize.x * kSize.y * 0.002f)
            << "amount " << amount;
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, UiFillTest,
                         ::testing::Values(FillCase{FillMethod::Horizontal, FillOrigin::Left, true},
                                           FillCase{FillMethod::Horizontal, FillOrigin::Right, true},
                                           FillCase{FillMethod::Vertical, FillOrigin::Bottom, true},
                                           FillCase{FillMethod::Vertical, FillOrigin::Top, true},
                                           FillCase{FillMethod::Radial360, FillOrigin::Top, true},
                                           FillCase{FillMethod::Radial360, FillOrigin::Top, false},
                                           FillCase{FillMethod::Radial360, FillOrigin::Left, true},
                                           FillCase{FillMethod::Radial360, FillOrigin::Bottom, false}));

TEST_F(UiTest, FillGrowsFromItsOrigin) {
    UiImage* img = image(canvas, "Bar", {}, {400, 100});
    img->imageType = ImageType::Filled;
    // Method and origin are left at their defaults, so this also pins those down as horizontal and
    // from the left.
    img->fillAmount = 0.25f;
    // From the left: the drawn part spans x 340..440 on screen (rect 340..740).
    const UiDrawList& l = ui.buildDrawList(engine, {1080, 1920});
    float minX = 1e9f, maxX = -1e9f;
    for (auto& v : l.vertices) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(minX, 340, 1e-3f);
    EXPECT_NEAR(maxX, 440, 1e-3f);

    // Radial from the top, clockwise: a quarter covers the upper-right quadrant only.
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = FillOrigin::Top;
    const UiDrawList& r = ui.buildDrawList(engine, {1080, 1920});
    // Screen y points down, so the upper-right quadrant means x of at least 540 and y of at most
    // 960.
    for (auto& v : r.vertices) {
        EXPECT_GE(v.position.x, 540 - 1e-3f);
        EXPECT_LE(v.position.y, 960 + 1e-3f);
    }
}

}  // namespace snap::test
