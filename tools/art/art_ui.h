// The screens' art in the atlas "UI": panels, buttons, cells and icons drawn by code in one soft,
// bright style (rounded shapes, lighter tops, a glossy band and a darker lip on buttons, soft
// drop shadows, a darker outline round icons). No text is drawn into any picture, so every
// language shares the atlas. Sliced sprites carry borders that cover their rounded corners and
// shadows, so stretching never bends a corner.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/art_textures.h"

namespace Art {

namespace UiPalette {
// Channels run from 0 to 1 and Canvas::To32 rounds them to bytes: 0.184 * 255 is 47, the 2F of the
// hex value beside it.
inline constexpr Rgba kBlue{0.184, 0.549, 1, 1};  // #2F8CFF
// The Lip colours are the darker edge left showing below a raised face, so each has to stay darker
// than its partner.
inline constexpr Rgba kBlueLip{0.11, 0.39, 0.78, 1};
inline constexpr Rgba kGreen{0.235, 0.784, 0.353, 1};  // #3CC85A
inline constexpr Rgba kGreenLip{0.137, 0.588, 0.235, 1};
inline constexpr Rgba kOrange{1, 0.647, 0.11, 1};  // #FFA51C
inline constexpr Rgba kOrangeLip{0.851, 0.451, 0.043, 1};
inline constexpr Rgba kRed{0.941, 0.314, 0.29, 1};  // #F0504A
inline constexpr Rgba kRedLip{0.722, 0.188, 0.173, 1};
inline constexpr Rgba kYellow{1, 0.831, 0.231, 1};      // #FFD43B
inline constexpr Rgba kPurple{0.557, 0.424, 0.961, 1};  // #8E6CF5
inline constexpr Rgba kPurpleLip{0.38, 0.27, 0.76, 1};
inline constexpr Rgba kGrey{0.72, 0.75, 0.8, 1};
inline constexpr Rgba kGreyLip{0.52, 0.55, 0.6, 1};
inline constexpr Rgba kSlate{0.2, 0.255, 0.361, 1};  // #33415C text
inline constexpr Rgba kRim{0.863, 0.902, 0.953, 1};  // #DCE6F3
inline constexpr Rgba kWhite{1, 1, 1, 1};
inline constexpr Rgba kGold{1, 0.78, 0.2, 1};
inline constexpr Rgba kGoldDark{0.78, 0.5, 0.08, 1};
inline constexpr Rgba kAsphalt{0.27, 0.29, 0.33, 1};
}  // namespace UiPalette

namespace ui_detail {

using Pred = std::function<bool(double, double)>;

// The white takes the colour's own alpha, so the blend changes brightness and leaves opacity as it
// was.
inline Rgba Lighter(Rgba c, double t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
inline Rgba Darker(Rgba c, double t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}

/// Fills `shape` with a vertical gradient from `bottom` (at y0) to `top` (at y1).
inline void Gradient(Canvas& c, const Pred& shape, double y0, double y1, Rgba bottom, Rgba top) {
    // Fill takes a single colour, so the gradient is one Fill per pixel row, coloured at the row's
    // centre. With y0 = 27 and y1 = 146, row 86 gives t = 59.5 / 119 = 0.5. Rows outside the range
    // take the end colours, and the lower limit of 1 on the height prevents a division by zero.
    for (int y = 0; y < c.height(); ++y) {
        const double t = std::clamp((y + 0.5 - y0) / std::max(1.0, y1 - y0), 0.0, 1.0);
        c.Fill(shape, Mix(bottom, top, t), 0, y, c.width(), y + 1);
    }
}

/// A soft drop shadow under a rounded box: layers growing outwards, each fainter.
inline void Shadow(Canvas& c, double x0, double y0, double x1, double y1, double r, double blur,
                   double alpha, double drop) {
    // All ten layers have the same alpha; the fading comes from how many overlap. With alpha 0.25
    // each adds 0.04, so the outermost band gets 0.04 while the middle, under all ten, reaches 1 -
    // 0.96^10, about 0.34.
    const int steps = 10;
    for (int i = steps; i >= 1; --i) {
        // The lowest layer reaches blur + drop below the box. Callers must leave that much margin
        // or the shadow is cut off at the picture's edge.
        const double g = blur * i / steps;
        c.Fill(Shapes::RoundedRect(x0 - g, y0 - g - drop, x1 + g, y1 + g - drop, r + g),
               {0, 0, 0, alpha * 1.6 / steps});
    }
}

/// A soft 3D button face: shadow, darker lip, a lighter-topped face and a glossy band.
inline Canvas ButtonFace(int w, int h, double r, Rgba face, Rgba lip) {
    using namespace Shapes;
    Canvas c(w, h);
    // The margin of 14 is exactly the shadow's blur of 10 plus its drop of 4. The face begins lipH
    // above the lip's bottom, which leaves 13 pixels of the darker colour visible there.
    const double m = 14, lipH = 13;
    Shadow(c, m, m, w - m, h - m, r, 10, 0.25, 4);
    c.Fill(RoundedRect(m, m, w - m, h - m, r), lip);
    Gradient(c, RoundedRect(m, m + lipH, w - m, h - m, r), m + lipH, h - m, Darker(face, 0.04),
             Lighter(face, 0.22));
    c.Fill(RoundedRect(m + 12, h - m - (h - 2 * m) * 0.42, w - m - 12, h - m - 8, r * 0.6),
           {1, 1, 1, 0.22});
    return c;
}

/// A round button: the same look on a disc.
inline Canvas RoundFace(int s, Rgba face, Rgba lip) {
    using namespace Shapes;
    Canvas c(s, s);
    // The disc is centred at cx on both axes, so cx also serves as the y centre below.
    const double cx = s / 2.0, r = s / 2.0 - 14;
    for (int i = 10; i >= 1; --i)
        c.Fill(Circle(cx, cx - 5, r + 10.0 * i / 10), {0, 0, 0, 0.25 * 1.6 / 10});
    c.Fill(Circle(cx, cx, r), lip);
    // The face sits 6 higher than the lip and is 2 smaller in radius. At s = 176 the lip spans y
    // 14 to 162 and the face 22 to 166, so 8 pixels of lip show at the bottom and none at the top.
    Gradient(c, Circle(cx, cx + 6, r - 2), cx - r, cx + r, Darker(face, 0.04), Lighter(face, 0.22));
    c.Fill(Circle(cx, cx + r * 0.35, r * 0.62), {1, 1, 1, 0.0});
    c.Fill(
        [=](double x, double y) {
            // An ellipse test for the gloss: half axes of about 0.74 r across and 0.35 r up,
            // centred 0.45 r above the middle of the disc.
            return (x - cx) * (x - cx) / (r * r * 0.55) +
                       (y - cx - r * 0.45) * (y - cx - r * 0.45) / (r * r * 0.12) <=
                   1;
        },
        {1, 1, 1, 0.28});
    return c;
}

/// Paints `shape(grow)` with a darker outline of `edge` pixels round its face colour.
inline void Outlined(Canvas& c, const std::function<Pred(double)>& shape, Rgba face,
                     double edge = 5) {
    // The grown shape must be painted first; the face then covers its middle and leaves only a
    // band `edge` wide. `shape` therefore has to return a larger outline for a larger argument.
    c.Fill(shape(edge), Darker(face, 0.38));
    c.Fill(shape(0), face);
}

// The corner radius grows along with the sides, which keeps the outline equally wide round the
// corners.
inline Pred RoundRectG(double x0, double y0, double x1, double y1, double r, double g) {
    return Shapes::RoundedRect(x0 - g, y0 - g, x1 + g, y1 + g, r + g);
}
// `t` is the full width of the stroke, so growing by g on both sides adds 2 * g.
inline Pred LineG(double ax, double ay, double bx, double by, double t, double g) {
    return Shapes::Line(ax, ay, bx, by, t + 2 * g);
}
inline Pred CircleG(double cx, double cy, double r, double g) {
    return Shapes::Circle(cx, cy, r + g);
}
// Both tests are captured by value, so the result can be returned and nested after the arguments
// are gone.
inline Pred Or(Pred a, Pred b) {
    return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}
// Keeps what lies in `a` but not in `b`; with two sizes of one shape this leaves a band along its
// edge.
inline Pred Minus(Pred a, Pred b) {
    return [a, b](double x, double y) { return a(x, y) && !b(x, y); };
}

// The icons below are drawn with literal coordinates for a 128 pixel square, y up and centre at
// 64. Changing this size alone would crop or shift them instead of scaling them.
inline constexpr int kIcon = 128;

// The gradient's limits 16 and 116 are the face's own extent, 66 - 50 and 66 + 50. As the face
// sits 2 above the dark disc, 8 pixels of rim show below it and 4 above.
inline Canvas Coin() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(Shapes::Circle(64, 58, 54), {0, 0, 0, 0.2});
    c.Fill(Shapes::Circle(64, 64, 56), kGoldDark);
    Gradient(c, Shapes::Circle(64, 66, 50), 16, 116, {1, 0.7, 0.12, 1}, {1, 0.9, 0.4, 1});
    c.Fill(Shapes::Ring(64, 66, 38, 6), {0.9, 0.6, 0.1, 0.8});
    c.Fill(Shapes::Rect(57, 44, 71, 88), {0.9, 0.6, 0.1, 0.9});
    c.Fill(Shapes::Circle(44, 92, 9), {1, 1, 1, 0.7});
    return c;
}

// Draws either the golden key or, with `slot`, a translucent hollow of the same outline. Both come
// from one grown shape, so the two pictures line up when swapped.
inline Canvas Key(bool slot) {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    // The union of shaft, two teeth and bow. A negative g shrinks every part: at -2 the shaft's
    // width falls from 16 to 12.
    auto key = [](double g) {
        return Or(Or(LineG(50, 70, 104, 22, 16, g),
                     Or(LineG(84, 40, 96, 52, 12, g), LineG(96, 28, 108, 40, 12, g))),
                  CircleG(40, 82, 26, g));
    };
    if (slot) {
        // A band 6 pixels wide, from 4 outside the key's outline to 2 inside it; the dark gradient
        // then fills the area within.
        c.Fill(Minus(key(4), key(-2)), {1, 1, 1, 0.75});
        c.Fill(Minus(key(-2), key(-7)), {0, 0, 0, 0.0});
        Gradient(c, key(-2), 10, 110, {0, 0, 0, 0.28}, {0, 0, 0, 0.2});
        c.Fill(Shapes::Circle(40, 82, 10), {0, 0, 0, 0});
        // Fill can only add paint, since Over leaves a pixel unchanged at zero coverage. The hole
        // in the bow is therefore cut by writing alpha directly, one test at each pixel's centre.
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < kIcon; ++x)
                if (Shapes::Circle(40, 82, 10)(x + 0.5, y + 0.5)) c.at(x, y).a = 0;
        return c;
    }
    c.Fill(key(5), kGoldDark);
    Gradient(c, key(0), 10, 110, {1, 0.68, 0.1, 1}, {1, 0.9, 0.42, 1});
    // The hole is cut after the gold is painted, or the gradient would fill it again. This edge is
    // not smoothed.
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x)
            if (Shapes::Circle(40, 82, 10)(x + 0.5, y + 0.5)) c.at(x, y) = {1, 1, 1, 0};
    // The ring's inner radius is 15 - 5 = 10, the same as the hole's, so its smoothed edge runs
    // along the hard cut.
    c.Fill(Shapes::Ring(40, 82, 15, 5), kGoldDark);
    c.Fill(Shapes::Circle(30, 96, 5), {1, 1, 1, 0.7});
    return c;
}

