/*
 * Draws the game's icons and interface sprites from code and registers them by name during static
 * initialisation. A drawing function gets a Painter and works in a unit square with y pointing
 * down, so its numbers do not depend on the sprite's size in pixels. Shapes are built first, by
 * joining, cutting and intersecting, and painted afterwards; later paint goes over earlier paint,
 * so the order of calls is the stacking order. The boss skulls share skullAt, the crowns share
 * crownShape and crownJewels, and the table at the end ties the drawing functions to the names
 * given to addIcon.
 */
#include "art/GameIcons.h"

#include <cmath>

#include "engine/ui/IconPainter.h"
#include "engine/ui/Icons.h"

namespace snap::art {

namespace {

using namespace icons;

// ---- The palette: bright flat colours with darker edges. ----

constexpr Color kGold = Color::hex(0xFFC928), kGoldDark = Color::hex(0xC77D00),
                kGoldLight = Color::hex(0xFFE27A);
constexpr Color kGreen = Color::hex(0x4CD964), kGreenDark = Color::hex(0x1E8E3E),
                kGreenLight = Color::hex(0x9CF0A8);
constexpr Color kRed = Color::hex(0xFF4B4B), kRedDark = Color::hex(0xA81E2A);
constexpr Color kBlue = Color::hex(0x3FA9F5), kBlueDark = Color::hex(0x1B5E9E);
constexpr Color kWood = Color::hex(0xB86B2E), kWoodDark = Color::hex(0x6E3A12);
constexpr Color kGrey = Color::hex(0xB8C2CC), kGreyDark = Color::hex(0x56606B);
constexpr Color kInk = Color::hex(0x2A2F45);
constexpr Color kWhite = Color::white();
constexpr Color kSkin = Color::hex(0xFFD9B8);
constexpr Color kOrange = Color::hex(0xFF8A1F);
constexpr Color kViolet = Color::hex(0xB35CFF), kVioletDark = Color::hex(0x5B1F9E),
                kVioletLight = Color::hex(0xE2C2FF);

void coin(Painter& p) {
    Vec2 c{0.5f, 0.5f};
    p.outlined(circle(c, 0.38f), kGold, kGoldDark);
    p.fill(ring(c, 0.29f, 0.022f), kGoldDark.withAlpha(0.55f));
    p.gradient(circle(c, 0.26f), kGoldLight, kGold, 0.25f, 0.75f);
    // Embossed star in the middle.
    p.fill(star(c, 0.17f, 0.075f, 5, 0.01f), kGoldDark.withAlpha(0.8f));
    // The same star 0.012 higher, so the darker one beneath shows as a thin lower edge.
    p.fill(moved(star(c, 0.17f, 0.075f, 5, 0.01f), {0, -0.012f}), kGold);
    p.fill(capsule({0.3f, 0.36f}, {0.36f, 0.27f}, 0.025f), kWhite.withAlpha(0.75f));
}

void dollar(Painter& p) {
    Sdf note = box({0.5f, 0.5f}, {0.4f, 0.24f}, 0.05f);
    p.outlined(note, kGreen, kGreenDark);
    p.fill(box({0.5f, 0.5f}, {0.33f, 0.17f}, 0.03f), kGreenLight.withAlpha(0.5f));
    p.fill(circle({0.5f, 0.5f}, 0.13f), kGreenDark);
    // "$": an S of two arcs and a bar, drawn with capsules.
    Sdf s = unite(capsule({0.545f, 0.44f}, {0.46f, 0.44f}, 0.02f),
                  capsule({0.46f, 0.44f}, {0.54f, 0.56f}, 0.02f));
    s = unite(s, capsule({0.54f, 0.56f}, {0.455f, 0.56f}, 0.02f));
    s = unite(s, capsule({0.5f, 0.4f}, {0.5f, 0.6f}, 0.014f));
    p.fill(s, kGreenLight);
    p.fill(circle({0.2f, 0.5f}, 0.04f), kGreenDark.withAlpha(0.6f));
    p.fill(circle({0.8f, 0.5f}, 0.04f), kGreenDark.withAlpha(0.6f));
}

void key(Painter& p) {
    Sdf bow = subtract(circle({0.3f, 0.5f}, 0.17f), circle({0.3f, 0.5f}, 0.07f));
    Sdf shaft = box({0.6f, 0.5f}, {0.24f, 0.05f}, 0.02f);
    Sdf teeth =
        unite(box({0.74f, 0.6f}, {0.04f, 0.08f}, 0.015f), box({0.63f, 0.59f}, {0.03f, 0.06f}, 0.015f));
    // Joined before outlining, so the dark edge runs round the whole key and not across the places
    // where bow, shaft and teeth meet.
    p.outlined(unite(unite(bow, shaft), teeth), kGold, kGoldDark);
    p.fill(capsule({0.2f, 0.43f}, {0.26f, 0.37f}, 0.02f), kWhite.withAlpha(0.7f));
}

void gun(Painter& p) {
    Sdf body = box({0.52f, 0.38f}, {0.32f, 0.1f}, 0.05f);
    Sdf grip = polygon({{0.32f, 0.42f}, {0.5f, 0.42f}, {0.44f, 0.8f}, {0.24f, 0.8f}}, 0.03f);
    Sdf barrel = box({0.86f, 0.38f}, {0.05f, 0.06f}, 0.02f);
    // The box removes y from 0.2 to 0.5, which leaves the lower half of the ring between radii
    // 0.055 and 0.1 as the guard.
    Sdf guard = subtract(circle({0.52f, 0.5f}, 0.1f),
                         unite(circle({0.52f, 0.5f}, 0.055f), box({0.52f, 0.35f}, {0.2f, 0.15f})));
    p.outlined(unite(unite(body, grip), unite(barrel, guard)), kBlue, kBlueDark);
    p.fill(box({0.5f, 0.33f}, {0.24f, 0.025f}, 0.02f), kWhite.withAlpha(0.55f));
    p.fill(circle({0.86f, 0.38f}, 0.03f), kBlueDark);
}

void ball(Painter& p) {
    Vec2 c{0.5f, 0.5f};
    p.outlined(circle(c, 0.36f), kWhite, kGreyDark);
    Sdf web = ring(c, 0.2f, 0.012f);
    // Each line runs through the centre to both sides, so four angles in half a turn (0, 45, 90
    // and 135 degrees) give eight spokes.
    for (int i = 0; i < 4; ++i) {
        float a = kPi * static_cast<float>(i) / 4;
        Vec2 d{std::cos(a) * 0.34f, std::sin(a) * 0.34f};
        web = unite(web, capsule(c - d, c + d, 0.012f));
    }
    p.fill(intersect(web, circle(c, 0.35f)), kGrey);
    p.fill(circle({0.38f, 0.36f}, 0.06f), kWhite);
}

void rope(Painter& p) {
    const int steps = 16;
    Vec2 prev{0.12f, 0.5f};
    Sdf line = circle(prev, 0.06f);
    // One sine wave made of 16 straight pieces whose round ends close the joints. At t = 0.25 the
    // point is (0.31, 0.68), the lowest of the curve.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        Vec2 next{0.12f + 0.76f * t, 0.5f + 0.18f * std::sin(t * 2 * kPi)};
        line = unite(line, capsule(prev, next, 0.06f));
        prev = next;
    }
    p.outlined(line, Color::hex(0xE8C48A), kWoodDark);
    // The strands repeat the formula of the curve above, so a change to the wave has to be made in
    // both places. Counting from 1 to 9 leaves the two ends bare.
    for (int i = 1; i < 10; ++i) {
        float t = static_cast<float>(i) / 10;
        Vec2 c{0.12f + 0.76f * t, 0.5f + 0.18f * std::sin(t * 2 * kPi)};
        p.fill(capsule(c + Vec2{-0.025f, -0.04f}, c + Vec2{0.025f, 0.04f}, 0.012f), kWood.withAlpha(0.8f));
    }
}

void chest(Painter& p) {
    Sdf base = box({0.5f, 0.62f}, {0.36f, 0.2f}, 0.04f);
    Sdf lid = box({0.5f, 0.36f}, {0.36f, 0.13f}, 0.08f);
    p.outlined(unite(base, lid), kWood, kWoodDark);
    // Repaints the lid after base and lid were outlined as one shape. The band at y = 0.48 then
    // hides the seam, and the straps and the lock go on top.
    p.gradient(lid, Color::hex(0xD98B45), kWood, 0.22f, 0.48f);
    p.fill(box({0.5f, 0.48f}, {0.36f, 0.025f}), kWoodDark);
    p.fill(box({0.22f, 0.55f}, {0.035f, 0.27f}), kGold);
    p.fill(box({0.78f, 0.55f}, {0.035f, 0.27f}), kGold);
    p.outlined(box({0.5f, 0.52f}, {0.07f, 0.09f}, 0.025f), kGold, kGoldDark, 0.02f);
    p.fill(circle({0.5f, 0.51f}, 0.022f), kWoodDark);
}

// A pointer along +x: drawn square, shown stretched into a long, thin rect.
void needle(Painter& p) {
    Sdf blade = polygon({{0.04f, 0.3f}, {0.8f, 0.38f}, {0.97f, 0.5f}, {0.8f, 0.62f}, {0.04f, 0.7f}}, 0.02f);
    p.outlined(blade, kWhite, kInk, 0.05f);
    p.fill(box({0.45f, 0.47f}, {0.36f, 0.03f}), kGreyDark.withAlpha(0.35f));
}

void gear(Painter& p) {
    Vec2 c{0.5f, 0.5f};
    Sdf g = circle(c, 0.27f);
    for (int i = 0; i < 8; ++i) {
        float a = kPi * 2 * static_cast<float>(i) / 8;
        Vec2 d{std::cos(a), std::sin(a)};
        // Teeth start 0.2 from the centre, inside the disc of 0.27, so no gap opens at the root;
        // with their radius of 0.06 they reach 0.39.
        g = unite(g, capsule(c + d * 0.2f, c + d * 0.33f, 0.06f));
    }
    g = subtract(g, circle(c, 0.1f));
    p.outlined(g, kGrey, kGreyDark);
    p.fill(ring(c, 0.18f, 0.015f), kGreyDark.withAlpha(0.4f));
}

void bag(Painter& p) {
    // The box spans y 0.12 to 0.38 and keeps the upper part of the ring. The cut ends lie below
    // the body's top edge at 0.36, so the body hides them.
    Sdf handle = intersect(ring({0.5f, 0.36f}, 0.14f, 0.03f), box({0.5f, 0.25f}, {0.3f, 0.13f}));
    Sdf body = polygon({{0.22f, 0.36f}, {0.78f, 0.36f}, {0.82f, 0.84f}, {0.18f, 0.84f}}, 0.04f);
    p.outlined(unite(handle, body), kRed, kRedDark);
    p.fill(box({0.5f, 0.44f}, {0.3f, 0.025f}, 0.02f), kWhite.withAlpha(0.35f));
    p.fill(star({0.5f, 0.62f}, 0.12f, 0.055f, 5, 0.01f), kGold);
}

void list(Painter& p) {
    p.outlined(box({0.5f, 0.52f}, {0.3f, 0.36f}, 0.05f), kWhite, kGreyDark);
    p.fill(box({0.5f, 0.17f}, {0.12f, 0.05f}, 0.03f), kGreyDark);
    for (int i = 0; i < 3; ++i) {
        float y = 0.38f + 0.15f * static_cast<float>(i);
        p.fill(circle({0.3f, y}, 0.035f), i == 0 ? kGreen : kGrey);
        p.fill(capsule({0.4f, y}, {0.7f, y}, 0.025f), kGrey);
    }
}

void gift(Painter& p) {
    Sdf boxBody = box({0.5f, 0.62f}, {0.3f, 0.22f}, 0.03f);
    Sdf lid = box({0.5f, 0.38f}, {0.35f, 0.08f}, 0.03f);
    Sdf bow = unite(circle({0.4f, 0.24f}, 0.08f), circle({0.6f, 0.24f}, 0.08f));
    p.outlined(unite(unite(boxBody, lid), bow), kRed, kRedDark);
    p.fill(box({0.5f, 0.55f}, {0.06f, 0.3f}), kGold);
    p.fill(subtract(bow, circle({0.5f, 0.3f}, 0.02f)), kGold);
    p.fill(circle({0.5f, 0.28f}, 0.045f), kGoldDark);
}

void hand(Painter& p) {
    Sdf finger = capsule({0.44f, 0.14f}, {0.44f, 0.5f}, 0.075f);
    Sdf palm = box({0.52f, 0.66f}, {0.2f, 0.18f}, 0.1f);
    Sdf knuckles =
        unite(capsule({0.55f, 0.5f}, {0.55f, 0.56f}, 0.065f), capsule({0.67f, 0.54f}, {0.67f, 0.6f}, 0.06f));
    Sdf thumb = capsule({0.3f, 0.58f}, {0.22f, 0.48f}, 0.065f);
    p.outlined(unite(unite(finger, palm), unite(knuckles, thumb)), kWhite, kInk, 0.03f);
    p.fill(capsule({0.4f, 0.2f}, {0.4f, 0.3f}, 0.02f), kSkin.withAlpha(0.6f));
}

void arrow(Painter& p) {
    Sdf a = polygon({{0.14f, 0.4f},
                     {0.52f, 0.4f},
                     {0.52f, 0.22f},
                     {0.86f, 0.5f},
                     {0.52f, 0.78f},
                     {0.52f, 0.6f},
                     {0.14f, 0.6f}},
                    0.03f);
    p.outlined(a, kGreen, kGreenDark);
    p.fill(box({0.34f, 0.44f}, {0.18f, 0.02f}, 0.02f), kWhite.withAlpha(0.5f));
}

// A circular arrow (play again): a ring open at the upper right whose upper end carries the
// head, pointing clockwise into the opening.
void restart(Painter& p) {
    const Vec2 c{0.5f, 0.53f};
    const float r = 0.27f, half = 0.075f;
    auto dir = [](float degrees) {
        float a = degrees * kPi / 180;
        return Vec2{std::cos(a), std::sin(a)};  // y down: growing angles turn clockwise
    };
    // Opens the ring from straight up to 20 degrees above the right-hand side. The wedge reaches
    // 0.6 from the centre, well past the ring's outer edge at 0.345.
    const float gapFrom = -90, gapTo = -20;
    Sdf gap =
        polygon({c, c + dir(gapFrom) * 0.6f, c + dir((gapFrom + gapTo) / 2) * 0.6f, c + dir(gapTo) * 0.6f});
    Sdf arc = subtract(ring(c, r, half), gap);
    // end is the middle of the band where the gap begins, (0.5, 0.26), and the head's tip lies at
    // (0.68, 0.26). along and across are fixed for gapFrom = -90, where clockwise means to the
    // right; another gapFrom needs them turned to match.
    Vec2 end = c + dir(gapFrom) * r, along = {1, 0}, across = {0, 1};
    Sdf head = polygon({end - across * 0.16f, end + along * 0.18f, end + across * 0.16f}, 0.015f);
    p.outlined(unite(arc, head), kWhite, kBlueDark);
}

void lock(Painter& p) {
    // The ring is kept down to y = 0.46 and continued by two legs down to 0.5. The body starts at
    // 0.44, so its gradient, painted after the grey of the shackle, covers their ends.
    Sdf shackle = intersect(ring({0.5f, 0.38f}, 0.16f, 0.045f), box({0.5f, 0.3f}, {0.3f, 0.16f}));
    shackle =
        unite(shackle, unite(box({0.34f, 0.44f}, {0.045f, 0.06f}), box({0.66f, 0.44f}, {0.045f, 0.06f})));
    Sdf body = box({0.5f, 0.64f}, {0.26f, 0.2f}, 0.05f);
    p.outlined(unite(shackle, body), kGold, kGoldDark);
    p.fill(shackle, kGrey);
    p.gradient(body, kGoldLight, kGold, 0.44f, 0.84f);
    p.fill(unite(circle({0.5f, 0.6f}, 0.05f),
                 polygon({{0.47f, 0.62f}, {0.53f, 0.62f}, {0.55f, 0.74f}, {0.45f, 0.74f}})),
           kWoodDark);
}

void tick(Painter& p) {
    Sdf t =
        unite(capsule({0.22f, 0.52f}, {0.42f, 0.72f}, 0.08f), capsule({0.42f, 0.72f}, {0.8f, 0.28f}, 0.08f));
    p.outlined(t, kGreen, kGreenDark);
}

void play(Painter& p) {
    p.outlined(polygon({{0.32f, 0.2f}, {0.8f, 0.5f}, {0.32f, 0.8f}}, 0.06f), kWhite, kInk);
}

void starIcon(Painter& p) {
    Sdf s = star({0.5f, 0.53f}, 0.4f, 0.19f, 5, 0.03f);
    p.outlined(s, kGold, kGoldDark);
    p.fill(star({0.5f, 0.53f}, 0.25f, 0.12f, 5, 0.02f), kGoldLight);
}

void gem(Painter& p) {
    Sdf stone = polygon({{0.26f, 0.22f}, {0.74f, 0.22f}, {0.9f, 0.4f}, {0.5f, 0.86f}, {0.1f, 0.4f}}, 0.02f);
    p.outlined(stone, kViolet, kVioletDark);
    p.fill(polygon({{0.1f, 0.4f}, {0.9f, 0.4f}, {0.5f, 0.86f}}), kVioletDark.withAlpha(0.35f));
    p.fill(polygon({{0.34f, 0.4f}, {0.66f, 0.4f}, {0.5f, 0.84f}}), kVioletLight.withAlpha(0.45f));
    p.fill(polygon({{0.3f, 0.26f}, {0.46f, 0.26f}, {0.38f, 0.37f}}), kWhite.withAlpha(0.8f));
}

// A three-pointed crown whose band sits on `base` and spans `width`; shared by the block icon and
// the crowned boss.
Sdf crownShape(Vec2 base, float width) {
    // Heights are subtracted because y points down. With base (0.5, 0.74) and width 0.7, w is 0.35
    // and h is 0.434: the outer tips stand at x 0.122 and 0.878, a little wider than the band, and
    // the middle tip is the highest at y 0.263.
    const float w = width / 2, h = width * 0.62f;
    return polygon({{base.x - w, base.y},
                    {base.x - w * 1.08f, base.y - h},
                    {base.x - w * 0.5f, base.y - h * 0.55f},
                    {base.x, base.y - h * 1.1f},
                    {base.x + w * 0.5f, base.y - h * 0.55f},
                    {base.x + w * 1.08f, base.y - h},
                    {base.x + w, base.y}},
                   width * 0.03f);
}

// Needs the same base and width as the crownShape it decorates. w, h and the tip positions are
// worked out again here, so a change to the outline has to be repeated or the jewels leave the
// tips.
void crownJewels(Painter& p, Vec2 base, float width) {
    const float w = width / 2, h = width * 0.62f;
    p.fill(box({base.x, base.y - width * 0.09f}, {w * 0.96f, width * 0.045f}), kGoldDark.withAlpha(0.6f));
    p.fill(circle({base.x, base.y - h * 0.5f}, width * 0.08f), kRed);
    for (float side : {-1.0f, 1.0f})
        p.fill(circle({base.x + side * w * 0.55f, base.y - h * 0.3f}, width * 0.055f), kBlue);
    for (Vec2 tip : {Vec2{base.x - w * 1.08f, base.y - h}, Vec2{base.x, base.y - h * 1.1f},
                     Vec2{base.x + w * 1.08f, base.y - h}})
        p.fill(circle(tip, width * 0.05f), kGoldLight);
}

void crown(Painter& p) {
    const Vec2 base{0.5f, 0.74f};
    p.outlined(crownShape(base, 0.7f), kGold, kGoldDark);
    crownJewels(p, base, 0.7f);
}

// ---- The bosses: one skull each, dressed for its block of five levels. ----

// The skull centred on `c` (the middle of its face) at `s` times the plain icon's size.
void skullAt(Painter& p, Vec2 c, float s, Color bone = kWhite, Color eyes = kInk) {
    // Maps an offset in the plain icon's units to the canvas. It scales positions only, so the
    // radii and half sizes below are multiplied by s themselves. With c = (0.54, 0.55) and s =
    // 0.88 the left eye, (-0.12, -0.04), lands at about (0.434, 0.515).
    auto at = [c, s](float x, float y) { return Vec2{c.x + x * s, c.y + y * s}; };
    Sdf head = unite(circle(at(0, -0.07f), 0.3f * s), box(at(0, 0.2f), {0.17f * s, 0.12f * s}, 0.05f * s));
    p.outlined(head, bone, kInk);
    p.fill(circle(at(-0.12f, -0.04f), 0.085f * s), eyes);
    p.fill(circle(at(0.12f, -0.04f), 0.085f * s), eyes);
    p.fill(polygon({at(0, 0.05f), at(0.05f, 0.14f), at(-0.05f, 0.14f)}, 0.01f * s), kInk);
    for (float x : {-0.08f, 0.0f, 0.08f}) p.fill(capsule(at(x, 0.22f), at(x, 0.3f), 0.018f * s), kInk);
}

void skull(Painter& p) {
    skullAt(p, {0.5f, 0.5f}, 1);
}

// A horn from `root` curling up to `tip`, bent toward `bend`, thinning as it goes.
Sdf horn(Vec2 root, Vec2 bend, Vec2 tip, float width) {
    // Ten pieces along a quadratic curve that starts at root, ends at tip and is pulled toward
    // bend without reaching it. The radius falls from width to a fifth of it, so 0.075 ends as
    // 0.015.
    const int steps = 10;
    Sdf h = circle(root, width);
    Vec2 prev = root;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, u = 1 - t;
        Vec2 next = root * (u * u) + bend * (2 * u * t) + tip * (t * t);
        h = unite(h, capsule(prev, next, width * (1 - 0.8f * t)));
        prev = next;
    }
    return h;
}

