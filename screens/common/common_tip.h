// The toast: a short, already localized text that fades in, stays and fades out above every
// screen. One instance is spawned from "UI/CommonTip" on the tip layer at the first tip and then
// reused; a new tip cuts the running one at once. Main thread only.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/pool/singleton.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

class CommonTip : public BraeUtility::Singleton<CommonTip> {
public:
    /// The template spawned on the tip layer for the first tip.
    static constexpr const char* kTemplate = "UI/CommonTip";

    /// The group whose alpha is faded (set in the template).
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;
    /// The text widget (set in the template).
    Engine::Ref<Engine::UI::Text> Content;
    /// The running sequence; inert when none runs.
    Engine::Sequence se;

    /// Shows `text` for 2 s: 0.2 s in, 1.2 s held, 0.6 s out. Spawns the tip first when there is
    /// none; without a tip layer (or with the template missing) nothing shows.
    static void Show(const std::string& text);

    /// Shows `text` on this instance, replacing the tip that runs.
    void OnShow(const std::string& text);
};
