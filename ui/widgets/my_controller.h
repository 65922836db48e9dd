// The scroller's demonstration: `MyController` fills the `SimpleScroller` on its object with
// `count` random colours on its first frame; each `MyCell` shows " Item N" on a background of
// its colour.
#pragma once

#include <cstdint>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/widgets/simple_scroller.h"

class MyController : public Engine::Behaviour {
public:
    std::int32_t count = 151;
    std::string TypeName() const override { return "MyController"; }

protected:
    void Start() override;
};

class MyCell : public Engine::Behaviour, public ISimpleCellView {
public:
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Image> backgroundImage;

    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override;
    std::string TypeName() const override { return "MyCell"; }
};
