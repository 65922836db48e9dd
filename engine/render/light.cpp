#include "engine/render/light.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Light*>& Enabled() {
    // Never freed: lights torn down at exit may still leave the list.
    static auto* lights = new std::vector<Light*>();
    return *lights;
}
Color g_ambient{0.35f, 0.35f, 0.35f, 1.0f};
}  // namespace

Light::~Light() {
    OnDisable();
}

void Light::OnEnable() {
    auto& l = Enabled();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Light::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Light* Light::main() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

Color RenderSettings::ambientLight() {
    return g_ambient;
}
void RenderSettings::SetAmbientLight(Color c) {
    g_ambient = c;
}

}  // namespace Engine
