// Fades a screen in from black (through the start scene's `Black`) when it is shown and when the
// page that covered it closes; with `onlyOnResume`, only the latter. An overlay closing does not
// fade.
#pragma once

#include "ui/stack/ui_behaviour.h"

class UIFadeIn : public ZUI::UIBehaviour {
public:
    /// Set in the template.
    bool onlyOnResume = false;

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;
};