// Body, bands and clasp are shared by both states; only the lid differs. Later parts overlap
// earlier ones, so the order of the calls decides what stays visible.
inline Canvas Chest(bool open) {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    const Rgba wood{0.85, 0.5, 0.22, 1}, band = kGold;
    c.Fill(Shapes::RoundedRect(14, 8, 114, 20, 6), {0, 0, 0, 0.18});
    Outlined(
        c, [](double g) { return RoundRectG(18, 14, 110, 70, 10, g); }, wood);
    if (open) {
        // The open lid starts at y = 74, above the body's top at 70. The bright strip painted next
        // spans 62 to 76 and bridges that gap.
        Outlined(
            c, [](double g) { return RoundRectG(22, 74, 106, 112, 14, g); }, Darker(wood, 0.1));
        c.Fill(Shapes::RoundedRect(26, 62, 102, 76, 4), {1, 0.86, 0.3, 1});
        c.Fill(Shapes::Star(64, 96, 16, 7), {1, 0.97, 0.7, 1});
    } else {
        Outlined(
            c, [](double g) { return RoundRectG(18, 64, 110, 102, 16, g); }, Lighter(wood, 0.1));
    }
    // Drawn after the strip, this band covers it up to y = 70, so only the top 6 pixels of the
    // glow remain.
    c.Fill(Shapes::Rect(18, 58, 110, 70), band);
    // The upright band runs over the lid only when the chest is closed. Open, it stops at the
    // body's top so that it doesn't cross the gap.
    c.Fill(Shapes::Rect(58, 14, 70, open ? 70 : 102), band);
    Outlined(
        c, [](double g) { return RoundRectG(54, 48, 74, 72, 5, g); }, kYellow, 3);
    return c;
}

