// A UI text: UTF-8 text laid out in the element's rect with the UI font's distance-field
// glyphs, so it stays crisp at any scale. Wraps at spaces inside the rect width (a word longer
// than the line breaks between letters), aligns nine ways, and with bestFit shrinks from
// fontSize down to minFontSize until the text fits the rect. Outline and shadow are drawn by
// the renderer from the distance field. Without a font (see Font::defaultFont) it draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiGeometry.h"

namespace snap {

class UiMesh;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextQuad {
    UiRect rect;  // element space, y-up
    Vec2 uvMin, uvMax;
};

struct TextLayout {
    std::vector<TextQuad> quads;
    int lineCount = 0;
    float fontSize = 0;  // the size used (bestFit may shrink it)
    Vec2 size;           // width of the widest line, height of the block
};

class UiText : public Component {
  public:
    std::string text;
    float fontSize = 60;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 20;
    float lineSpacing = 1;
    // Outline width in reference pixels at the text's size (0 = none).
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    // Shadow offset in reference pixels, y-up ({0, 0} or a clear colour = none).
    Vec2 shadowOffset;
    Color shadowColor = Color::clear();
    bool raycastTarget = false;
    // Null: the UI's default font.
    std::shared_ptr<Font> font;

    // Laid out again only when the text, its settings or the rect changed.
    const TextLayout& layout(const UiRect& rect);
    void draw(UiMesh& mesh, const UiRect& rect, float alpha);

    static void reflect(Fields<UiText>& f);

  private:
    struct LayoutKey {
        std::string text;
        float fontSize = 0;
        Vec2 min, max;
        bool wrap = false;
        TextAlignment alignment{};
        float lineSpacing = 0;
        bool bestFit = false;
        float minFontSize = 0;
        const Font* font = nullptr;
        bool operator==(const LayoutKey&) const = default;
    };
    Font* resolveFont();
    TextLayout computeLayout(Font& font, const UiRect& rect) const;
    LayoutKey cacheKey_;
    TextLayout cache_;
};

// Lays text out for a font at one size inside rect (wrapping at maxWidth when wrap is set).
TextLayout layoutText(Font& font, const std::u32string& text, float fontSize, const UiRect& rect, bool wrap,
                      TextAlignment alignment, float lineSpacing);

}  // namespace snap

SNAP_ENUM(snap::TextAlignment, {"UpperLeft", snap::TextAlignment::UpperLeft},
          {"UpperCenter", snap::TextAlignment::UpperCenter}, {"UpperRight", snap::TextAlignment::UpperRight},
          {"MiddleLeft", snap::TextAlignment::MiddleLeft},
          {"MiddleCenter", snap::TextAlignment::MiddleCenter},
          {"MiddleRight", snap::TextAlignment::MiddleRight}, {"LowerLeft", snap::TextAlignment::LowerLeft},
          {"LowerCenter", snap::TextAlignment::LowerCenter}, {"LowerRight", snap::TextAlignment::LowerRight})
