// The full-screen black fader of the start scene: inactive except while a fade runs. Main thread
// only.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/pool/singleton.h"

namespace Engine::UI {
class CanvasGroup;
}

class Black : public BraeUtility::Singleton<Black> {
public:
    /// The black full-screen group (set in the scene).
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;
    /// The running fade; inert when none runs.
    Engine::Sequence s;

    /// From black to clear over `duration`; `onFadeIn` (when given) once clear. Nothing without an
    /// instance.
    static void FadeIn(float duration, std::function<void()> onFadeIn = {});
    /// Clear to black in half the duration (`onFadeOut` there), then back to clear (`onFadeIn`).
    static void FadeOutIn(float duration, std::function<void()> onFadeOut = {},
                          std::function<void()> onFadeIn = {});

protected:
    void Awake() override;

private:
    void Begin(float alpha);
    Engine::Tween FadeTo(float alpha, float seconds);
    void End(const std::function<void()>& then);
};
