// The main menu left from the game's first template: a page with the language test. No game
// flow opens it; developers open it to check the stack and the texts.
#pragma once

#include "ui/stack/ui_behaviour.h"

class MainBoard : public ZUI::UIBehaviour {
public:
    static constexpr const char* ITEM_NAME = "UI/MainBoard";

    /// Covers the main stack with the menu, keeping the page below.
    static void Show();
    /// The language test button.
    void OnLocalizationTestClick();

    std::string TypeName() const override { return "MainBoard"; }
};