inline Canvas Gift() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c, [](double g) { return RoundRectG(20, 12, 108, 72, 10, g); }, kPurple);
    // The lid overlaps the box by 4 pixels and is 6 wider on either side, so its dark outline
    // separates the two.
    Outlined(
        c, [](double g) { return RoundRectG(14, 68, 114, 92, 10, g); }, Lighter(kPurple, 0.15));
    c.Fill(Shapes::Rect(56, 12, 72, 92), kYellow);
    // Both loops of the bow are joined before being outlined. Outlined one by one, the second
    // one's dark edge would cut across the first.
    Outlined(
        c,
        [](double g) { return Or(LineG(64, 94, 40, 114, 12, g), LineG(64, 94, 88, 114, 12, g)); },
        kYellow, 4);
    return c;
}

inline Canvas CarIconSprite() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c, [](double g) { return RoundRectG(14, 34, 114, 70, 14, g); }, kRed);
    // The cabin is painted after the body, so its outline, reaching down to y = 57, draws the line
    // between the two.
    Outlined(
        c, [](double g) { return RoundRectG(34, 62, 94, 96, 14, g); }, kRed);
    c.Fill(Shapes::RoundedRect(42, 68, 86, 88, 6), {0.75, 0.9, 1, 1});
    // The wheels are centred on the body's lower edge at y = 34, so half of each hangs below it.
    for (double x : {38.0, 90.0}) {
        c.Fill(Shapes::Circle(x, 34, 15), {0.15, 0.15, 0.17, 1});
        c.Fill(Shapes::Circle(x, 34, 6), {0.8, 0.8, 0.82, 1});
    }
    return c;
}