void skullHorned(Painter& p) {
    // side mirrors the horn about x = 0.5. The horns come before the skull, which then covers
    // their roots.
    for (float side : {-1.0f, 1.0f}) {
        Sdf h = horn({0.5f + side * 0.2f, 0.36f}, {0.5f + side * 0.44f, 0.3f}, {0.5f + side * 0.36f, 0.06f},
                     0.075f);
        p.outlined(h, kRed, kRedDark);
    }
    skullAt(p, {0.5f, 0.56f}, 0.85f, Color::hex(0xFFE9E0), kRedDark);
}

void skullCrowned(Painter& p) {
    skullAt(p, {0.5f, 0.64f}, 0.78f);
    const Vec2 base{0.5f, 0.4f};
    p.outlined(crownShape(base, 0.46f), kGold, kGoldDark);
    crownJewels(p, base, 0.46f);
}

void skullPirate(Painter& p) {
    const Vec2 c{0.54f, 0.55f};
    // The cloth and the patch below use skullAt's sizes already multiplied by 0.88: the head
    // circle is 0.3 * 0.88 = 0.264, grown by 0.02 for the cloth, and the eye is at 0.12 * 0.88 =
    // 0.106. They do not follow when this scale is changed.
    skullAt(p, c, 0.88f);
    // The bandana: the top of the head and two tails knotted at the left.
    Sdf top =
        intersect(grow(circle({c.x, c.y - 0.062f}, 0.264f), 0.02f), box({c.x, c.y - 0.25f}, {0.4f, 0.13f}));
    Sdf tails = unite(polygon({{0.3f, 0.36f}, {0.1f, 0.42f}, {0.14f, 0.5f}}, 0.02f),
                      polygon({{0.3f, 0.38f}, {0.14f, 0.6f}, {0.22f, 0.62f}}, 0.02f));
    p.outlined(unite(top, tails), kRed, kRedDark);
    for (float x : {0.44f, 0.58f, 0.72f}) p.fill(circle({x, c.y - 0.23f}, 0.025f), kWhite.withAlpha(0.85f));
    // The patch over the eye on the right, and its strap.
    p.fill(capsule({0.3f, 0.4f}, {0.82f, 0.56f}, 0.018f), kInk);
    p.outlined(circle({c.x + 0.106f, c.y - 0.035f}, 0.095f), kInk, kInk, 0.01f);
}

