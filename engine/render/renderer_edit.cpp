// The one place a shared material is changed in place (see Renderer::EditSharedMaterial).
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Engine {

Material* Renderer::EditSharedMaterial() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    // Materials are made as mutable objects and shared as const views.
    return const_cast<Material*>(sharedMaterials.front().get());
}

}  // namespace Engine