inline Canvas ParkSign() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c, [](double g) { return RoundRectG(14, 14, 114, 114, 24, g); }, kBlue);
    // LetterP's bowl has radius 68 * 0.28 = 19.04 and ends near x = 83.7. The letter thus spans 44
    // to 83.7 by 30 to 98, which centres it on 64 in both directions.
    c.Fill(Shapes::LetterP(44, 30, 68, 14), kWhite);
    return c;
}

inline Canvas Skin() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c, [](double g) { return Or(CircleG(64, 64, 48, g), CircleG(96, 30, 16, g)); }, kYellow);
    c.Fill(Shapes::Circle(44, 80, 10), kRed);
    c.Fill(Shapes::Circle(70, 90, 10), kBlue);
    c.Fill(Shapes::Circle(88, 66, 10), kGreen);
    c.Fill(Shapes::Circle(96, 30, 9), {1, 1, 1, 0});
    // Cut last, by writing the pixels directly, because painting cannot make an opaque pixel
    // transparent.
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x)
            if (Shapes::Circle(60, 44, 10)(x + 0.5, y + 0.5)) c.at(x, y) = {1, 1, 1, 0};
    return c;
}

inline Canvas Video() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c, [](double g) { return RoundRectG(10, 26, 92, 102, 16, g); }, kWhite, 0);
    c.Fill(Shapes::RoundedRect(10, 26, 92, 102, 16), kWhite);
    // The lens is a triangle whose tip touches the body's right side at x = 92.
    c.Fill(Shapes::Polygon({{92, 64}, {118, 34}, {118, 94}}), kWhite);
    c.Fill(Shapes::Polygon({{40, 44}, {40, 84}, {70, 64}}), kOrange);
    return c;
}

inline Canvas Sound(bool on) {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(Shapes::Polygon({{16, 46}, {40, 46}, {70, 20}, {70, 108}, {40, 82}, {16, 82}}), kWhite);
    if (on) {
        // Both sound waves are rings round the picture's centre. The limit on x keeps just their
        // right-hand arcs, clear of the speaker, which ends at x = 70.
        c.Fill([](double x, double y) { return x > 78 && Shapes::Ring(64, 64, 36, 9)(x, y); },
               kWhite);
        c.Fill([](double x, double y) { return x > 82 && Shapes::Ring(64, 64, 56, 9)(x, y); },
               kWhite);
    } else {
        c.Fill(Shapes::Line(82, 44, 112, 84, 11), kWhite);
        c.Fill(Shapes::Line(82, 84, 112, 44, 11), kWhite);
    }
    return c;
}

inline Canvas Undo() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(
        [](double x, double y) {
            // The ring covers radii 26 to 40. Leaving out the quarter at the lower left gives the
            // arrow its open tail, and the arrowhead covers the other end, with its tip at x = 14.
            return y < 96 && Shapes::Ring(70, 60, 40, 14)(x, y) && !(x < 66 && y < 60);
        },
        kWhite);
    c.Fill(Shapes::Polygon({{14, 86}, {56, 118}, {56, 62}}), kWhite);
    return c;
}

inline Canvas Hint() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(Shapes::Circle(64, 74, 36), kWhite);
    c.Fill(Shapes::RoundedRect(48, 22, 80, 50, 6), kWhite);
    c.Fill(Shapes::Rect(48, 30, 80, 34), {0, 0, 0, 0.0});
    c.Fill(Shapes::RoundedRect(54, 10, 74, 22, 5), kWhite);
    c.Fill(Shapes::Line(50, 82, 58, 96, 8), kYellow);
    return c;
}

