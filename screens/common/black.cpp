/*
 * Runs the fades on one shared instance: the static calls look it up, Begin cuts the running
 * sequence and sets the starting alpha, FadeTo supplies each leg, and End switches the object off
 * and reports back.
 */
#include "screens/common/black.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tween.h"

void Black::Awake() {
    Singleton::Awake();
    sceneObject().SetActive(false);
}

void Black::Begin(float alpha) {
    // The old fade goes first, so that two sequences do not write the same alpha.
    s.Kill();
    sceneObject().SetActive(true);
    if (Engine::UI::CanvasGroup* group = CanvasGroup.Get()) group->alpha = alpha;
    s = Engine::Sequence::Create();
    s.SetTarget(*this);
}

Engine::Tween Black::FadeTo(float alpha, float seconds) {
    Engine::UI::CanvasGroup* group = CanvasGroup.Get();
    // Without a group a timer of equal length takes the fade's place, so the callbacks still come
    // at their usual times.
    return group != nullptr ? Engine::UI::UITween::Fade(*group, alpha, seconds)
                            : Engine::Tween::Timer(seconds);
}

void Black::End(const std::function<void()>& then) {
    // Switched off before the callback: if `then` starts another fade, Begin's activation must be
    // the last word.
    sceneObject().SetActive(false);
    if (then) then();
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
    Black* black = Ins();
    if (black == nullptr) return;
    black->Begin(1);
    black->s.Append(black->FadeTo(0, duration));
    black->s.AppendCallback([black, onFadeIn = std::move(onFadeIn)] { black->End(onFadeIn); });
}

void Black::FadeOutIn(float duration, std::function<void()> onFadeOut,
                      std::function<void()> onFadeIn) {
    Black* black = Ins();
    if (black == nullptr) return;
    black->Begin(0);
    // A duration of 1 gives 0.5 s to black, onFadeOut, then 0.5 s back to clear.
    black->s.Append(black->FadeTo(1, duration / 2));
    black->s.AppendCallback([onFadeOut = std::move(onFadeOut)] {
        if (onFadeOut) onFadeOut();
    });
    black->s.Append(black->FadeTo(0, duration / 2));
    black->s.AppendCallback([black, onFadeIn = std::move(onFadeIn)] { black->End(onFadeIn); });
}

ENGINE_REFLECT(Black) {
    Engine::Class<Black, Engine::Behaviour>("Black").Field("CanvasGroup", &Black::CanvasGroup);
}