void skullHelmet(Painter& p) {
    const Vec2 c{0.5f, 0.58f};
    // The plume goes behind the helmet.
    p.outlined(horn({0.5f, 0.3f}, {0.46f, 0.02f}, {0.84f, 0.14f}, 0.075f), kRed, kRedDark);
    skullAt(p, c, 0.84f);
    // The head circle at scale 0.84 (0.3 * 0.84 = 0.252), grown by 0.04 and cut off 0.08 above
    // c.y. The brim, from 0.14 to 0.06 above c.y, hides the cut.
    Sdf dome =
        intersect(grow(circle({c.x, c.y - 0.06f}, 0.252f), 0.04f), box({c.x, c.y - 0.23f}, {0.4f, 0.15f}));
    Sdf brim = box({c.x, c.y - 0.1f}, {0.33f, 0.04f}, 0.03f);
    p.outlined(unite(dome, brim), kGrey, kGreyDark);
    p.fill(box({c.x, c.y - 0.22f}, {0.03f, 0.15f}, 0.02f), kGreyDark.withAlpha(0.5f));
    for (float x : {-0.24f, -0.12f, 0.12f, 0.24f}) p.fill(circle({c.x + x, c.y - 0.1f}, 0.018f), kGreyDark);
    p.fill(capsule({c.x - 0.18f, c.y - 0.3f}, {c.x - 0.1f, c.y - 0.36f}, 0.02f), kWhite.withAlpha(0.7f));
}

