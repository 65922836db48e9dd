// A behaviour that runs one change in its Update, in the frame after it was given: cache tests
// change the world in the middle of a frame with it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"

namespace Engine::Testing {

class ChangeInUpdate : public Behaviour {
public:
    std::function<void()> action;
    void Update() override {
        if (action) std::exchange(action, nullptr)();
    }
    std::string TypeName() const override { return "ChangeInUpdate"; }
};

}  // namespace Engine::Testing
