// A recycling list over a data list: the grid list and scroll rect on the same object do the
// scrolling, recycling and layout; this script sets them up from scene data and hands each bound
// cell its data element through the first `ISimpleCellView` on the cell's root.
//
// Set-up at creation: the grid list's `itemTemplate` is the cell template (deactivated); its
// layout element (added when missing) gives the cell size, taken from the template's size times
// its scale when `__AUTO_ITEM_SIZE`; a missing viewport ("ViewPort") and content ("Content") are
// made and stretched over their parents. Without a cell template the scroller logs an error and
// shows no cells.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/recycling_grid_list.h"
#include "engine/ui/scroll_rect.h"

/// One bound cell: its item index and the root object of its views.
struct SimpleViewHolder {
    int ItemIndex = -1;
    Engine::Ref<Engine::RectTransform> root;
};

/// What a cell implements to show one data element.
class ISimpleCellView {
public:
    virtual ~ISimpleCellView() = default;
    virtual void UpdateCell(SimpleViewHolder& holder, const std::any& data) = 0;
};

/// A base for cells; its `UpdateCell` does nothing.
class SimpleCellView : public Engine::Behaviour, public ISimpleCellView {
public:
    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override;
    std::string TypeName() const override { return "SimpleCellView"; }
};

class SimpleScroller : public Engine::Behaviour {
public:
    using DataList = std::vector<std::any>;

    bool __AUTO_ITEM_SIZE = true;

    /// The caller's list (shared, not copied); null until the first SetDatas.
    const std::shared_ptr<DataList>& Data() const { return mData; }
    /// Shows the list: keeps it and resets the grid to its size.
    void SetDatas(std::shared_ptr<DataList> datas);
    /// Empties the kept list itself and shows no cells.
    void ClearActive();
    /// Glides to an item (the grid list's smooth scroll).
    void SmoothScrollTo(int index, float duration, float viewportOffset = 0.0f,
                        float itemPivot = 0.0f);

    Engine::UI::RecyclingGridList* grid() const { return mGrid.Get(); }
    Engine::UI::ScrollRect* scrollRect() const { return mScroll.Get(); }

    std::string TypeName() const override { return "SimpleScroller"; }

protected:
    void Awake() override;

private:
    void Bind(int index, Engine::RectTransform& view);
    Engine::RectTransform& MakeStretched(const char* name, Engine::Transform& parent);

    std::shared_ptr<DataList> mData;
    Engine::Ref<Engine::UI::RecyclingGridList> mGrid;
    Engine::Ref<Engine::UI::ScrollRect> mScroll;
    bool mReady = false;
};
