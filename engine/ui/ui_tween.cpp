/*
 * Builds each UI tween from a getter and a setter lambda handed to the tween library, so the start
 * value is read through the getter and each step goes out through the setter. The lambdas hold a
 * Ref to the component, not the C++ reference that came in, because they run after the building
 * function has returned. Most setters pass the tweened value straight on. The text tween instead
 * runs a plain progress from 0 to 1 and composes a string from it at each step.
 */
#include "engine/ui/ui_tween.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Engine::UI::UITween {

namespace {
// Byte offset of the n-th code point (the size when past the end).
std::size_t Offset(const std::string& s, std::size_t n) {
    // Only bytes that start a code point count; UTF-8 continuation bytes (binary 10xxxxxx) are
    // stepped over, so a cut never splits a character. In "aéb" (4 bytes) n = 2 gives offset 3, as
    // é takes two bytes.
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == 0) return i;
            --n;
        }
    }
    return s.size();
}
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

Tween Fade(CanvasGroup& group, float to, float seconds) {
    Ref<CanvasGroup> g(group);
    return Tween::To<float>([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, seconds)
        .SetTarget(group);
}

Tween Fade(Graphic& graphic, float to, float seconds) {
    Ref<Graphic> g(graphic);
    return Tween::To<float>([g] { return g->color().a; },
                            [g](float v) {
                                // The colour is read afresh at each step and only its alpha
                                // replaced, so a change of red, green or blue made while the fade
                                // runs is kept.
                                Color c = g->color();
                                c.a = v;
                                g->SetColor(c);
                            },
                            to, seconds)
        .SetTarget(graphic);
}

Tween ColorTo(Graphic& graphic, Color to, float seconds) {
    Ref<Graphic> g(graphic);
    return Tween::To<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to,
                            seconds)
        .SetTarget(graphic);
}

Tween Fill(Image& image, float to, float seconds) {
    Ref<Image> i(image);
    return Tween::To<float>([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); },
                            to, seconds)
        .SetTarget(image);
}

Tween TextTo(Text& text, std::string to, float seconds) {
    Ref<Text> t(text);
    // Shared between the two lambdas: the getter fills the old text in and the setter reads it at
    // each step. A string captured by value would give each lambda its own copy, and the setter's
    // would stay empty.
    auto from = std::make_shared<std::string>();
    auto target = std::make_shared<std::string>(std::move(to));
    const std::size_t n = CodePoints(*target);
    return Tween::To<float>(
               [t, from] {
                   *from = t->text();  // read when the tween starts
                   return 0.0f;
               },
               [t, from, target, n](float p) {
                   // Halves round away from zero: with n = 5 and p = 0.5 the product 2.5 gives k =
                   // 3. Both strings are cut at the k-th code point, not byte, and an old text
                   // shorter than k adds nothing.
                   const std::size_t k = std::size_t(std::lround(double(p) * double(n)));
                   std::string s = target->substr(0, Offset(*target, k));
                   s += from->substr(Offset(*from, k));
                   t->SetText(std::move(s));
               },
               1.0f, seconds)
        .SetTarget(text);
}

Tween AnchorPos(RectTransform& rect, Vector2 to, float seconds) {
    Ref<RectTransform> r(rect);
    return Tween::To<Vector2>([r] { return r->anchoredPosition; },
                              [r](Vector2 v) { r->anchoredPosition = v; }, to, seconds)
        .SetTarget(rect);
}

Tween SizeDelta(RectTransform& rect, Vector2 to, float seconds) {
    Ref<RectTransform> r(rect);
    return Tween::To<Vector2>([r] { return r->sizeDelta; }, [r](Vector2 v) { r->sizeDelta = v; },
                              to, seconds)
        .SetTarget(rect);
}

}  // namespace Engine::UI::UITween
