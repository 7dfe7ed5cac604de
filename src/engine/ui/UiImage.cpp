#include "engine/ui/UiImage.h"

#include <cmath>
#include <vector>

#include "engine/ui/UiMesh.h"

namespace snap {

namespace {

struct SpriteUv {
    Vec2 min{0, 0}, max{1, 1};
};

SpriteUv uvOf(const Sprite* s) {
    return s ? SpriteUv{s->uvMin, s->uvMax} : SpriteUv{};
}

// Maps a point of rect r to the sprite's uv (top edge of r is uv.min.y).
Vec2 uvAt(const UiRect& r, const SpriteUv& uv, Vec2 p) {
    Vec2 sz = r.size();
    float u = sz.x != 0 ? (p.x - r.min.x) / sz.x : 0;
    float v = sz.y != 0 ? (p.y - r.min.y) / sz.y : 0;
    return {lerp(uv.min.x, uv.max.x, u), lerp(uv.max.y, uv.min.y, v)};
}

UiMaterial materialOf(const Sprite* s) {
    UiMaterial m;
    if (const Image* im = s ? s->picture().get() : nullptr) {
        m.image = im;
        m.mode = UiBatch::Mode::Texture;
    }
    return m;
}

// Angle (radians, counter-clockwise from +x) at which the radial sweep starts.
float radialStart(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return kPi / 2;
        case FillOrigin::Left:
            return kPi;
        case FillOrigin::Bottom:
            return -kPi / 2;
    }
    return kPi / 2;
}

// Where a ray from the rect's centre at this angle leaves the rect.
Vec2 edgePoint(const UiRect& r, float angle) {
    Vec2 c = r.at({0.5f, 0.5f});
    Vec2 h = r.size() * 0.5f;
    float dx = std::cos(angle), dy = std::sin(angle);
    float tx = std::fabs(dx) > 1e-6f ? h.x / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? h.y / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// Fan of the part of r swept from angle a0 by sweep radians (negative: clockwise).
std::vector<Vec2> radialFan(const UiRect& r, float a0, float sweep) {
    Vec2 c = r.at({0.5f, 0.5f});
    std::vector<Vec2> pts{c, edgePoint(r, a0)};
    const Vec2 corners[4] = {r.max, {r.min.x, r.max.y}, r.min, {r.max.x, r.min.y}};
    // Corners crossed on the way, in sweep order.
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vec2>> crossed;
    for (const Vec2& k : corners) {
        float a = std::atan2(k.y - c.y, k.x - c.x);
        float rel = std::fmod((a - a0) * dir + 4 * kPi, 2 * kPi);
        if (rel > 1e-5f && rel < std::fabs(sweep)) crossed.push_back({rel, k});
    }
    std::sort(crossed.begin(), crossed.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [rel, k] : crossed) pts.push_back(k);
    pts.push_back(edgePoint(r, a0 + sweep));
    return pts;
}

}  // namespace

UiRect UiImage::drawnRect(const UiRect& rect) const {
    if (!preserveAspect || !sprite || imageType == ImageType::Sliced) return rect;
    Vec2 px = sprite->pixelSize();
    Vec2 sz = rect.size();
    if (px.x <= 0 || px.y <= 0 || sz.x <= 0 || sz.y <= 0) return rect;
    float s = std::min(sz.x / px.x, sz.y / px.y);
    Vec2 fit = px * s;
    Vec2 c = rect.at({0.5f, 0.5f});
    return {c - fit * 0.5f, c + fit * 0.5f};
}

void UiImage::draw(UiMesh& mesh, const UiRect& rect, float alpha) const {
    Color c = color.withAlpha(color.a * alpha);
    if (c.a <= 0) return;
    mesh.use(materialOf(sprite.get()));
    UiRect r = drawnRect(rect);
    switch (imageType) {
        case ImageType::Simple: {
            SpriteUv uv = uvOf(sprite.get());
            mesh.quad(r, uv.min, uv.max, c);
            break;
        }
        case ImageType::Sliced:
            drawSliced(mesh, r, c);
            break;
        case ImageType::Filled:
            drawFilled(mesh, r, c);
            break;
    }
}

void UiImage::drawSliced(UiMesh& mesh, const UiRect& r, Color c) const {
    SpriteUv uv = uvOf(sprite.get());
    Vec4 b = sprite ? sprite->border : Vec4{};
    Vec2 px = sprite ? sprite->pixelSize() : Vec2{1, 1};
    float k = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1;
    // Border on screen in the element's units; shrunk together when the rect is too small.
    float l = b.x * k, bo = b.y * k, rt = b.z * k, t = b.w * k;
    Vec2 sz = r.size();
    float fx = l + rt > sz.x && l + rt > 0 ? sz.x / (l + rt) : 1;
    float fy = bo + t > sz.y && bo + t > 0 ? sz.y / (bo + t) : 1;
    // One factor for both axes keeps rounded corners round on a thin bar.
    float f = std::min(fx, fy);
    l *= f, rt *= f, bo *= f, t *= f;
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + bo, r.max.y - t, r.max.y};
    Vec2 du = (uv.max - uv.min);
    const float us[4] = {uv.min.x, uv.min.x + du.x * b.x / px.x, uv.max.x - du.x * b.z / px.x, uv.max.x};
    // v runs downward in the image: bottom row of the rect is uv.max.y.
    const float vs[4] = {uv.max.y, uv.max.y - du.y * b.y / px.y, uv.min.y + du.y * b.w / px.y, uv.min.y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.quad(UiRect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]},
                      c);
        }
}

void UiImage::drawFilled(UiMesh& mesh, const UiRect& r, Color c) const {
    float amount = clamp01(fillAmount);
    if (amount <= 0) return;
    SpriteUv uv = uvOf(sprite.get());
    UiRect part = r;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == FillOrigin::Right)
                part.min.x = lerp(r.max.x, r.min.x, amount);
            else
                part.max.x = lerp(r.min.x, r.max.x, amount);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top)
                part.min.y = lerp(r.max.y, r.min.y, amount);
            else
                part.max.y = lerp(r.min.y, r.max.y, amount);
            break;
        case FillMethod::Radial360: {
            float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
            std::vector<Vec2> pts = radialFan(r, radialStart(fillOrigin), sweep);
            std::vector<Vec2> uvs;
            for (Vec2 p : pts) uvs.push_back(uvAt(r, uv, p));
            mesh.fan(pts, uvs, c);
            return;
        }
    }
    // A bar sprite with a border keeps both rounded ends: the fill is the sprite sliced into the
    // filled part rather than the sprite cut off.
    if (sprite &&
        (sprite->border.x > 0 || sprite->border.z > 0 || sprite->border.y > 0 || sprite->border.w > 0)) {
        drawSliced(mesh, part, c);
        return;
    }
    mesh.quad(part, uvAt(r, uv, {part.min.x, part.max.y}), uvAt(r, uv, {part.max.x, part.min.y}), c);
}

void UiImage::reflect(Fields<UiImage>& f) {
    f.add("sprite", &UiImage::sprite)
        .add("color", &UiImage::color)
        .add("raycastTarget", &UiImage::raycastTarget)
        .add("imageType", &UiImage::imageType)
        .add("fillMethod", &UiImage::fillMethod)
        .add("fillOrigin", &UiImage::fillOrigin)
        .add("fillAmount", &UiImage::fillAmount, 0.0f, 1.0f)
        .add("fillClockwise", &UiImage::fillClockwise)
        .add("preserveAspect", &UiImage::preserveAspect)
        .add("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
}

SNAP_COMPONENT(UiImage)

}  // namespace snap
