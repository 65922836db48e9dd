// Lifts the renderers and particle systems under a UI object (effects shown inside a screen),
// and the object's own canvas, above the canvas that contains it: each gets that canvas's
// sorting layer and its order plus `addSortingOrder` plus its own order at creation. With `once`
// it applies once and switches itself off; otherwise it follows the canvas every frame.
//
// It works where canvases and renderers sort together: camera and world canvases. Renderers
// under an overlay canvas are drawn by the cameras, below every overlay, whatever their order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

class EffectRenderOrder : public Engine::Behaviour {
public:
    std::int32_t addSortingOrder = 1;
    bool once = true;
    Engine::Ref<Engine::UI::Canvas> canvas;
    /// Every active renderer on the object and below it at creation (canvases excluded).
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<std::int32_t> originSortOrder;
    Engine::Ref<Engine::UI::Canvas> selfCanvas;
    std::int32_t selfCanvasOriginOrder = 0;

    std::string TypeName() const override { return "EffectRenderOrder"; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// Particle systems sort like renderers; they are kept alongside.
    std::vector<Engine::Ref<Engine::ParticleSystem>> mParticles;
    std::vector<std::int32_t> mParticleOrigin;
};
