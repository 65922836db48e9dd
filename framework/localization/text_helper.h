// Localizes the text component of its object when the object is created:
// the text becomes the display text of `Key`. The two debug operations help
// whoever edits screens: put the original text back, or clear text and font.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace ZLocalization {

class TextHelper : public Engine::Behaviour {
public:
    /// The text key; empty leaves the text alone.
    std::string Key;
    /// The text DebugRecover puts back.
    std::string OriginStringValue;

    /// Puts `OriginStringValue` back when the text is empty.
    void DebugRecover();
    /// Clears the text component's font and text.
    void DebugClean();

protected:
    void Awake() override;
};

}  // namespace ZLocalization