// The last block's boss burns: tongues of fire fan out above the skull.
void skullFlaming(Painter& p) {
    const Vec2 c{0.5f, 0.56f};
    auto dir = [](float degrees) {
        float a = degrees * kPi / 180;
        return Vec2{std::cos(a), std::sin(a)};  // y down: -90 points up
    };
    Sdf flames = circle(c, 0.3f);
    const float reach[] = {0.36f, 0.42f, 0.47f, 0.42f, 0.36f};
    for (int i = 0; i < 5; ++i) {
        // Angles go from -150 to -30 in steps of 30, so i = 2 points straight up and has the
        // longest reach. A tongue is 40 degrees wide at its foot, so neighbours overlap, and the
        // foot lies inside the disc of 0.3, so no gap opens.
        float a = -150 + 30.0f * static_cast<float>(i);
        flames =
            unite(flames,
                  polygon({c + dir(a - 20) * 0.28f, c + dir(a) * reach[i], c + dir(a + 20) * 0.28f}, 0.02f));
    }
    p.outlined(flames, kOrange, kRedDark);
    // A negative grow shrinks the shape, which leaves an orange border round the gold.
    p.fill(grow(flames, -0.07f), kGold);
    skullAt(p, {0.5f, 0.6f}, 0.8f, Color::hex(0xFFF4D6), kRed);
}

