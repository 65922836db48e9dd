/*
 * Drives the busy indicator through its active state: Show activates it and starts Delay, which
 * raises the alpha later, and Hide deactivates it and stops what is pending.
 */
#include "screens/common/wait_tip.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tween.h"

void WaitTip::Awake() {
    Singleton::Awake();
    sceneObject().SetActive(false);
}

void WaitTip::Show() {
    WaitTip* tip = Ins();
    if (tip == nullptr) return;
    tip->sceneObject().SetActive(true);
    tip->StartRoutine(tip->Delay());
}

void WaitTip::Hide() {
    WaitTip* tip = Ins();
    if (tip == nullptr) return;
    tip->sceneObject().SetActive(false);
    // A Delay left running would switch the object on again after its wait.
    tip->StopAllRoutines();
    tip->StopFade();
}

Engine::Routine WaitTip::Delay() {
    // A request that takes 0.6 s is hidden before this wait ends, so its indicator is never seen.
    co_await Engine::WaitForSecondsRealtime(1.0);
    sceneObject().SetActive(true);
    // Unscaled like the wait above, so the fade also runs while game time stands still.
    if (Engine::UI::CanvasGroup* group = CanvasGroup.Get())
        Engine::UI::UITween::Fade(*group, 1, 0.1f).SetUnscaled();
}

void WaitTip::StopFade() {
    if (Engine::UI::CanvasGroup* group = CanvasGroup.Get()) Engine::Tween::KillTweensOf(*group);
}

void WaitTip::OnDisable() {
    Singleton::OnDisable();
    StopAllRoutines();
    StopFade();
    // The next Show starts transparent.
    if (Engine::UI::CanvasGroup* group = CanvasGroup.Get()) group->alpha = 0;
}

ENGINE_REFLECT(WaitTip) {
    Engine::Class<WaitTip, Engine::Behaviour>("WaitTip").Field("CanvasGroup",
                                                               &WaitTip::CanvasGroup);
}
