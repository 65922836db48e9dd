// A focus item on a cell of a recycling list: it learns the data index of the cell it sits on
// each time the list binds it, and when focused asks the list to glide so that the cell's top
// comes to the middle of the viewport (again one frame later, once the list has laid the cell
// out). Without a scroller above it, focusing does nothing more.
#pragma once

#include "ui/focus/focus_item.h"
#include "ui/widgets/simple_scroller.h"

class FocusScrollerItem : public ZPlugin::Focus::FocusItem, public ISimpleCellView {
public:
    std::int32_t index = 0;
    Engine::Ref<SimpleScroller> scroller;

    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override;
    void OnFocused() override;
    std::string TypeName() const override { return "FocusScrollerItem"; }

protected:
    void Start() override;

private:
    void Request();
    Engine::Routine Again();
};
