/*
 * Rewinds and plays the TweenerBase components of its object on show; without the rewind a reused
 * instance would start where its last run ended.
 */
#include "screens/common/tween_on_ui_show.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "ui/tween/tweener_base.h"

void TweenOnUIShow::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    for (TweenerBase* tween : sceneObject().GetComponents<TweenerBase>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

ENGINE_REFLECT(TweenOnUIShow) {
    Engine::Class<TweenOnUIShow, ZUI::UIBehaviour>("TweenOnUIShow");
}
