/*
 * Shows toasts on one reusable instance: Show spawns it on the ModTip layer when there is none,
 * and OnShow restarts its fade sequence with the new text.
 */
#include "screens/common/common_tip.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tween.h"
#include "screens/boot/mod_tip.h"

void CommonTip::Show(const std::string& text) {
    if (Ins() == nullptr) {
        ModTip* layer = ModTip::Ins();
        if (layer == nullptr) return;
        layer->Spawn(kTemplate);  // the spawned tip's creation step registers it
    }
    // Looked up again because the spawn may have produced no tip.
    if (CommonTip* tip = Ins()) tip->OnShow(text);
}

void CommonTip::OnShow(const std::string& text) {
    sceneObject().SetActive(true);
    if (Engine::UI::Text* content = Content.Get()) content->SetText(text);
    Engine::UI::CanvasGroup* group = CanvasGroup.Get();
    // A tip that replaces a half-faded one also starts from transparent.
    if (group != nullptr) group->alpha = 0;
    se.Kill();
    // Without a group the tip still keeps its timing.
    auto fade = [group](float to, float seconds) {
        return group != nullptr ? Engine::UI::UITween::Fade(*group, to, seconds)
                                : Engine::Tween::Timer(seconds);
    };
    se = Engine::Sequence::Create();
    se.SetTarget(*this);
    se.Append(fade(1, 0.2f));
    se.AppendInterval(1.2f);
    se.Append(fade(0, 0.6f));
    // The object is deactivated, not destroyed, so the next Show finds it through Ins and OnShow
    // activates it again.
    se.AppendCallback([this] { sceneObject().SetActive(false); });
}

ENGINE_REFLECT(CommonTip) {
    Engine::Class<CommonTip, Engine::Behaviour>("CommonTip")
        .Field("CanvasGroup", &CommonTip::CanvasGroup)
        .Field("Content", &CommonTip::Content);
}
