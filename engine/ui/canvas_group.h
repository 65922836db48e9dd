// Canvas groups: one alpha, an interactable flag and a blocks-raycasts flag for a whole subtree.
// Alphas multiply down the hierarchy up to a group that ignores its parents; a group whose
// blocks-raycasts is off lets every point through its subtree; interactable off makes every
// selectable below it refuse input.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vector2, const Camera*) override { return blocksRaycasts; }

    /// The alpha a graphic on `object` inherits (product of the enabled groups above it).
    static float InheritedAlpha(const SceneObject& object);
    /// Whether the enabled groups above `object` allow interaction.
    static bool GroupsAllowInteraction(const SceneObject& object);

    std::string TypeName() const override { return "CanvasGroup"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
};

}  // namespace Engine::UI
