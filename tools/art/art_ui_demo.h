// The demo atlas "UIDemo" of the screen-stack demos: a rounded 9-slice panel with a soft rim and
// shadow and a rounded 9-slice button with a darker bottom lip (both white, tinted by the image
// colour), a round close button, a coin and a key. Borders are given for sliced drawing.
#pragma once

#include <string>
#include <vector>

#include "tools/art/art_models.h"
#include "tools/art/art_textures.h"

namespace Art {

inline constexpr const char* kUiDemoAtlasTexture = "Art/Textures/UIDemoAtlas";

struct DemoSprite {
    std::string name;
    Canvas picture;
    int border = 0;  // the same on every side
};

namespace detail {

// A soft shadow: rounded rectangles growing outwards with falling alpha.
inline void SoftShadow(Canvas& c, double x0, double y0, double x1, double y1, double r,
                       double spread, double alpha) {
    using namespace Shapes;
    const int steps = 8;
    for (int i = steps; i >= 1; --i) {
        const double g = spread * i / steps;
        c.Fill(RoundedRect(x0 - g, y0 - g, x1 + g, y1 + g, r + g), {0, 0, 0, alpha / steps});
    }
}

}  // namespace detail

/// The panel: white face, a soft grey rim and a shadow that falls a little downwards.
inline Canvas DemoPanel() {
    using namespace Shapes;
    const int s = 128;
    Canvas c(s, s);
    detail::SoftShadow(c, 12, 8, s - 12, s - 16, 36, 10, 0.35);
    c.Fill(RoundedRect(12, 12, s - 12, s - 12, 36), {0.82, 0.84, 0.88, 1});
    c.Fill(RoundedRect(15, 15, s - 15, s - 15, 33), {0.94, 0.95, 0.97, 1});
    c.Fill(RoundedRect(18, 18, s - 18, s - 18, 30), {1, 1, 1, 1});
    return c;
}

/// The button: a darker lip under a white face with a faint shine on its upper half.
inline Canvas DemoButton() {
    using namespace Shapes;
    const int s = 128;
    Canvas c(s, s);
    detail::SoftShadow(c, 10, 6, s - 10, s - 14, 32, 6, 0.25);
    c.Fill(RoundedRect(10, 10, s - 10, s - 20, 32), {0.62, 0.64, 0.7, 1});
    c.Fill(RoundedRect(10, 22, s - 10, s - 10, 32), {1, 1, 1, 1});
    c.Fill(RoundedRect(18, 70, s - 18, s - 16, 24), {1, 1, 1, 0.55});
    return c;
}

/// The close button: a red disc with a lip and a white cross.
inline Canvas DemoClose() {
    using namespace Shapes;
    const int s = 96;
    Canvas c(s, s);
    c.Fill(Circle(48, 44, 40), {0, 0, 0, 0.22});
    c.Fill(Circle(48, 46, 38), {0.7, 0.16, 0.18, 1});
    c.Fill(Circle(48, 52, 36), {0.96, 0.33, 0.33, 1});
    c.Fill(Circle(48, 52, 36), {1, 1, 1, 0.0});
    c.Fill(Line(34, 38, 62, 66, 10), {1, 1, 1, 1});
    c.Fill(Line(34, 66, 62, 38, 10), {1, 1, 1, 1});
    return c;
}

/// A gold coin seen from the front.
inline Canvas DemoCoin() {
    using namespace Shapes;
    const int s = 80;
    Canvas c(s, s);
    c.Fill(Circle(40, 38, 36), Palette::kGoldDark);
    c.Fill(Circle(40, 41, 34), Palette::kGold);
    c.Fill(Ring(40, 41, 26, 4), Palette::kGoldLight);
    c.Fill(Rect(36, 27, 44, 55), Palette::kGoldLight);
    c.Fill(Circle(28, 54, 6), {1, 1, 1, 0.6});
    return c;
}

/// A gold key lying diagonally: a ring at the top left, the blade with two teeth.
inline Canvas DemoKey() {
    using namespace Shapes;
    const int s = 80;
    Canvas c(s, s);
    const Rgba dark = Palette::kGoldDark, face = Palette::kGold;
    c.Fill(Line(30, 50, 66, 14, 12), dark);
    c.Fill(Line(52, 28, 60, 36, 10), dark);
    c.Fill(Line(60, 20, 68, 28, 10), dark);
    c.Fill(Circle(24, 56, 18), dark);
    c.Fill(Line(30, 51, 65, 16, 7), face);
    c.Fill(Circle(24, 57, 15), face);
    c.Fill(Circle(24, 57, 7), {1, 1, 1, 0});
    // Punch the hole: the canvas keeps what was painted, so paint it clear by hand.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 57;
            if (dx * dx + dy * dy <= 36) c.at(x, y) = {1, 1, 1, 0};
        }
    c.Fill(Circle(19, 63, 3.5), {1, 1, 1, 0.7});
    return c;
}

inline std::vector<DemoSprite> UiDemoSprites() {
    return {{"Panel", DemoPanel(), 48},
            {"Button", DemoButton(), 44},
            {"Close", DemoClose(), 0},
            {"Coin", DemoCoin(), 0},
            {"Key", DemoKey(), 0}};
}

}  // namespace Art
