// Replays the tween components of its object from their beginning each time the screen is shown
// (a template's entrance animation, also when an instance is reused).
#pragma once

#include "ui/stack/ui_behaviour.h"

class TweenOnUIShow : public ZUI::UIBehaviour {
public:
    void OnUIShow(const ZUI::UIArgs& args) override;
};
