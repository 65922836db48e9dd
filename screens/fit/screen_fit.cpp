/*
 * Computes the game area, the black bars and the safe area from the screen size. `Update` polls
 * `Check` until the setup is complete and does the first `Resize`; from then on dimension notices
 * call `Resize` directly. `Resize` works in canvas units, turning pixels into them with one scale
 * taken from the scaler's reference resolution, and passes that scale to `GetSafeAreaRect`.
 * `lastSize` makes repeated notices for the same screen size cheap, and `fited` keeps notices from
 * fitting before the first pass.
 */
#include "screens/fit/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format/composite_format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/reflect/call_by_name.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/rect_layout.h"

using Engine::Rect;
using Engine::Vector2;
using Engine::UI::RectAxis;
using Engine::UI::RectLayout;

namespace {

std::string RectText(const Rect& r) {
    return Engine::FormatInvariant("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", r.x, r.y,
                                   r.width, r.height);
}

void SetSize(Engine::RectTransform& rt, Vector2 size) {
    RectLayout::SetSizeWithCurrentAnchors(rt, RectAxis::Horizontal, size.x);
    RectLayout::SetSizeWithCurrentAnchors(rt, RectAxis::Vertical, size.y);
}

}  // namespace

void ScreenFit::Awake() {
    Behaviour::Awake();
    ins_ = this;
}

void ScreenFit::OnEnable() {
    Behaviour::OnEnable();
    // Refits after the component is enabled again, and does nothing before the first fit. The
    // method is called by name, so its registration below must keep the same spelling.
    Engine::InvokeByName(*this, "OnRectTransformDimensionsChange", 0.0f);
}

void ScreenFit::Update() {
    if (fited || !Check()) return;
    Resize();
    // Set even if `Resize` returned early for a window without size; the fit then comes with a
    // later dimension notice.
    fited = true;
}

void ScreenFit::OnDestroy() {
    // Another instance may have taken over `ins_` in its own `Awake`; only the current holder may
    // clear it.
    if (ins_.id() == GetInstanceID()) ins_ = nullptr;
    Behaviour::OnDestroy();
}

void ScreenFit::OnRectTransformDimensionsChange() {
    if (fited) Resize();
}

bool ScreenFit::Check() {
    if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return false;
    if (!Canvas->GetComponent<Engine::UI::CanvasScaler>()) return false;
    // Rates are height over width, so taller shapes have larger ones: the defaults give about
    // 2.165 for `Tall` and 1.333 for `Wide`.
    if (Tall.y / Tall.x < Wide.y / Wide.x) {
        Engine::Log::Error("ScreenFit: Tall rate < Wide rate!", this);
        return false;
    }
    // A width that is not a number means the safe area is not known yet, so `Update` keeps
    // waiting.
    return !std::isnan(Engine::Screen::SafeArea().width);
}

Vector2 ScreenFit::GetMainGameViewSize() const {
    return Vector2(static_cast<float>(Engine::Screen::Width()),
                   static_cast<float>(Engine::Screen::Height()));
}

