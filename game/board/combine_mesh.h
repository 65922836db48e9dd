// Merges the meshes of an object's children into one mesh drawn with one material, whose main
// texture packs the children's textures. Each child that carries both a mesh filter and a mesh
// renderer takes part with its own texture's rectangle, and is switched off once merged.
// Children whose names begin with "Wheel" are left out of both the packing and the merge: they
// keep their own meshes and stay active (so they can still turn).
#pragma once

#include "engine/core/component.h"

namespace Game {

class CombineMesh : public Engine::Behaviour {
public:
    /// The side of the packed texture, and the space between the textures in it.
    static constexpr int kAtlasSize = 1024;
    static constexpr int kAtlasPadding = 10;

protected:
    void Start() override;
};

}  // namespace Game
