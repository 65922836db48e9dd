/*
 * Records the sorting orders of everything below the object once, in Awake, and rewrites them
 * relative to the nearest canvas above in LateUpdate. Each reference list is paired by index with
 * a list of original orders, so the two must grow together.
 */
#include "ui/widgets/effect_render_order.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

void EffectRenderOrder::Awake() {
    for (Engine::Renderer* r : sceneObject().GetComponentsInChildren<Engine::Renderer>()) {
        // Renderers inactive at this moment are not recorded, and LateUpdate will not touch them
        // if they are activated later.
        if (dynamic_cast<Engine::UI::Canvas*>(r) || !r->isActiveAndEnabled()) continue;
        renderers.emplace_back(r);
        originSortOrder.push_back(r->sortingOrder);
    }
    for (Engine::ParticleSystem* p :
         sceneObject().GetComponentsInChildren<Engine::ParticleSystem>()) {
        mParticles.emplace_back(p);
        mParticleOrigin.push_back(p->sortingOrder);
    }
    selfCanvas = GetComponent<Engine::UI::Canvas>();
    if (selfCanvas) selfCanvasOriginOrder = selfCanvas->sortingOrder;
}

void EffectRenderOrder::LateUpdate() {
    Engine::UI::Canvas* found = nullptr;
    // The walk starts at the parent, so a canvas on this object itself is not taken for the
    // containing one.
    for (Engine::Transform* t = transform().parent(); t && !found; t = t->parent())
        found = t->sceneObject().GetComponent<Engine::UI::Canvas>();
    canvas = found;
    if (!found) {
        Engine::Log::Error("canvas not found in parent", this);
        // Leaving here skips the switch-off at the end, so even with once set the search is
        // repeated next frame.
        return;
    }
    const int order = found->sortingOrderEffective();
    // A nested canvas draws at the sort of the canvas it inherits from.
    const Engine::UI::Canvas* sort = found;
    while (!sort->overrideSorting && !sort->isRootCanvas())
        sort = sort->parentCanvas();
    const std::string layer = sort->sortingLayerName;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Engine::Renderer* r = renderers[i].Get();
        if (!r) continue;  // destroyed since creation
        r->sortingLayerName = layer;
        // Adding to the recorded order, not the current one, keeps repeated frames from piling up:
        // canvas 10, offset 1 and original 2 give 13 every time.
        r->sortingOrder = order + addSortingOrder + originSortOrder[i];
    }
    for (std::size_t i = 0; i < mParticles.size(); ++i) {
        Engine::ParticleSystem* p = mParticles[i].Get();
        if (!p) continue;
        p->sortingLayerName = layer;
        p->sortingOrder = order + addSortingOrder + mParticleOrigin[i];
    }
    if (Engine::UI::Canvas* own = selfCanvas.Get())
        own->sortingOrder = order + addSortingOrder + selfCanvasOriginOrder;
    // Reached only after a canvas was found and the orders were written.
    if (once) SetEnabled(false);
}

ENGINE_REFLECT(EffectRenderOrder) {
    Engine::Class<EffectRenderOrder, Engine::Behaviour>("EffectRenderOrder")
        .Field("addSortingOrder", &EffectRenderOrder::addSortingOrder)
        .Field("once", &EffectRenderOrder::once)
        .Field("canvas", &EffectRenderOrder::canvas)
        .Field("renderers", &EffectRenderOrder::renderers)
        .Field("originSortOrder", &EffectRenderOrder::originSortOrder)
        .Field("selfCanvas", &EffectRenderOrder::selfCanvas)
        .Field("selfCanvasOriginOrder", &EffectRenderOrder::selfCanvasOriginOrder);
}
