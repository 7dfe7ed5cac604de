/*
 * Turns a string into positioned glyph quads and sends them to a UiMesh. Text is split at
 * newlines, wrapped if asked and measured in atlas pixels; layoutText then scales by k into rect
 * units and places the lines from the top down. Drawing goes through layout, which keeps its last
 * result until the text, a layout setting, the rect or the font changes. Colours, outline and
 * shadow are read at draw time, so changing them costs no new layout.
 */
#include "engine/ui/UiText.h"

#include "engine/ui/UiMesh.h"

namespace snap {

namespace {

struct Line {
    std::u32string chars;
    float width = 0;  // atlas pixels
};

// Kerning belongs to the pair (i, i + 1), so the last character of a line adds none. Cutting a
// string therefore changes more than the removed advances, and callers measure the pieces afresh
// instead of subtracting.
float advanceOf(Font& font, const std::u32string& s, size_t i) {
    float a = font.glyph(s[i]).advance;
    if (i + 1 < s.size()) a += font.kerning(s[i], s[i + 1]);
    return a;
}

float widthOf(Font& font, const std::u32string& s) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) w += advanceOf(font, s, i);
    return w;
}

// Breaks one paragraph into lines no wider than maxWidth (atlas pixels).
void wrapParagraph(Font& font, const std::u32string& para, float maxWidth, std::vector<Line>& out) {
    Line line;
    size_t i = 0;
    while (i <= para.size()) {
        size_t end = para.find(U' ', i);
        if (end == std::u32string::npos) end = para.size();
        std::u32string word = para.substr(i, end - i);
        // The space is put back only between words on the same line, so the one at a break
        // disappears, as do spaces at the start of a paragraph.
        std::u32string candidate = line.chars.empty() ? word : line.chars + U' ' + word;
        float w = widthOf(font, candidate);
        // An empty line takes the word even when it is too wide, which avoids pushing a blank line
        // before it; the loop below then splits it.
        if (w <= maxWidth || line.chars.empty()) {
            line = {candidate, w};
        } else {
            out.push_back(line);
            line = {word, widthOf(font, word)};
        }
        // A word wider than the line: split between letters.
        while (line.width > maxWidth && line.chars.size() > 1) {
            // At least one character goes out per pass, so the loop ends even if maxWidth is
            // narrower than a glyph. With 10-pixel glyphs, no kerning and maxWidth 25, "abcde"
            // gives "ab" and "cd", and "e" stays open for the next word.
            size_t n = 1;
            while (n < line.chars.size() && widthOf(font, line.chars.substr(0, n + 1)) <= maxWidth) ++n;
            out.push_back({line.chars.substr(0, n), widthOf(font, line.chars.substr(0, n))});
            line.chars.erase(0, n);
            line.width = widthOf(font, line.chars);
        }
        i = end + 1;
    }
    out.push_back(line);
}

std::vector<Line> breakLines(Font& font, const std::u32string& text, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    // With <= an empty text still gives one empty line and "a\n" gives two. layoutText relies on
    // at least one line when it computes lines.size() - 1.
    while (start <= text.size()) {
        size_t nl = text.find(U'\n', start);
        if (nl == std::u32string::npos) nl = text.size();
        std::u32string para = text.substr(start, nl - start);
        if (wrap)
            wrapParagraph(font, para, maxWidth, lines);
        else
            lines.push_back({para, widthOf(font, para)});
        start = nl + 1;
    }
    return lines;
}

// Column and row depend on the enumerators' order, three per row: MiddleRight is 5, so column 2
// (right) and row 1 (middle).
int column(TextAlignment a) {
    return static_cast<int>(a) % 3;
}
int row(TextAlignment a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

TextLayout layoutText(Font& font, const std::u32string& text, float fontSize, const UiRect& rect, bool wrap,
                      TextAlignment alignment, float lineSpacing) {
    TextLayout out;
    out.fontSize = fontSize;
    const float k = font.scaleFor(fontSize);
    if (k <= 0) return out;
    // Dividing by k brings the rect width into atlas pixels, the unit of the line widths; the
    // return above keeps k from being zero here.
    std::vector<Line> lines = breakLines(font, text, rect.size().x / k, wrap);
    const float lineH = font.lineHeight() * lineSpacing * k;
    const float blockH = (font.ascent() - font.descent()) * k + lineH * static_cast<float>(lines.size() - 1);
    out.lineCount = static_cast<int>(lines.size());
    // Upper edge of the block, with y pointing up. For a middle row, a rect from 0 to 100 and a
    // block 40 high give 70, so the block spans 70 to 30.
    const float top = row(alignment) == 0   ? rect.max.y
                      : row(alignment) == 1 ? (rect.min.y + rect.max.y + blockH) * 0.5f
                                            : rect.min.y + blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float w = line.width * k;
        out.size.x = std::max(out.size.x, w);
        float x = column(alignment) == 0   ? rect.min.x
                  : column(alignment) == 1 ? (rect.min.x + rect.max.x - w) * 0.5f
                                           : rect.max.x - w;
        const float baseline = top - font.ascent() * k - lineH * static_cast<float>(li);
        for (size_t i = 0; i < line.chars.size(); ++i) {
            const Glyph& g = font.glyph(line.chars[i]);
            // Glyphs without a bitmap give no quad but still move x on.
            if (g.hasBitmap) {
                Vec2 lo{x + g.offset.x * k, baseline - (g.offset.y + g.size.y) * k};
                out.quads.push_back({{lo, lo + g.size * k}, g.uvMin, g.uvMax});
            }
            x += advanceOf(font, line.chars, i) * k;
        }
    }
    out.size.y = blockH;
    return out;
}

