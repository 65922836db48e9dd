/*
 * Turns two screen events into the same half-second fade from Black: a show, unless onlyOnResume
 * is set, and a resume with fromCover true.
 */
#include "screens/common/ui_fade_in.h"

#include "engine/reflect/reflect.h"
#include "screens/common/black.h"

namespace {
constexpr float kFadeSeconds = 0.5f;
}

void UIFadeIn::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    if (!onlyOnResume) Black::FadeIn(kFadeSeconds);
}

void UIFadeIn::OnUIResume(bool fromCover) {
    UIBehaviour::OnUIResume(fromCover);
    if (fromCover) Black::FadeIn(kFadeSeconds);
}

ENGINE_REFLECT(UIFadeIn) {
    Engine::Class<UIFadeIn, ZUI::UIBehaviour>("UIFadeIn")
        .Field("onlyOnResume", &UIFadeIn::onlyOnResume);
}
