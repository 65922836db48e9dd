// Per-layer cull distances for the camera on the same object, set at its
// first frame: every layer at 0 (the camera's far plane), then each item's
// layer at Bias * Distance, in order (a later item for a layer wins).
#pragma once

#include <vector>

#include "framework/pool/singleton.h"

namespace BraeUtility {

struct LayerCullData {
    int Layer = 0;
    int Distance = 0;
};

class CameraLayerCull : public Singleton<CameraLayerCull> {
public:
    std::vector<LayerCullData> LayerCull;
    /// Scales every distance (a quality setting).
    static inline float Bias = 1.0f;

protected:
    void Start() override;
};

}  // namespace BraeUtility
