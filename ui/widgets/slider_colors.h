// Tints an image by its slider's value along a list of colours: value 0 is the first colour,
// 1 the last, blended linearly between neighbours; a value outside [0, 1] gives the first colour.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

class SliderColors : public Engine::Behaviour {
public:
    /// None: the first image among the slider's children.
    Engine::Ref<Engine::UI::Image> target;
    std::vector<Engine::Color> colors{Engine::Color(1, 0, 0, 1),
                                      Engine::Color(1, 0.92156863f, 0.015686275f, 1),
                                      Engine::Color(0, 1, 0, 1)};

    void OnValueChanged(float value);

protected:
    void Start() override;

private:
    Engine::Ref<Engine::UI::Slider> mSlider;
};
