// Stretches a UI element (a background, a dim) over the fitted game area, or up to the safe
// area's edge on each side whose flag is off. Refits whenever it is enabled or its rect changes
// size; does nothing while there is no `ScreenFit` or the element has no parent.
#pragma once

#include "engine/core/component.h"

class FullScreen : public Engine::Behaviour {
public:
    bool ExtendToTop = true;
    bool ExtendToBottom = true;
    bool ExtendToLeft = true;
    bool ExtendToRight = true;

    /// Places the element over the game area (cut at the safe area where it does not extend).
    void Fit();
    void OnRectTransformDimensionsChange() override { Fit(); }

    std::string TypeName() const override { return "FullScreen"; }

protected:
    void OnEnable() override;
};
