// The language test: on show, its line runs through a formatted literal and the six test keys,
// so the last key's text ("the current language is ...") stays shown.
#pragma once

#include "engine/ui/text.h"
#include "ui/stack/ui_behaviour.h"

class LocalizationBoard : public ZUI::UIBehaviour {
public:
    static constexpr const char* ITEM_NAME = "UI/LocalizationBoard";

    /// The line the test writes (set in the template).
    Engine::Ref<Engine::UI::Text> dynamicText;

    /// Covers the main stack with the test, keeping the page below.
    static void Show();
    void OnUIShow(const ZUI::UIArgs& args) override;

    std::string TypeName() const override { return "LocalizationBoard"; }
};
