// A close button of a screen: a click closes the top of the main screen stack, and on Android the
// device's back key (Escape) does too. Each active one reacts on its own.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"

class MenuBackBtn : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    /// Passed to the stack's Back: destroy the closed screens rather than park them.
    bool destroy = true;

    void OnPointerClick(Engine::UI::PointerEventData& e) override;

    std::string TypeName() const override { return "MenuBackBtn"; }

protected:
    void Update() override;

private:
    void Back() const;
};
