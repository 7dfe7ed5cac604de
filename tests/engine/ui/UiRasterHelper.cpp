/*
 * Paints a UI draw list into an in-memory picture and can write that picture out as a PNG.
 * rasterize feeds index triples to triangle, which interpolates the vertices at each covered
 * pixel, lets shade turn them into a colour and composites that with blend. Pixels are updated in
 * place, so later triangles cover earlier ones and list order matters. Row 0 is the top of the
 * picture.
 */
#include "UiRasterHelper.h"

#include <stb_image_write.h>

#include <cmath>

namespace snap::test {

namespace {

// Twice the signed area of a, b, p, with the sign giving the side of a-b that p lies on. For
// (0,0), (4,0), (0,3) it is 4 * 3 - 0 = 12, for an area of 6.
float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

Color sample(const Image& img, Vec2 uv) {
    // Texel centres sit at half coordinates, hence the 0.5. With width 4 and uv.x 0.5, x is 1.5,
    // an equal mix of texels 1 and 2.
    float x = uv.x * img.width - 0.5f, y = uv.y * img.height - 0.5f;
    // A plain cast would round -0.5 up to 0 and make the fraction negative, so floor comes first.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto texel = [&](int tx, int ty) {
        // Neighbours beyond the border repeat the edge texel, which also keeps the index inside
        // the pixel array.
        tx = std::clamp(tx, 0, img.width - 1);
        ty = std::clamp(ty, 0, img.height - 1);
        const uint8_t* p = &img.pixels[(static_cast<size_t>(ty) * img.width + tx) * img.channels];
        if (img.channels == 1) return Color{p[0] / 255.0f, 0, 0, 1};
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    Color top = lerp(texel(x0, y0), texel(x0 + 1, y0), fx);
    Color bottom = lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx);
    return lerp(top, bottom, fy);
}

float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// How many texels one screen pixel spans in this triangle (the shader's fwidth).
float texelsPerPixel(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Image& img) {
    // Both areas are doubled by edge, so the factor cancels in the ratio.
    float areaPx = std::fabs(edge(a.position, b.position, c.position));
    Vec2 ua{a.uv.x * img.width, a.uv.y * img.height}, ub{b.uv.x * img.width, b.uv.y * img.height},
        uc{c.uv.x * img.width, c.uv.y * img.height};
    float areaTx = std::fabs(edge(ua, ub, uc));
    // The root turns an area ratio into a length ratio: 1024 square texels over 256 square pixels
    // gives 2 texels per pixel.
    return areaPx > 0 ? std::sqrt(areaTx / areaPx) : 1;
}

Color shade(const UiBatch& batch, const UiVertex& v, float tpp) {
    switch (batch.mode) {
        case UiBatch::Mode::Color:
            return v.color;
        case UiBatch::Mode::Texture:
            return v.color * sample(*batch.image, v.uv);
        case UiBatch::Mode::DistanceField: {
            float d = sample(*batch.image, v.uv).r;
            // One atlas texel is 16/255 of distance (Font: padding 8, edge 128).
            float aa = std::max(tpp * (16.0f / 255.0f) * 0.5f, 1e-3f);
            // The ramp is about one screen pixel wide. At tpp 1, aa is about 0.031, so fill rises
            // between 0.469 and 0.531.
            float fill = smoothstep(0.5f - aa, 0.5f + aa, d);
            if (batch.outline <= 0) return v.color.withAlpha(v.color.a * fill);
            // A lower threshold lies further out from the glyph: an outline of 0.2 puts the outer
            // edge at 0.3.
            float outer = smoothstep(0.5f - batch.outline - aa, 0.5f - batch.outline + aa, d);
            Color c = lerp(batch.outlineColor, v.color, fill);
            // fill chooses between outline and text alpha, while outer alone fades the whole shape
            // out.
            return c.withAlpha(lerp(batch.outlineColor.a, v.color.a, fill) * outer);
        }
    }
    return v.color;
}

void blend(Color& dst, Color src) {
    float a = clamp01(src.a);
    dst = Color{src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a),
                a + dst.a * (1 - a)};
}

void triangle(const UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c, Raster& r) {
    // The area keeps its sign, so dividing by it makes the inside weights positive for either
    // winding.
    float area = edge(a.position, b.position, c.position);
    if (std::fabs(area) < 1e-9f) return;
    float tpp = batch.image ? texelsPerPixel(a, b, c, *batch.image) : 1;
    // The bounding box is clipped to the target. A triangle entirely outside leaves an empty loop
    // range.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
    int x1 = std::min(r.width - 1,
                      static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
    int y1 = std::min(r.height - 1,
                      static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Nudged off the centre so an edge two triangles share covers each pixel once.
            Vec2 p{x + 0.5f + 1e-3f, y + 0.5f + 2e-3f};
            // Each weight comes from the edge opposite its vertex, so w0 is 1 at a and 0 along
            // b-c.
            float w0 = edge(b.position, c.position, p) / area, w1 = edge(c.position, a.position, p) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            UiVertex v;
            v.uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
            v.color = a.color * w0 + b.color * w1 + c.color * w2;
            blend(r.pixels[static_cast<size_t>(y) * r.width + x], shade(batch, v, tpp));
        }
}

}  // namespace

void Raster::gradient(Color top, Color bottom) {
    // The last row stops short of the bottom colour: a height of 4 uses 0, 0.25, 0.5 and 0.75.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = lerp(top, bottom, y / float(height));
}

bool Raster::savePng(const std::string& path) const {
    std::vector<uint8_t> bytes(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const float ch[4] = {pixels[i].r, pixels[i].g, pixels[i].b, pixels[i].a};
        // Clamping before the cast keeps the result within a byte; 0.5 becomes 127.5 and rounds to
        // 128.
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + k] = static_cast<uint8_t>(std::lround(clamp01(ch[k]) * 255));
    }
    return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
}

void rasterize(const UiDrawList& list, Raster& target) {
    for (const UiBatch& b : list.batches)
        for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3)
            triangle(b, list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                     list.vertices[list.indices[i + 2]], target);
}

float drawnArea(const UiDrawList& list) {
    float sum = 0;
    // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty list from wrapping
    // round. Overlapping triangles count in full.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3)
        sum += std::fabs(edge(list.vertices[list.indices[i]].position,
                              list.vertices[list.indices[i + 1]].position,
                              list.vertices[list.indices[i + 2]].position)) *
               0.5f;
    return sum;
}

}  // namespace snap::test
