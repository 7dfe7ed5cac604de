/*
 * Bakes TrueType outlines into one square distance-field atlas and serves glyph metrics measured
 * in that atlas's pixels. Loading reads the whole file, measures it and adds printable ASCII.
 * Later lookups go through glyph(), which calls addGlyph() for a code point it has not met and
 * remembers the outcome, fallback included. defaultFont() picks a path and keeps one shared font
 * until the choice changes. decodeUtf8 turns UTF-8 bytes into the code points these lookups take.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/Log.h"

namespace snap {

namespace {

constexpr uint8_t kOnEdge = 128;
constexpr char32_t kReplacement = 0xFFFD;

// Rounded or geometric bold faces, best first, in the usual Debian places.
const char* const kCandidates[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

std::filesystem::path& overridePath() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

// info points into data instead of copying it, so the two live together, and data must not be
// resized or changed once stbtt_InitFont has run.
struct Font::State {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
};

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& file, FontSettings settings) {
    std::string why;
    std::shared_ptr<Font> f = tryLoad(file, settings, why);
    if (!f) log::error("font " + file.string() + ": " + why);
    return f;
}

std::shared_ptr<Font> Font::tryLoad(const std::filesystem::path& file, FontSettings settings,
                                    std::string& why) {
    std::error_code ec;
    // On Linux a folder can open as a stream and fail only when read, so it is caught first to
    // give a fitting reason.
    if (std::filesystem::is_directory(file, ec)) {
        why = "is a folder, not a font file";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open the file";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->data.assign(std::istreambuf_iterator<char>(in), {});
    // The offset lookup reads a header at the start of the data, so a file under 12 bytes is
    // turned away before stb_truetype reads it.
    int offset = state->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(state->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&state->info, state->data.data(), offset)) {
        why = "not a TrueType font";
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->s_ = std::move(state);
    f->file_ = file;
    f->settings_ = settings;
    // This scale makes ascent minus descent equal glyphPixels: at 48, lineHeight() is 48 plus the
    // scaled line gap.
    f->s_->scale = stbtt_ScaleForPixelHeight(&f->s_->info, settings.glyphPixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->s_->info, &asc, &desc, &gap);
    f->ascent_ = asc * f->s_->scale;
    f->descent_ = desc * f->s_->scale;
    f->lineGap_ = gap * f->s_->scale;
    f->atlas_ = std::make_shared<Image>();
    f->atlas_->width = f->atlas_->height = settings.atlasSize;
    f->atlas_->channels = 1;
    // Zero is the far outside of a distance field, so unused atlas space reads as empty.
    f->atlas_->pixels.assign(static_cast<size_t>(settings.atlasSize) * settings.atlasSize, 0);
    f->buildInitialSet();
    return f;
}

void Font::buildInitialSet() {
    // ASCII up front; the rest of Latin-1 and the symbols as texts first use them (each glyph
    // costs about a millisecond to compute).
    for (char32_t c = 32; c < 127; ++c) addGlyph(c);
    addGlyph(kReplacement);
}

bool Font::addGlyph(char32_t cp) {
    int index = stbtt_FindGlyphIndex(&s_->info, static_cast<int>(cp));
    // Index 0 means the font has no such glyph. A space is let through even so, since it needs
    // only an advance.
    if (index == 0 && cp != ' ') return false;
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&s_->info, index, &adv, &lsb);
    g.advance = adv * s_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // With padding 8 this is 16 levels per pixel, so the stored value falls from 128 at the edge
    // to 0 at 8 pixels outside it.
    const float distScale = static_cast<float>(kOnEdge) / settings_.padding;
    unsigned char* sdf = stbtt_GetGlyphSDF(&s_->info, s_->scale, index, settings_.padding, kOnEdge, distScale,
                                           &w, &h, &xoff, &yoff);
    // A glyph without an outline, such as a space, yields no bitmap and is stored with its advance
    // alone.
    if (sdf) {
        const int size = settings_.atlasSize;
        // Starts a new shelf when the row is full: in a 1024 atlas with penX_ at 1000, a glyph 40
        // wide needs 1041. The spare pixel keeps neighbours from bleeding into each other under
        // filtered sampling.
        if (penX_ + w + 1 > size) penX_ = 0, penY_ += rowH_ + 1, rowH_ = 0;
        if (penY_ + h + 1 > size || w + 1 > size) {
            stbtt_FreeSDF(sdf, nullptr);
            return false;  // atlas full: the caller falls back to '?'
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas_->pixels[static_cast<size_t>(penY_ + y) * size + penX_ + x] = sdf[y * w + x];
        stbtt_FreeSDF(sdf, nullptr);
        g.uvMin = {static_cast<float>(penX_) / size, static_cast<float>(penY_) / size};
        g.uvMax = {static_cast<float>(penX_ + w) / size, static_cast<float>(penY_ + h) / size};
        g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.hasBitmap = true;
        penX_ += w + 1;
        rowH_ = std::max(rowH_, h);
        ++atlas_->version;
    }
    glyphs_[cp] = g;
    return true;
}

// Each outcome is stored under cp, so a code point the font lacks or the atlas cannot hold is
// tried only once. A '?' copy shares the original's atlas area. Returned references survive later
// additions, because unordered_map does not move its elements when it rehashes.
const Glyph& Font::glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    if (addGlyph(cp)) return glyphs_[cp];
    if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) return glyphs_[cp] = it->second;
    return glyphs_[cp];  // empty glyph: a font with no '?' at all
}

float Font::kerning(char32_t a, char32_t b) const {
    return stbtt_GetCodepointKernAdvance(&s_->info, static_cast<int>(a), static_cast<int>(b)) * s_->scale;
}

float Font::distancePerPixel(float fontSize) const {
    // Levels per atlas pixel, divided by 255 to normalise them. With padding 8 and glyphPixels 48,
    // font size 48 gives about 0.063 per drawn pixel and size 24 about 0.125.
    const float perAtlasPixel = static_cast<float>(kOnEdge) / settings_.padding / 255.0f;
    return fontSize > 0 ? perAtlasPixel * settings_.glyphPixels / fontSize : 0;
}

void Font::setDefaultPath(std::filesystem::path file) {
    overridePath() = std::move(file);
}

namespace {

std::shared_ptr<Font> firstInstalled() {
    for (const char* c : kCandidates)
        if (std::filesystem::exists(c))
            if (std::shared_ptr<Font> f = Font::load(c)) return f;
    log::error(std::string("no UI font found: install the Debian package ") + Font::kFontPackage +
               " (or set SNAPLINE_FONT to a .ttf file); texts will not draw");
    return nullptr;
}

// The font a chosen path asks for; a path that holds none gives way to the installed font.
std::shared_ptr<Font> chosenOrInstalled(const std::filesystem::path& chosen, const std::string& label) {
    std::string why;
    if (std::shared_ptr<Font> f = Font::tryLoad(chosen, {}, why)) return f;
    log::warning(label + chosen.string() + ": " + why + "; using the installed font instead");
    return firstInstalled();
}

}  // namespace

std::shared_ptr<Font> Font::defaultFont() {
    // Looked up once per choice: a missing font is reported once, not at every text drawn.
    static std::shared_ptr<Font> cached;
    // Having no value means no lookup has run yet, which differs from a lookup with an empty path.
    // A null font is kept too, so one installed later is noticed only after the choice changes.
    static std::optional<std::filesystem::path> cachedFor;
    std::filesystem::path want = overridePath();
    const char* label = "font ";
    if (want.empty())
        if (const char* env = std::getenv("SNAPLINE_FONT"); env && *env) want = env, label = "SNAPLINE_FONT=";
    if (cachedFor && *cachedFor == want) return cached;
    cachedFor = want;
    cached = want.empty() ? firstInstalled() : chosenOrInstalled(want, label);
    return cached;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes, or -1 if it cannot start
        // a sequence. For 0xC3 0xA9, 0xC3 >> 5 is 6, so one byte follows.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Drops the length bits: 0xC3 & 0x1F leaves 3, and joining 0x29 from the next byte gives
        // 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Stepping a single byte keeps what follows the bad lead: 0xC3 then 'A' gives U+FFFD and
        // then 'A'.
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace snap
