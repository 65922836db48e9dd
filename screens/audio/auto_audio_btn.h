// The click sound of a control: placed on a button's object in a template, it plays its clip on
// the sound-effect player when the control is clicked. A press alone plays nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/event_system.h"

class AutoAudioBtn : public Engine::Behaviour,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IPointerClickHandler {
public:
    std::string AudioClipPath = "Audio/btndown";

    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Engine::UI::PointerEventData& e) override;

    std::string TypeName() const override { return "AutoAudioBtn"; }
};
