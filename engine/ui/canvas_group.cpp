/*
 * Works out what an object inherits from the enabled groups on itself and its ancestors, walking
 * up the parent chain afresh on each call and skipping disabled groups.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace Engine::UI {

void CanvasGroup::OnEnable() {
    UISystem::MarkStructureChanged();
}
void CanvasGroup::OnDisable() {
    UISystem::MarkStructureChanged();
}

float CanvasGroup::InheritedAlpha(const SceneObject& object) {
    float a = 1.0f;
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        auto* g = t->sceneObject().GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        a *= g->alpha;
        // The group that ignores its parents still counts itself: alpha 0.5 here under a parent's
        // 0.5 gives 0.5, where without the flag it would be 0.25.
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        auto* g = t->sceneObject().GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace Engine::UI
