#include "framework/util/layer_utility.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace BraeUtility {

int LayerUtility::GetLayerIndex(std::int32_t layer) {
    for (int i = 0; i < 32; ++i) {
        if ((layer >> i) == 1) return i;
    }
    // Bit 31 as a signed mask is negative and never shifts down to exactly 1.
    Engine::Log::Error("获取layermask的序号时出错");
    return -1;
}

void LayerUtility::SetLayer(Engine::SceneObject& g, std::int32_t layer) {
    const int index = GetLayerIndex(layer);
    if (index >= 0) g.SetLayer(index);
}

void LayerUtility::SetLayerRecursion(Engine::SceneObject& g, std::int32_t layer) {
    const int index = GetLayerIndex(layer);
    if (index >= 0) g.SetLayerRecursively(index);
}

void LayerUtility::SetLayerRecursionByIndex(Engine::SceneObject& g, int layer) {
    g.SetLayerRecursively(layer);
}

}  // namespace BraeUtility