// ---- Interface sprites (light grey, tinted by the image colour). ----

constexpr float kEdge = 0.1f;  // darker lower edge, share of the sprite

void button(Painter& p, float corner) {
    // The face spans y 0.04 to 0.86 and the whole 0.04 to 0.96: the tops line up and a strip as
    // high as kEdge stays visible below. The face has to be painted after the whole for that.
    Sdf face = box({0.5f, 0.5f - kEdge / 2}, {0.46f, 0.46f - kEdge / 2}, corner);
    Sdf whole = box({0.5f, 0.5f}, {0.46f, 0.46f}, corner);
    p.shadow(whole, {0, 0.02f}, 0.03f, 0.3f);
    p.fill(whole, Color{0.62f, 0.62f, 0.62f, 1});
    p.gradient(face, kWhite, Color{0.88f, 0.88f, 0.88f, 1}, 0.05f, 0.9f);
    p.fill(box({0.5f, 0.16f}, {0.32f, 0.03f}, 0.03f), kWhite.withAlpha(0.45f));
}

void panel(Painter& p, float corner) {
    Sdf whole = box({0.5f, 0.5f}, {0.45f, 0.45f}, corner);
    p.shadow(whole, {0, 0.025f}, 0.04f, 0.3f);
    p.fill(whole, Color{0.8f, 0.8f, 0.84f, 1});
    p.fill(box({0.5f, 0.49f}, {0.43f, 0.43f}, corner * 0.9f), kWhite);
}