inline Canvas Shop() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(Shapes::RoundedRect(18, 14, 110, 86, 12), kWhite);
    // Only the ring's part above y = 80 is kept. The bag's top is at 86, so handle and bag overlap
    // and no gap shows.
    c.Fill([](double x, double y) { return y > 80 && Shapes::Ring(64, 86, 26, 10)(x, y); }, kWhite);
    c.Fill(Shapes::Circle(46, 62, 6), {0.2, 0.5, 1, 0.0});
    return c;
}

inline Canvas Settings() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(
        [](double x, double y) {
            const double dx = x - 64, dy = y - 64, d = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            // cos(8a) passes through eight periods in a full turn, so the gear has eight teeth of
            // radius 50 with gaps at 40. The jump of atan2 from pi to -pi leaves no seam, because
            // the cosine is the same on both sides.
            const double teeth = std::cos(a * 8) > 0.2 ? 50 : 40;
            return d <= teeth && d >= 18;
        },
        kWhite);
    return c;
}

inline Canvas More() {
    Canvas c(kIcon, kIcon);
    for (double x : {28.0, 64.0, 100.0})
        c.Fill(Shapes::Circle(x, 64, 13), UiPalette::kWhite);
    return c;
}

inline Canvas Social() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    // The figure behind is translucent and painted first, so the opaque one in front hides it
    // where they overlap.
    c.Fill(Shapes::Circle(84, 84, 18), {1, 1, 1, 0.75});
    c.Fill(Shapes::RoundedRect(56, 22, 112, 66, 22), {1, 1, 1, 0.75});
    c.Fill(Shapes::Circle(48, 80, 22), kWhite);
    c.Fill(Shapes::RoundedRect(14, 14, 82, 64, 26), kWhite);
    return c;
}

inline Canvas Lock() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c,
        [](double g) {
            return [g](double x, double y) {
                // Growing the radius by g and the thickness by 2 * g moves both edges of the
                // shackle: 20 to 32 becomes 15 to 37 at g = 5.
                return y > 60 && Shapes::Ring(64, 72, 32 + g, 12 + 2 * g)(x, y);
            };
        },
        kGrey);
    // The body's top at y = 74 lies above the shackle's cut at 60, so painting it second hides the
    // cut ends.
    Outlined(
        c, [](double g) { return RoundRectG(24, 12, 104, 74, 14, g); }, kYellow);
    c.Fill(Shapes::Circle(64, 48, 9), UiPalette::kGoldDark);
    c.Fill(Shapes::RoundedRect(60, 24, 68, 46, 3), UiPalette::kGoldDark);
    return c;
}

inline Canvas Check() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    Outlined(
        c, [](double g) { return CircleG(64, 64, 52, g); }, kGreen);
    // Both strokes share the point (56, 44); their round ends merge there into a smooth corner.
    c.Fill(Shapes::Line(36, 66, 56, 44, 16), kWhite);
    c.Fill(Shapes::Line(56, 44, 94, 86, 16), kWhite);
    return c;
}

inline Canvas StarIcon() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    // A star has no growing variant here, so the outline is a second, larger star about the same
    // centre. Its border is 8 pixels at the tips and 5 at the inner corners.
    c.Fill(Shapes::Star(64, 62, 62, 28), UiPalette::kGoldDark);
    Gradient(c, Shapes::Star(64, 62, 54, 23), 10, 116, {1, 0.72, 0.12, 1}, {1, 0.92, 0.45, 1});
    return c;
}

inline Canvas Trophy() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    // One union of bowl, stem, foot and two handles, so the outline runs round the whole trophy
    // and the gradient passes through all the parts without a break.
    auto cup = [](double g) {
        const Pred bowl = [g](double x, double y) {
            // Cutting the disc at y = 108 gives the bowl its flat rim; the cut moves up with g so
            // that the outline covers the rim too.
            return y <= 108 + g && Shapes::Circle(64, 100, 38 + g)(x, y);
        };
        return Or(
            Or(bowl, RoundRectG(56, 30, 72, 66, 2, g)),
            Or(RoundRectG(36, 12, 92, 32, 6, g), Or(Shapes::Ring(26, 92, 17 + g, 8 + 2 * g),
                                                    Shapes::Ring(102, 92, 17 + g, 8 + 2 * g))));
    };
    c.Fill(cup(5), kGoldDark);
    Gradient(c, cup(0), 10, 116, {1, 0.7, 0.12, 1}, {1, 0.92, 0.45, 1});
    c.Fill(Shapes::Star(64, 90, 14, 6), {1, 1, 1, 0.85});
    return c;
}

