// The busy indicator, shown while a network request of the account or ad services runs. It blocks
// input under it at once, while still transparent, and only becomes visible when the wait lasts
// longer than a second of real time (the game's time scale does not matter). Not counted: one
// Hide ends every Show. The start scene holds the one instance. Main thread only.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/pool/singleton.h"

namespace Engine::UI {
class CanvasGroup;
}

class WaitTip : public BraeUtility::Singleton<WaitTip> {
public:
    /// The group faded in after the delay (set in the scene).
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;

    /// Blocks input now and fades in after 1 s; nothing without an instance.
    static void Show();
    /// Hides at once; nothing without an instance.
    static void Hide();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine Delay();
    void StopFade();
};
