// The demos' own sprites in the atlas "UI": a rounded 9-slice button with a darker bottom lip
// (white, tinted by the image colour), a round close button, and the remote-control highlight's
// glowing focus frame. The demos take panels, coins and keys from the screens' sprites.
#pragma once

#include <string>
#include <vector>

#include "tools/art/art_models.h"
#include "tools/art/art_textures.h"

namespace Art {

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

/// The focus frame of the remote-control highlight: a gold rounded ring with a soft glow round
/// it and nothing inside, sliced so it fits any control.
inline Canvas FocusFrame() {
    using namespace Shapes;
    const int s = 128;
    Canvas c(s, s);
    // The glow: rings growing outwards, each fainter.
    for (int i = 6; i >= 1; --i) {
        const double g = 2.0 * i;
        c.Fill(Frame(16 - g, 16 - g, s - 16 + g, s - 16 + g, 8, 32 + g), {1, 0.86, 0.3, 0.1});
    }
    c.Fill(Frame(16, 16, s - 16, s - 16, 8, 32), {1, 0.8, 0.16, 1});
    c.Fill(Frame(18, 18, s - 18, s - 18, 3, 30), {1, 0.95, 0.62, 1});
    return c;
}

/// The sprites the widget and focus demos add to the atlas "UI".
inline std::vector<DemoSprite> UiDemoSprites() {
    return {{"Btn_White", DemoButton(), 44},
            {"Btn_Close", DemoClose(), 0},
            {"Focus_Frame", FocusFrame(), 48}};
}

}  // namespace Art
