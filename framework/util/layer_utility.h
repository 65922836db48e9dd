// Layer masks and indices of the engine's 32 object layers.
#pragma once

#include <cstdint>

namespace Engine {
class SceneObject;
}

namespace BraeUtility {

struct LayerUtility {
    /// Index of the mask (a signed 32-bit mask, as layer masks travel)'s single highest bit: tests
    /// i = 0..31 for mask >> i being exactly 1. A zero mask, or one with bit 31 set, logs
    /// "获取layermask的序号时出错" and gives -1.
    static int GetLayerIndex(std::int32_t layer);
    /// The mask with bit (index & 31) set.
    static std::int32_t GetLayerMaskFromIndex(int index) {
        return static_cast<std::int32_t>(1u << (static_cast<unsigned>(index) & 31u));
    }
    /// The object's layer = GetLayerIndex(layer); a mask without an index
    /// (logged by GetLayerIndex) leaves the layer as it is.
    static void SetLayer(Engine::SceneObject& g, std::int32_t layer);
    /// The same for the object and, depth first, every descendant.
    static void SetLayerRecursion(Engine::SceneObject& g, std::int32_t layer);
    /// The layer index given directly, for the object and every descendant.
    static void SetLayerRecursionByIndex(Engine::SceneObject& g, int layer);
};

}  // namespace BraeUtility