// A dimming sheet with a soft round hole in the middle (tutorial spotlights).
void hole(Painter& p) {
    p.fill(box({0.5f, 0.5f}, {0.6f, 0.6f}), Color::black());
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float d = len(p.at(x, y) - Vec2{0.5f, 0.5f});
            // 0 up to 0.22 from the middle, 0.5 at 0.25 and 1 from 0.28 on. The sheet is black, so
            // scaling a pixel can change nothing but its alpha.
            float keep = clamp01((d - 0.22f) / 0.06f);
            p.px[static_cast<size_t>(y) * p.w + x] = p.px[static_cast<size_t>(y) * p.w + x] * keep;
        }
}

// Sun rays behind a prize, fading outward.
void rays(Painter& p) {
    Vec2 c{0.5f, 0.5f};
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        // Twelve rays 30 degrees apart; w is half a ray's angle, 15 * 0.55 = 8.25 degrees, so a
        // ray takes 16.5 degrees and the gap after it 13.5.
        float a = 2 * kPi * static_cast<float>(i) / count, w = kPi / count * 0.55f;
        Vec2 d1{std::cos(a - w), std::sin(a - w)}, d2{std::cos(a + w), std::sin(a + w)};
        // The opacity fades from 0.9 at the centre to 0 at a distance of 0.5, so the far edge of
        // the triangle, out past 0.7, does not show.
        p.paint(polygon({c, c + d1 * 0.75f, c + d2 * 0.75f}), [c](Vec2 q) {
            return Color{1, 1, 1, 0.9f * clamp01(1 - len(q - c) / 0.5f)};
        });
    }
}

