/*
 * Checks UI text from bytes to quads: UTF-8 decoding, font loading and its fallback, line breaking
 * and alignment, best fit, the glyph atlas, and the batches a text adds to the draw list. Layout
 * tests call layoutText directly with a box whose y axis points up, while draw-list tests go
 * through a UiText on the canvas and read screen pixels with y down. Expected widths are measured
 * with the same font and not written as constants, so the tests hold for whichever font is
 * installed. Tests that need an installed font skip themselves when there is none.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/Font.h"

#include <fstream>

namespace snap::test {

class UiTextTest : public UiTest {
  protected:
    std::shared_ptr<Font> font = Font::defaultFont();
    void SetUp() override {
        // The font is fetched when the fixture is constructed and may be null; skipping here keeps
        // the test bodies from dereferencing it.
        if (!font) GTEST_SKIP() << "no UI font installed (" << Font::kFontPackage << ")";
    }
    // Width of a string on one line at a size, in reference pixels.
    float widthOf(const std::string& s, float size) {
        // Wrapping is off and the box is huge, so the size returned is the text's natural width.
        return layoutText(*font, decodeUtf8(s), size, {{0, 0}, {1e6f, 1e6f}}, false, TextAlignment::UpperLeft,
                          1)
            .size.x;
    }
    TextLayout lay(const std::string& s, float size, Vec2 box, bool wrap = true,
                   TextAlignment a = TextAlignment::UpperLeft) {
        return layoutText(*font, decodeUtf8(s), size, {{0, 0}, box}, wrap, a, 1);
    }
};

TEST_F(UiTextTest, WrapsToTheExpectedLineCount) {
    // The extra 1 absorbs rounding. Five words then break as 2 + 2 + 1, which makes the three
    // lines of the first case, while with wrapping off they stay on one.
    const float two = widthOf("COINS COINS", 60) + 1;  // exactly two words fit a line
    struct Case {
        std::string text;
        float width;
        bool wrap;
        int lines;
    };
    const Case cases[] = {
        {"COINS COINS COINS COINS COINS", two, true, 3},
        {"COINS COINS COINS COINS COINS", two, false, 1},
        {"COINS\nCOINS COINS", two, true, 2},
        {"COINS COINS", 1e5f, true, 1},
        {"", two, true, 1},
        // A word longer than the line breaks between letters instead of spilling out.
        {std::string(27, 'A'), widthOf(std::string(9, 'A'), 60) + 1, true, 3},
    };
    for (const Case& c : cases) {
        TextLayout l = lay(c.text, 60, {c.width, 1000}, c.wrap);
        EXPECT_EQ(l.lineCount, c.lines) << c.text;
        // Without wrapping a line may run past the box, so the width limit holds just for the
        // wrapped cases.
        if (c.wrap) {
            EXPECT_LE(l.size.x, c.width) << c.text;
        }
    }
}

TEST_F(UiTextTest, LinesStepByTheFontsLineHeightAndAlignmentPlacesTheBlock) {
    TextLayout l = lay("A\nA", 60, {500, 500});
    ASSERT_EQ(l.quads.size(), 2u);
    // With y up the first line has the larger y, so the difference is positive; scaleFor(60) turns
    // the font's own line height into the size laid out.
    EXPECT_NEAR(l.quads[0].rect.min.y - l.quads[1].rect.min.y, font->lineHeight() * font->scaleFor(60),
                1e-3f);

    TextLayout left = lay("HELLO", 60, {500, 500}, true, TextAlignment::UpperLeft);
    TextLayout right = lay("HELLO", 60, {500, 500}, true, TextAlignment::LowerRight);
    TextLayout mid = lay("HELLO", 60, {500, 500}, true, TextAlignment::MiddleCenter);
    // In a 500 box, upper left means x near 0 and y near 500, and lower right the reverse; the
    // slack leaves room for side bearings and for space above and below the letters.
    EXPECT_LT(left.quads.front().rect.min.x, 10);
    EXPECT_GT(left.quads.front().rect.max.y, 440);
    EXPECT_GT(right.quads.back().rect.max.x, 480);
    EXPECT_LT(right.quads.back().rect.min.y, 60);
    float centre = (mid.quads.front().rect.min.x + mid.quads.back().rect.max.x) / 2;
    EXPECT_NEAR(centre, 250, 10);
}

TEST_F(UiTextTest, KerningAndAdvancesMakeWidthsAdditiveOnlyApproximately) {
    // Doubling a text doubles its width (give or take the kerning at the seam).
    float one = widthOf("WAVE", 80), twice = widthOf("WAVEWAVE", 80);
    // The seam adds one E-W pair that the single word lacks, hence a margin of a tenth of its
    // width.
    EXPECT_NEAR(twice, 2 * one, 0.1f * one);
    EXPECT_NEAR(widthOf("WAVE", 40), one / 2, 1e-3f);  // sizes scale linearly
}

TEST_F(UiTextTest, BestFitShrinksUntilTheTextFits) {
    UiText* t = element(canvas, "Caption", {}, {300, 80})->addComponent<UiText>();
    t->text = "LEVEL 12 COMPLETE";
    t->fontSize = 90;
    t->wrap = false;
    TextLayout full = t->layout({{0, 0}, {300, 80}});
    // Proves that the caption really is too wide at size 90; otherwise the best-fit checks below
    // could pass without any shrinking.
    EXPECT_GT(full.size.x, 300);
    t->bestFit = true;
    TextLayout fit = t->layout({{0, 0}, {300, 80}});
    EXPECT_LT(fit.fontSize, 90);
    EXPECT_GE(fit.fontSize, t->minFontSize);
    EXPECT_LE(fit.size.x, 300.5f);
}

TEST_F(UiTextTest, AtlasHasInkForLettersAndNoneForSpace) {
    const Image& atlas = font->atlas();
    ASSERT_EQ(atlas.channels, 1);
    for (char32_t c : {U'A', U'g', U'7', U'\u00E9', U'$', U'\u00D7'}) {
        const Glyph& g = font->glyph(c);
        ASSERT_TRUE(g.hasBitmap) << static_cast<uint32_t>(c);
        int inside = 0, outside = 0;
        // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives the glyph's
        // texel box; the loops leave out its far edge.
        int x0 = static_cast<int>(g.uvMin.x * atlas.width), x1 = static_cast<int>(g.uvMax.x * atlas.width);
        int y0 = static_cast<int>(g.uvMin.y * atlas.height), y1 = static_cast<int>(g.uvMax.y * atlas.height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                (atlas.pixels[static_cast<size_t>(y) * atlas.width + x] > 128 ? inside : outside)++;
        EXPECT_GT(inside, 20) << static_cast<uint32_t>(c);
        EXPECT_GT(outside, inside) << static_cast<uint32_t>(c);  // the padding band is outside
    }
    EXPECT_FALSE(font->glyph(U' ').hasBitmap);
    // A space has nothing to draw but must still move the pen, or words would run together.
    EXPECT_GT(font->glyph(U' ').advance, 0);
}

TEST_F(UiTextTest, TextDrawsDistanceFieldQuadsWithOutlineAndShadowFirst) {
    UiText* t = element(canvas, "Coins", {}, {600, 200})->addComponent<UiText>();
    t->text = "1 250";
    t->outlineWidth = 4;
    t->shadowOffset = {0, -6};
    t->shadowColor = Color{0, 0, 0, 0.5f};
    const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
    ASSERT_EQ(list.batches.size(), 2u);  // shadow pass, then the text
    EXPECT_EQ(list.batches[0].mode, UiBatch::Mode::DistanceField);
    EXPECT_EQ(list.batches[1].indexCount, 4u * 6);  // four glyphs, the space has none
    EXPECT_GT(list.batches[1].outline, 0);
    // The outline is a band below the edge value of 0.5, so a width of 0.5 or more would reach the
    // bottom of the distance range.
    EXPECT_LT(list.batches[1].outline, 0.5f);
    // The shadow sits below the text on screen.
    EXPECT_NEAR(list.vertices[0].position.y - list.vertices[16].position.y, 6, 1e-3f);
}

TEST(UiFont, Utf8DecodesMultiByteAndFlagsBrokenBytes) {
    // Two-, three- and three-byte sequences. C3 A9, for example, gives 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xE2\x98\x85"), (std::u32string{U'a', 0xE9, 0x20AC, 0x2605}));
    EXPECT_EQ(decodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              (std::u32string{0xFFFD, U'b'}));
    // 0x28 cannot continue the sequence that E2 starts, so E2 becomes U+FFFD, decoding resumes at
    // the parenthesis itself, and the lone continuation byte A1 gives a second U+FFFD.
    EXPECT_EQ(decodeUtf8("\xE2\x28\xA1"), (std::u32string{0xFFFD, U'(', 0xFFFD}));
}

TEST(UiFont, MissingOrBrokenFontFileIsReportedByName) {
    std::vector<std::string> lines;
    auto old = log::setSink([&](log::Level, std::string_view m) { lines.emplace_back(m); });
    EXPECT_EQ(Font::load("/nonexistent/Nothing.ttf"), nullptr);
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load below.
    std::ofstream(dir.path / "bad.ttf") << "not a font at all";
    EXPECT_EQ(Font::load(dir.path / "bad.ttf"), nullptr);
    // The sink writes to a local vector, so it is taken out before the assertion that can leave
    // the function early.
    log::setSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Nothing.ttf"), std::string::npos);
    EXPECT_NE(lines[1].find("bad.ttf"), std::string::npos);
}

}  // namespace snap::test

namespace snap::test {

TEST_F(UiTest, AChosenFontPathThatHoldsNoFontFallsBackToTheInstalledOneWithOneWarning) {
    if (!Font::defaultFont()) GTEST_SKIP() << "no UI font installed (" << Font::kFontPackage << ")";
    TempDir dir;
    std::ofstream(dir.path / "notes.ttf") << "not a font at all";
    std::filesystem::create_directories(dir.path / "Folder.ttf");
    // Three ways to fail: a path that does not exist, a directory with a font's extension, and a
    // file whose contents are no font.
    const std::filesystem::path bad[] = {"/nonexistent/fonts/Gone-Bold.ttf", dir.path / "Folder.ttf",
                                         dir.path / "notes.ttf"};
    for (const std::filesystem::path& path : bad) {
        // A text takes the default font when it is first laid out.
        UiText* caption =
            element(canvas, "Caption" + path.filename().string(), {}, {600, 200})->addComponent<UiText>();
        caption->text = "LEVEL 1";
        std::vector<std::pair<log::Level, std::string>> lines;
        auto old = log::setSink([&](log::Level l, std::string_view m) { lines.emplace_back(l, m); });
        // Set on the Font class and not on the caption, so it has to come before the caption's
        // first layout, which happens in the draw list build below.
        Font::setDefaultPath(path);
        // Three builds stand for three frames; with the single log line expected below, they show
        // that the warning is not repeated on each frame.
        for (int i = 0; i < 3; ++i) EXPECT_GT(ui.buildDrawList(engine, {1080, 1920}).vertices.size(), 4u);
        ASSERT_TRUE(caption->font) << path;
        EXPECT_NE(caption->font->file(), path) << "the caption draws with the installed font";
        Font::setDefaultPath("");
        log::setSink(old);
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_EQ(lines[0].first, log::Level::Warning);
        EXPECT_NE(lines[0].second.find(path.string()), std::string::npos) << lines[0].second;
    }
}

}  // namespace snap::test
