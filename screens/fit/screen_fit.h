// Fits the UI to any screen shape. On the root canvas of the start scene: sizes the game area so
// that its aspect stays between `Tall` (the tallest allowed shape) and `Wide` (the widest),
// showing black bars beyond those limits, and places the safe area inside it, away from the
// device's cut-outs, shrunk when it holds less than the scaler's reference resolution.
//
// The screen is the window's drawable size and the safe area is the platform's (the whole window
// on the desktop; tests set both). The first fit waits, frame by frame, until every reference is
// set; later fits follow the canvas's dimension notices, so a window resize refits. A width or
// height of 0 or less (a minimised window) is skipped. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

class ScreenFit : public Engine::Behaviour {
public:
    /// The live instance, or null.
    static ScreenFit* Ins() { return ins_.Get(); }

    Engine::Ref<Engine::UI::Canvas> Canvas;
    /// The tallest allowed width and height.
    Engine::Vector2 Tall{1125.0f, 2436.0f};
    /// The widest allowed width and height.
    Engine::Vector2 Wide{3.0f, 4.0f};
    /// false: the safe area ignores a bottom inset.
    bool BottomMargin = true;
    Engine::Ref<Engine::RectTransform> GameArea;
    /// Optional.
    Engine::Ref<Engine::RectTransform> SafeArea;
    Engine::Ref<Engine::RectTransform> LeftEdge;
    Engine::Ref<Engine::RectTransform> RightEdge;
    Engine::Ref<Engine::RectTransform> TopEdge;
    Engine::Ref<Engine::RectTransform> BottomEdge;
    /// The screen size of the last fit.
    Engine::Vector2 lastSize;
    /// Whether the first fit has been done.
    bool fited = false;

    /// Ready to fit: every reference set, `Tall` not flatter than `Wide`, a known safe area.
    bool Check();
    /// Fits for the current screen size (nothing when it is the size of the last fit).
    void Resize();
    /// The device safe area in canvas units around the screen's centre, clipped to `gameRect`
    /// (all zero when they do not overlap).
    Engine::Rect GetSafeAreaRect(float scale, Engine::Rect gameRect);
    /// The screen width and height in pixels.
    Engine::Vector2 GetMainGameViewSize() const;

    /// Once fitted, refits (the canvas's size follows the screen's).
    void OnRectTransformDimensionsChange() override;

    std::string TypeName() const override { return "ScreenFit"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<ScreenFit> ins_;
};
