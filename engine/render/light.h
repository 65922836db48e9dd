// The one directional light: its colour and intensity, shining along its transform's forward
// axis. The first enabled light (in the order lights were enabled) lights every lit material;
// `RenderSettings` holds the ambient colour added to it. No shadows.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace Engine {

class Light : public Component {
public:
    ~Light() override;
    Color color = Color::White();
    float intensity = 1.0f;

    /// The first enabled light, or null.
    static Light* main();
    std::string TypeName() const override { return "Light"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace RenderSettings {
Color ambientLight();
void SetAmbientLight(Color c);
}  // namespace RenderSettings

}  // namespace Engine