// Interface sprites stretch their middle and keep their rounded corners whole ("sliced").
struct GameIconSettings {
    float buttonCorner = 0.3f;  // corner radius as a share of the sprite
};

// Runs the lambda while statics are initialised, so the icons are registered without a call from
// elsewhere. The object file has to be linked in for that: from a static library a linker may
// leave out one that nothing refers to.
const bool kRegistered = [] {
    // Static, so the button and panel lambdas can read it without a capture and it is still there
    // if they run after this initialiser has returned.
    static const GameIconSettings s;
    const std::vector<std::pair<std::string, IconArt>> art = {
        {"icons/coin", {coin}},
        {"icons/dollar", {dollar}},
        {"icons/key", {key}},
        {"icons/gun", {gun}},
        {"icons/ball", {ball}},
        {"icons/rope", {rope}},
        {"icons/chest", {chest}},
        {"icons/gear", {gear}},
        {"icons/bag", {bag}},
        {"icons/list", {list}},
        {"icons/gift", {gift}},
        {"icons/hand", {hand}},
        {"icons/arrow", {arrow}},
        {"icons/restart", {restart}},
        {"icons/lock", {lock}},
        {"icons/tick", {tick}},
        {"icons/play", {play}},
        {"icons/star", {starIcon}},
        {"icons/gem", {gem}},
        {"icons/crown", {crown}},
        {"icons/skull", {skull}},
        {"icons/skull_horned", {skullHorned}},
        {"icons/skull_crowned", {skullCrowned}},
        {"icons/skull_pirate", {skullPirate}},
        {"icons/skull_helmet", {skullHelmet}},
        {"icons/skull_flaming", {skullFlaming}},
        {"ui/button", {[](Painter& p) { button(p, s.buttonCorner); }, true}},
        {"ui/panel", {[](Painter& p) { panel(p, s.buttonCorner * 0.6f); }, true}},
        {"ui/circle", {[](Painter& p) {
             p.fill(circle({0.5f, 0.5f}, 0.48f), kWhite);
         }}},
        {"ui/bar_bg",
         {[](Painter& p) {
              // A corner radius equal to the half size rounds the ends fully; the fill sprite
              // below does the same at 0.44.
              p.fill(box({0.5f, 0.5f}, {0.48f, 0.48f}, 0.48f), Color{0.2f, 0.2f, 0.25f, 0.85f});
          },
          true}},
        {"ui/bar_fill",
         {[](Painter& p) {
              p.fill(box({0.5f, 0.5f}, {0.44f, 0.44f}, 0.44f), kWhite);
              p.fill(box({0.5f, 0.3f}, {0.34f, 0.08f}, 0.08f), Color{1, 1, 1, 0.5f});
          },
          true}},
        {"ui/square", {[](Painter& p) {
             p.fill(box({0.5f, 0.5f}, {0.6f, 0.6f}), kWhite);
         }}},
        {"ui/hole", {hole}},
        {"ui/needle", {needle}},
        {"ui/rays", {rays}},
    };
    for (auto& [name, entry] : art) addIcon(name, entry);
    return true;
}();

}  // namespace

}  // namespace snap::art
