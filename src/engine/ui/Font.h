// A TrueType font with a signed-distance glyph atlas, built with stb_truetype. The atlas holds
// ASCII from the first use; any other code point the font has (Latin-1, the game's symbols)
// is added the first time a text uses it, while there is room. Distances are stored with the glyph edge at
// 128 (0.5 once normalised), rising inward; one atlas pixel is kDistancePerPixel of normalised distance, so a
// shader reads coverage as smoothstep around 0.5 and an outline of width w as the band [0.5 - w, 0.5]. Not
// here: text layout (UiText) and drawing (the renderer).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/UiDrawList.h"

namespace snap {

struct FontSettings {
    // Rendering size of atlas glyphs and the distance band around each, in atlas pixels.
    float glyphPixels = 48;
    int padding = 8;
    int atlasSize = 1024;
};

struct Glyph {
    Vec2 uvMin, uvMax;  // top-left and bottom-right in the atlas
    // Bitmap placement relative to the pen at the baseline, atlas pixels, y down.
    Vec2 offset;
    Vec2 size;
    float advance = 0;  // atlas pixels
    bool hasBitmap = false;
};

class Font {
  public:
    ~Font();
    // Null (with a message naming the file) when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::filesystem::path& file, FontSettings settings = {});
    // The same, quiet: the reason it failed goes to `why` instead of the log.
    static std::shared_ptr<Font> tryLoad(const std::filesystem::path& file, FontSettings settings,
                                         std::string& why);

    // The glyph of a code point, '?' for ones the font lacks.
    const Glyph& glyph(char32_t codepoint);
    // Extra advance between two code points, atlas pixels.
    float kerning(char32_t a, char32_t b) const;
    // Atlas pixels per em-less unit: multiply atlas values by fontSize / glyphPixels.
    float scaleFor(float fontSize) const { return fontSize / settings_.glyphPixels; }
    float ascent() const { return ascent_; }    // atlas pixels above the baseline
    float descent() const { return descent_; }  // atlas pixels below (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Normalised distance per pixel drawn at this font size (for outline widths).
    float distancePerPixel(float fontSize) const;
    const Image& atlas() const { return *atlas_; }
    const std::filesystem::path& file() const { return file_; }

    // The font the UI uses: a path set by setDefaultPath, else $SNAPLINE_FONT, else the first
    // installed of the known rounded bold fonts. A chosen path that holds no font (missing, a
    // folder, another kind of file) gives way to the installed font, with one warning naming it.
    // Null, with one message, when there is none.
    static std::shared_ptr<Font> defaultFont();
    static void setDefaultPath(std::filesystem::path file);
    // The package that provides the preferred font (named in the missing-font message).
    static constexpr const char* kFontPackage = "fonts-comfortaa";

  private:
    Font() = default;
    struct State;
    bool addGlyph(char32_t cp);
    void buildInitialSet();
    std::unique_ptr<State> s_;
    std::filesystem::path file_;
    FontSettings settings_;
    std::shared_ptr<Image> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    // Shelf packer: current row's x, y and height.
    int penX_ = 0, penY_ = 0, rowH_ = 0;
};

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace snap