void ScreenFit::Resize() {
    // Called from notices too: the references may have gone since the first fit.
    if (!Check()) return;
    const Vector2 screen = GetMainGameViewSize();
    const float w = screen.x, h = screen.y;
    if (w <= 0.0f || h <= 0.0f) return;
    if (screen == lastSize) return;
    // Stored before any area changes, so a notice raised by the changes below returns at the test
    // above instead of fitting again.
    lastSize = screen;
    Engine::Log::Info(
        Engine::FormatInvariant("ScreenFit: {0} x {1}", static_cast<int>(w), static_cast<int>(h)),
        this);

    const Vector2 reference = Canvas->GetComponent<Engine::UI::CanvasScaler>()->referenceResolution;
    const float rx = reference.x, ry = reference.y;
    const float tallRate = Tall.y / Tall.x, wideRate = Wide.y / Wide.x;

    // The last fit may have shown the other pair of bars, so all four are hidden and a branch
    // below shows just the pair it needs.
    for (auto* edge : {&LeftEdge, &RightEdge, &TopEdge, &BottomEdge})
        (*edge)->sceneObject().SetActive(false);

    float scale = 0.0f;
    Vector2 size;
    // A screen taller than the reference matches its width, otherwise its height. With a reference
    // of 1000 x 2000, a 500 x 1200 screen has rate 2.4 against 2, so the scale is 2 and the canvas
    // is 1000 x 2400.
    if (h / w > ry / rx) {
        scale = rx / w;
        size = screen * scale;
        if (h / w >= tallRate) {
            // Rounded up so that no gap opens between bar and screen edge. In a canvas of 1000 x
            // 2400 the default `Tall` allows a height of 2165.33, so each bar is 117.33 rounded up
            // to 118.
            const float bar = std::ceil((size.y - size.x * tallRate) * 0.5f);
            for (auto* edge : {&TopEdge, &BottomEdge}) {
                RectLayout::SetSizeWithCurrentAnchors(**edge, RectAxis::Vertical, bar);
                (*edge)->sceneObject().SetActive(true);
            }
            size = Vector2(size.x, size.x * tallRate);
        }
    } else {
        scale = ry / h;
        size = screen * scale;
        // The same cut for the sides: a canvas of 4000 x 2000 with a `Wide` rate of 1.333 keeps a
        // width of 1500 and gets bars of 1250.
        if (h / w < wideRate) {
            const float bar = std::ceil((size.x - size.y / wideRate) * 0.5f);
            for (auto* edge : {&LeftEdge, &RightEdge}) {
                RectLayout::SetSizeWithCurrentAnchors(**edge, RectAxis::Horizontal, bar);
                (*edge)->sceneObject().SetActive(true);
            }
            size = Vector2(size.y / wideRate, size.y);
        }
    }
    SetSize(*GameArea, size);

    if (!SafeArea) return;
    const Rect safe = GetSafeAreaRect(scale, GameArea->rect());
    // Placed ahead of the early returns below, so every outcome has its centre set.
    SafeArea->anchoredPosition = safe.center();
    if (safe.width <= 0.0f || safe.height <= 0.0f) {
        // Nothing of the game area is safe: an empty safe area, not a scale of 0 over 0.
        SafeArea->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
        SetSize(*SafeArea, Vector2());
        return;
    }
    // Room for the whole reference layout: no shrinking, and the layout gets the extra space.
    if (rx <= safe.width && ry <= safe.height) {
        SafeArea->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
        SetSize(*SafeArea, safe.size());
        return;
    }
    // The tighter side sets the scale, and the other side's size grows to make up for it. With a
    // reference of 1000 x 2000 and a safe area of 900 x 1900, the ratios are 0.9 and 0.95: the
    // size becomes 1000 x 2111 at scale 0.9, which still covers 900 x 1900.
    const float sx = safe.width / rx, sy = safe.height / ry;
    if (sx < sy) {
        SafeArea->SetLocalScale(Engine::Vector3(sx, sx, 1.0f));
        SetSize(*SafeArea, Vector2(rx, safe.height / sx));
    } else {
        SafeArea->SetLocalScale(Engine::Vector3(sy, sy, 1.0f));
        SetSize(*SafeArea, Vector2(safe.width / sy, ry));
    }
}

Rect ScreenFit::GetSafeAreaRect(float scale, Rect gameRect) {
    Rect s = Engine::Screen::SafeArea();
    Engine::Log::Info("SafeArea: " + RectText(s), this);
    // Moves only the lower edge down to the screen's bottom; the top edge stays, so the height
    // grows by the inset.
    if (!BottomMargin && s.yMin() > 0.0f) s = Rect::MinMax(s.xMin(), 0.0f, s.xMax(), s.yMax());
    const Vector2 half = GetMainGameViewSize() * 0.5f;
    // Moves the origin from the screen's corner to its centre, then scales. On a 500 x 1200 screen
    // at scale 2, a safe area starting at (0, 50) starts at (-500, -1100).
    const Vector2 position = (s.position() - half) * scale;
    const Rect r(position.x, position.y, s.width * scale, s.height * scale);
    // Without an overlap the clipping below would yield a negative width or height; `Resize`
    // treats the zero rectangle as an empty safe area.
    if (!r.Overlaps(gameRect)) return Rect();
    return Rect::MinMax(std::max(r.xMin(), gameRect.xMin()), std::max(r.yMin(), gameRect.yMin()),
                        std::min(r.xMax(), gameRect.xMax()), std::min(r.yMax(), gameRect.yMax()));
}

ENGINE_REFLECT(ScreenFit) {
    Engine::Class<ScreenFit, Engine::Behaviour>("ScreenFit")
        .Field("Canvas", &ScreenFit::Canvas)
        .Field("Tall", &ScreenFit::Tall)
        .Field("Wide", &ScreenFit::Wide)
        .Field("BottomMargin", &ScreenFit::BottomMargin)
        .Field("GameArea", &ScreenFit::GameArea)
        .Field("SafeArea", &ScreenFit::SafeArea)
        .Field("LeftEdge", &ScreenFit::LeftEdge)
        .Field("RightEdge", &ScreenFit::RightEdge)
        .Field("TopEdge", &ScreenFit::TopEdge)
        .Field("BottomEdge", &ScreenFit::BottomEdge)
        .Field("lastSize", &ScreenFit::lastSize)
        .Field("fited", &ScreenFit::fited)
        .Method("Check", &ScreenFit::Check)
        .Method("Resize", &ScreenFit::Resize)
        .Method("OnRectTransformDimensionsChange", &ScreenFit::OnRectTransformDimensionsChange);
}