inline Canvas Close() {
    Canvas c(kIcon, kIcon);
    using namespace UiPalette;
    c.Fill(Shapes::Line(36, 36, 92, 92, 20), kWhite);
    c.Fill(Shapes::Line(36, 92, 92, 36, 20), kWhite);
    return c;
}

inline Canvas Rays() {
    const int s = 512;
    Canvas c(s, s);
    c.Fill(
        [s](double x, double y) {
            const double dx = x - s / 2.0, dy = y - s / 2.0;
            const double a = std::atan2(dy, dx);
            // Each step of pi / 6 is half ray and half gap, which makes twelve rays of 15 degrees.
            // atan2 can be negative, and fmod keeps the sign, so 3 pi is added first; being a
            // whole number of steps, it does not turn the pattern.
            return std::fmod(a + 3.141592653589793 * 3, 3.141592653589793 / 6) <
                       3.141592653589793 / 12 &&
                   dx * dx + dy * dy < (s / 2.0) * (s / 2.0);
        },
        {1, 1, 1, 0.5});
    return c;
}

inline Canvas Sparkle() {
    Canvas c(64, 64);
    // A four-pointed star: the tips lie 30 from the centre (32, 32), and the corners between them
    // are at 27 and 37.
    c.Fill(Shapes::Polygon(
               {{32, 2}, {37, 27}, {62, 32}, {37, 37}, {32, 62}, {27, 37}, {2, 32}, {27, 27}}),
           {1, 1, 1, 1});
    return c;
}

inline Canvas Spinner() {
    Canvas c(kIcon, kIcon);
    // The dots grow and brighten counterclockwise from the right: the first has radius 6 and alpha
    // 0.3, the last 12.3 and 0.93. The last still fits, as 44 + 12.3 is less than 64.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.141592653589793 / 4;
        c.Fill(Shapes::Circle(64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 6 + i * 0.9),
               {1, 1, 1, 0.3 + 0.09 * i});
    }
    return c;
}

inline Canvas Emblem() {
    const int s = 512;
    Canvas c(s, s);
    using namespace UiPalette;
    Shadow(c, 76, 76, 436, 436, 72, 24, 0.25, 10);
    c.Fill(Shapes::RoundedRect(76, 76, 436, 436, 72), kWhite);
    Gradient(c, Shapes::RoundedRect(92, 92, 420, 420, 60), 92, 420, Darker(kBlue, 0.1),
             Lighter(kBlue, 0.2));
    c.Fill(Shapes::LetterP(190, 170, 200, 40), kWhite);
    // A little car parked in front of the sign.
    c.Fill(Shapes::RoundedRect(150, 70, 362, 150, 28), Darker(kRed, 0.3));
    // The car is painted after the sign, so its cabin, up to y = 190, covers part of the foot of
    // the P, which starts at 170.
    c.Fill(Shapes::RoundedRect(154, 76, 358, 146, 26), kRed);
    c.Fill(Shapes::RoundedRect(200, 130, 312, 190, 22), kRed);
    c.Fill(Shapes::RoundedRect(214, 138, 298, 176, 10), {0.75, 0.9, 1, 1});
    for (double x : {200.0, 312.0}) {
        c.Fill(Shapes::Circle(x, 72, 26), {0.15, 0.15, 0.17, 1});
        c.Fill(Shapes::Circle(x, 72, 10), {0.8, 0.8, 0.82, 1});
    }
    return c;
}

/// A skin's markings in colour on a small rounded asphalt tile.
inline Canvas ParkTile(const Canvas& skin, Rgba tint) {
    const int w = 128, h = 160;
    Canvas c(w, h);
    c.Fill(Shapes::RoundedRect(2, 2, w - 2, h - 2, 20), UiPalette::kAsphalt);
    // The tile's 8 pixel margins leave 112 x 144 for the skin. A skin 144 wide has a step of 144 /
    // 112 = 1.29, so x = 111 reads column 142; the nearest pixel is taken without smoothing.
    const double sx = skin.width() / 112.0, sy = skin.height() / 144.0;
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 112; ++x) {
            const Rgba s = skin.at(std::min(skin.width() - 1, static_cast<int>(x * sx)),
                                   std::min(skin.height() - 1, static_cast<int>(y * sy)));
            // The skin's alpha serves as coverage and its colour is multiplied by the tint. White
            // markings therefore take the tint itself, and a faint wash lets the asphalt show
            // through.
            if (s.a > 0)
                Canvas::Over(c.at(x + 8, y + 8), {tint.r * s.r, tint.g * s.g, tint.b * s.b, 1},
                             s.a);
        }
    return c;
}

}  // namespace ui_detail