// Stores the default in font, so a later call finds it there.
Font* UiText::resolveFont() {
    if (!font) font = Font::defaultFont();
    return font.get();
}

const TextLayout& UiText::layout(const UiRect& rect) {
    Font* f = resolveFont();
    // The rect's corners are in the key, not just its size, because the quads hold positions
    // derived from them. Without a font the key holds null, so a font that turns up later forces a
    // layout.
    LayoutKey key{text, fontSize, rect.min, rect.max, wrap, alignment, lineSpacing, bestFit, minFontSize, f};
    if (!f) {
        cache_ = {};
    } else if (!(cacheKey_ == key)) {
        cache_ = computeLayout(*f, rect);
    }
    cacheKey_ = std::move(key);
    return cache_;
}

TextLayout UiText::computeLayout(Font& font, const UiRect& rect) const {
    Font* f = &font;
    std::u32string chars = decodeUtf8(text);
    TextLayout best = layoutText(*f, chars, fontSize, rect, wrap, alignment, lineSpacing);
    if (!bestFit) return best;
    auto fits = [&](const TextLayout& l) {
        return l.size.x <= rect.size().x + 0.5f && l.size.y <= rect.size().y + 0.5f;
    };
    if (fits(best)) return best;
    // Largest whole size from minFontSize up that fits.
    float lo = std::min(minFontSize, fontSize), hi = fontSize;
    TextLayout chosen = layoutText(*f, chars, lo, rect, wrap, alignment, lineSpacing);
    while (hi - lo > 1) {
        float mid = std::floor((lo + hi) * 0.5f);
        TextLayout l = layoutText(*f, chars, mid, rect, wrap, alignment, lineSpacing);
        if (fits(l))
            lo = mid, chosen = std::move(l);
        else
            hi = mid;
    }
    return chosen;
}

void UiText::draw(UiMesh& mesh, const UiRect& rect, float alpha) {
    if (text.empty() || color.a * alpha <= 0) return;
    const TextLayout& l = layout(rect);
    if (l.quads.empty()) return;
    UiMaterial m;
    // font is set here: quads exist only after layout had a font, and resolveFont stores it.
    m.image = &font->atlas();
    m.mode = UiBatch::Mode::DistanceField;
    // Uses the laid-out size, not the fontSize field, so the outline keeps its width when bestFit
    // shrinks the text.
    m.outline = std::min(outlineWidth * font->distancePerPixel(l.fontSize), 0.49f);
    m.outlineColor = outlineColor.withAlpha(outlineColor.a * alpha);
    auto emit = [&](Vec2 offset, Color c) {
        for (const TextQuad& q : l.quads)
            mesh.quad(UiRect{q.rect.min + offset, q.rect.max + offset}, q.uvMin, q.uvMax, c);
    };
    // Emitted before the text so that the text covers it. Its outline has the same width in the
    // shadow's colour, so the shadow matches the outlined shape.
    if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0)) {
        UiMaterial sm = m;
        sm.outlineColor = shadowColor.withAlpha(shadowColor.a * alpha);
        mesh.use(sm);
        emit(shadowOffset, sm.outlineColor);
    }
    mesh.use(m);
    emit({}, color.withAlpha(color.a * alpha));
}

void UiText::reflect(Fields<UiText>& f) {
    f.add("text", &UiText::text)
        .add("fontSize", &UiText::fontSize)
        .add("color", &UiText::color)
        .add("alignment", &UiText::alignment)
        .add("wrap", &UiText::wrap)
        .add("bestFit", &UiText::bestFit)
        .add("minFontSize", &UiText::minFontSize)
        .add("lineSpacing", &UiText::lineSpacing)
        .add("outlineWidth", &UiText::outlineWidth)
        .add("outlineColor", &UiText::outlineColor)
        .add("shadowOffset", &UiText::shadowOffset)
        .add("shadowColor", &UiText::shadowColor)
        .add("raycastTarget", &UiText::raycastTarget);
}

SNAP_COMPONENT(UiText)

}  // namespace snap
