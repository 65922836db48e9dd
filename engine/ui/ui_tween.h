// Tweens of UI components on the tween library's value tweens: a canvas group's or a graphic's
// alpha, a graphic's colour, an image's fill, a text, and rect moves and sizes (anchored
// position, size delta). Each tween has its component as target, so `Tween::KillTweensOf` on
// the component stops it and a destroyed component's tween is dropped.
//
// The text tween writes the new text over the old one from the start: after a fraction t of
// the time the first round(t x n) characters of the new text show, followed by the rest of the
// old text beyond them.
#pragma once

#include <string>

#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/tween/tween.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

class CanvasGroup;
class Graphic;
class Image;
class Text;

namespace UITween {

Tween Fade(CanvasGroup& group, float to, float seconds);
Tween Fade(Graphic& graphic, float to, float seconds);
Tween ColorTo(Graphic& graphic, Color to, float seconds);
Tween Fill(Image& image, float to, float seconds);
Tween TextTo(Text& text, std::string to, float seconds);
Tween AnchorPos(RectTransform& rect, Vector2 to, float seconds);
Tween SizeDelta(RectTransform& rect, Vector2 to, float seconds);

}  // namespace UITween
}  // namespace Engine::UI