struct UiSprite {
    std::string name;
    Canvas picture;
    // Width in pixels of the fixed edge for slicing, one value for all four sides; 0 for a sprite
    // that carries no border.
    int border = 0;
};

/// The screens' sprites, by their fixed names.
inline std::vector<UiSprite> ScreenSprites(const std::vector<Canvas>& parkSkins) {
    using namespace ui_detail;
    using namespace UiPalette;
    using namespace Shapes;
    std::vector<UiSprite> s;
    {
        Canvas c(160, 160);
        Shadow(c, 16, 16, 144, 144, 40, 12, 0.22, 5);
        c.Fill(RoundedRect(16, 16, 144, 144, 40), kRim);
        Gradient(c, RoundedRect(22, 22, 138, 138, 34), 22, 138, {0.97, 0.98, 1, 1}, kWhite);
        // The rounded corner ends at 16 + 40 = 56, within the border of 64, so only straight edges
        // stretch. Keep the border above that sum when changing margin or radius.
        s.push_back({"Panel", std::move(c), 64});
    }
    {
        Canvas c(128, 128);
        c.Fill(RoundedRect(8, 8, 120, 120, 30), {0.83, 0.87, 0.93, 1});
        // The lighter face stops 6 pixels short of the top instead of the bottom. The darker strip
        // is thus above it, which makes the panel look sunken.
        c.Fill(RoundedRect(8, 8, 120, 114, 30), {0.93, 0.95, 0.98, 1});
        s.push_back({"Panel_Inset", std::move(c), 44});
    }
    {
        Canvas c(320, 160);
        c.Fill(Polygon({{0, 30}, {60, 30}, {60, 120}, {0, 120}, {24, 88}, {24, 72}}),
               Darker(kBlue, 0.3));
        c.Fill(Polygon({{320, 30}, {260, 30}, {260, 120}, {320, 120}, {296, 88}, {296, 72}}),
               Darker(kBlue, 0.3));
        c.Fill(Polygon({{40, 20}, {60, 30}, {60, 50}}), Darker(kBlue, 0.5));
        c.Fill(Polygon({{280, 20}, {260, 30}, {260, 50}}), Darker(kBlue, 0.5));
        // The band is painted over the tails and folds, hiding their inner ends. Tails and rounded
        // corners all end by x = 60, inside the border of 76, so they keep their shape when the
        // ribbon is widened.
        c.Fill(RoundedRect(40, 40, 280, 140, 18), kBlueLip);
        Gradient(c, RoundedRect(40, 50, 280, 140, 18), 50, 140, kBlue, Lighter(kBlue, 0.2));
        s.push_back({"Ribbon", std::move(c), 76});
    }
    {
        Canvas c(112, 80);
        // The radius of 36 is half of the 72 pixel height, so the ends are full half circles.
        c.Fill(RoundedRect(4, 4, 108, 76, 36), {0.06, 0.09, 0.16, 0.5});
        s.push_back({"Pill", std::move(c), 38});
    }
    {
        Canvas c(144, 128);
        Shadow(c, 12, 12, 132, 116, 44, 8, 0.2, 4);
        c.Fill(RoundedRect(12, 12, 132, 116, 44), {0.1, 0.13, 0.2, 0.85});
        s.push_back({"Toast", std::move(c), 60});
    }
    {
        Canvas on(160, 112), off(160, 112);
        // The shape starts at y = 0, with no margin or shadow below, so a tab sits flush on the
        // sprite's lower edge.
        on.Fill(RoundedRect(8, 0, 152, 104, 32), kBlueLip);
        Gradient(on, RoundedRect(8, 8, 152, 104, 32), 8, 104, kBlue, Lighter(kBlue, 0.2));
        off.Fill(RoundedRect(8, 0, 152, 104, 32), {0.78, 0.83, 0.9, 1});
        off.Fill(RoundedRect(8, 6, 152, 104, 32), {0.9, 0.93, 0.97, 1});
        s.push_back({"Tab_On", std::move(on), 44});
        s.push_back({"Tab_Off", std::move(off), 44});
    }
    {
        Canvas track(96, 64), fill(96, 64);
        track.Fill(RoundedRect(4, 4, 92, 60, 28), {0.1, 0.14, 0.24, 0.35});
        // Track and fill share one canvas size, and the fill is 4 pixels smaller on every side, so
        // the track shows round it when both are drawn at the same place and size.
        fill.Fill(RoundedRect(8, 8, 88, 56, 24), kGreenLip);
        Gradient(fill, RoundedRect(8, 14, 88, 56, 22), 14, 56, kGreen, Lighter(kGreen, 0.25));
        s.push_back({"Bar_Track", std::move(track), 30});
        s.push_back({"Bar_Fill", std::move(fill), 30});
    }
    {
        Canvas cell(160, 160), back(160, 160);
        // The margin of 12 equals the shadow's blur of 8 plus its drop of 4. Front and back use
        // the same outline, so they can replace each other without a shift.
        Shadow(cell, 12, 12, 148, 148, 32, 8, 0.2, 4);
        cell.Fill(RoundedRect(12, 12, 148, 148, 32), kRim);
        cell.Fill(RoundedRect(16, 20, 144, 144, 28), kWhite);
        Shadow(back, 12, 12, 148, 148, 32, 8, 0.2, 4);
        back.Fill(RoundedRect(12, 12, 148, 148, 32), kPurpleLip);
        Gradient(back, RoundedRect(12, 20, 148, 148, 32), 20, 148, kPurple, Lighter(kPurple, 0.2));
        back.Fill(RoundedRect(24, 100, 136, 136, 18), {1, 1, 1, 0.18});
        s.push_back({"Cell", std::move(cell), 52});
        s.push_back({"Cell_Back", std::move(back), 52});
    }
    // The colour has to be given, because a Canvas is fully transparent by default.
    s.push_back({"White", Canvas(16, 16, {1, 1, 1, 1}), 0});
    // Margin and radius add up to 54, within the border of 64. Of the 224 x 160 picture, the
    // middle 96 x 32 is left to stretch.
    s.push_back({"Btn_Green", ButtonFace(224, 160, 40, kGreen, kGreenLip), 64});
    s.push_back({"Btn_Orange", ButtonFace(224, 160, 40, kOrange, kOrangeLip), 64});
    s.push_back({"Btn_Blue", ButtonFace(224, 160, 40, kBlue, kBlueLip), 64});
    s.push_back({"Btn_Red", ButtonFace(224, 160, 40, kRed, kRedLip), 64});
    s.push_back({"Btn_Grey", ButtonFace(224, 160, 40, kGrey, kGreyLip), 64});
    // No border is given from here on, so it stays 0 for the discs, icons and tiles.
    s.push_back({"Round_Blue", RoundFace(176, kBlue, kBlueLip)});
    s.push_back({"Round_Green", RoundFace(176, kGreen, kGreenLip)});
    s.push_back({"Round_Orange", RoundFace(176, kOrange, kOrangeLip)});
    s.push_back({"Round_Purple", RoundFace(176, kPurple, kPurpleLip)});
    s.push_back({"Round_Red", RoundFace(176, kRed, kRedLip)});
    s.push_back({"Icon_Coin", Coin()});
    s.push_back({"Icon_Key", Key(false)});
    s.push_back({"Icon_KeySlot", Key(true)});
    s.push_back({"Icon_Chest", Chest(false)});
    s.push_back({"Icon_ChestOpen", Chest(true)});
    s.push_back({"Icon_Gift", Gift()});
    s.push_back({"Icon_Car", CarIconSprite()});
    s.push_back({"Icon_Park", ParkSign()});
    s.push_back({"Icon_Skin", Skin()});
    s.push_back({"Icon_Video", Video()});
    s.push_back({"Icon_SoundOn", Sound(true)});
    s.push_back({"Icon_SoundOff", Sound(false)});
    s.push_back({"Icon_Undo", Undo()});
    s.push_back({"Icon_Hint", Hint()});
    s.push_back({"Icon_Shop", Shop()});
    s.push_back({"Icon_Settings", Settings()});
    s.push_back({"Icon_More", More()});
    s.push_back({"Icon_Social", Social()});
    s.push_back({"Icon_Lock", Lock()});
    s.push_back({"Icon_Check", Check()});
    s.push_back({"Icon_Star", StarIcon()});
    s.push_back({"Icon_Trophy", Trophy()});
    s.push_back({"Icon_Close", Close()});
    s.push_back({"Rays", Rays()});
    s.push_back({"Sparkle", Sparkle()});
    s.push_back({"Spinner", Spinner()});
    s.push_back({"Emblem", Emblem()});
    const Rgba tints[] = {kBlue, kGreen, kOrange, kRed, kPurple, kYellow};
    // Names count from 1, so the first skin becomes "Icon_Park1", distinct from the sign
    // "Icon_Park". The six tints repeat, giving the seventh skin blue again; the divisor must
    // match the length of `tints`.
    for (std::size_t i = 0; i < parkSkins.size(); ++i)
        s.push_back({"Icon_Park" + std::to_string(i + 1), ParkTile(parkSkins[i], tints[i % 6])});
    return s;
}

}  // namespace Art
