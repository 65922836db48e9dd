/*
 * Drives an image's colour from a slider. `Start` finds the slider and, if needed, the image, then
 * subscribes `OnValueChanged`, which turns each value into a position along the colour list.
 */
#include "ui/widgets/slider_colors.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

void SliderColors::Start() {
    Behaviour::Start();
    Engine::UI::Slider* slider = GetComponent<Engine::UI::Slider>();
    if (!slider) {
        Engine::Log::Error("Slider null", this);
        return;
    }
    mSlider = slider;
    if (!target) {
        // The search begins at the children, so an image on the slider's own object is not picked.
        for (Engine::Transform* child : slider->transform().Children()) {
            if (auto* img = child->sceneObject().GetComponentInChildren<Engine::UI::Image>()) {
                target = img;
                break;
            }
        }
    }
    slider->onValueChanged.AddListener(this, &SliderColors::OnValueChanged);
    // The listener hears only of later changes, so the current value is applied once by hand.
    OnValueChanged(slider->value());
}

void SliderColors::OnValueChanged(float value) {
    Engine::UI::Image* img = target.Get();
    const int n = static_cast<int>(colors.size());
    if (!img || n == 0) return;
    // With three colours, 0.75 gives x = 1.5, halfway between `colors[1]` and `colors[2]`; 1 gives
    // x = 2, which has no right-hand neighbour and takes the last colour directly.
    const float x = static_cast<float>(n - 1) * value;
    const float fi = std::floor(x);
    const int i = static_cast<int>(fi);
    if (fi >= 0 && i + 1 < n) {
        img->SetColor(Engine::Color::Lerp(colors[i], colors[i + 1], x - fi));
    } else if (i == n - 1) {
        img->SetColor(colors[n - 1]);
    } else {
        img->SetColor(colors[0]);  // above 1, or below 0
    }
}

ENGINE_REFLECT(SliderColors) {
    Engine::Class<SliderColors, Engine::Behaviour>("SliderColors")
        .Field("target", &SliderColors::target)
        .Field("colors", &SliderColors::colors);
}
