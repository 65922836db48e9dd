#include "framework/util/camera_layer_cull.h"

#include <array>

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "engine/render/camera.h"

namespace BraeUtility {

void CameraLayerCull::Start() {
    Singleton::Start();
    std::array<float, 32> distances{};
    for (const LayerCullData& item : LayerCull) {
        if (item.Layer < 0 || item.Layer > 31) {
            Engine::Log::Error("CameraLayerCull: layer " + std::to_string(item.Layer) +
                                   " is outside 0..31 and is ignored",
                               this);
            continue;
        }
        distances[static_cast<std::size_t>(item.Layer)] = Bias * static_cast<float>(item.Distance);
    }
    auto* camera = GetComponent<Engine::Camera>();
    if (camera == nullptr) {
        Engine::Log::Error("CameraLayerCull: no camera on this object", this);
        return;
    }
    camera->layerCullDistances = distances;
}

ENGINE_REFLECT(CameraLayerCull) {
    Engine::Class<LayerCullData>("BraeUtility.LayerCullData")
        .Field("Layer", &LayerCullData::Layer)
        .Field("Distance", &LayerCullData::Distance);
    Engine::Class<CameraLayerCull, Engine::Behaviour>("BraeUtility.CameraLayerCull")
        .Field("LayerCull", &CameraLayerCull::LayerCull);
}

}  // namespace BraeUtility
