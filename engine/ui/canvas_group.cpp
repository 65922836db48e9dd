#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Engine::UI {

float CanvasGroup::InheritedAlpha(const SceneObject& object) {
    float a = 1.0f;
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        auto* g = t->sceneObject().GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        a *= g->alpha;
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
