/*
 * Connects a shared list of `std::any` to a recycling grid. `Awake` prepares the cell template,
 * the scroll rect and the bind callback, and sets `mReady` last; the data and scroll methods touch
 * the grid only when that flag is set. From then on the grid asks for items by index, and `Bind`
 * passes the matching element to the cell. Since the list stays shared with the caller, the grid
 * learns of a changed size only through another `SetDatas`.
 */
#include "ui/widgets/simple_scroller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/layout_group.h"

void SimpleCellView::UpdateCell(SimpleViewHolder&, const std::any&) {}

// Anchors on the parent's opposite corners with a zero `sizeDelta` make the new rect exactly as
// large as its parent, and keep it so when the parent is resized.
Engine::RectTransform& SimpleScroller::MakeStretched(const char* name, Engine::Transform& parent) {
    Engine::SceneObject* o = Engine::SceneObject::Create(name, true);
    o->transform().SetParent(&parent, false);
    Engine::RectTransform& rt = *o->rectTransform();
    rt.anchorMin = Engine::Vector2(0, 0);
    rt.anchorMax = Engine::Vector2(1, 1);
    rt.sizeDelta = Engine::Vector2(0, 0);
    rt.anchoredPosition = Engine::Vector2(0, 0);
    return rt;
}

void SimpleScroller::Awake() {
    mGrid = GetComponent<Engine::UI::RecyclingGridList>();
    mScroll = GetComponent<Engine::UI::ScrollRect>();
    Engine::RectTransform* cell = mGrid ? mGrid->itemTemplate.Get() : nullptr;
    if (!cell || !mScroll) {
        Engine::Log::Error(
            "SimpleScroller needs a RecyclingGridList with a cell template and a ScrollRect", this);
        // `mReady` stays false here, so later calls leave the grid alone.
        return;
    }
    // The template only serves as a pattern for cells and must not show up as an item itself.
    cell->sceneObject().SetActive(false);
    auto* element = cell->sceneObject().GetComponent<Engine::UI::LayoutElement>();
    if (!element) element = cell->sceneObject().AddComponent<Engine::UI::LayoutElement>();
    // Overwrites whatever sizes the layout element already had. A template 200 wide at scale 0.5
    // gives cells 100 wide.
    if (__AUTO_ITEM_SIZE) {
        const Engine::Vector3 scale = cell->localScale();
        element->preferredWidthValue = cell->sizeDelta.x * scale.x;
        element->preferredHeightValue = cell->sizeDelta.y * scale.y;
    }
    // The grid sizes its cells from the layout element wherever it says something.
    if (element->preferredWidthValue > 0) mGrid->cellSize.x = element->preferredWidthValue;
    // A preferred size of zero or less keeps the grid's own cell size on that axis.
    if (element->preferredHeightValue > 0) mGrid->cellSize.y = element->preferredHeightValue;
    // The viewport has to come first, because a newly made content is parented to it.
    if (!mScroll->viewport) mScroll->viewport = &MakeStretched("ViewPort", transform());
    if (!mScroll->content) mScroll->content = &MakeStretched("Content", *mScroll->viewport);
    mGrid->onBindItem = [this](int index, Engine::RectTransform& view) { Bind(index, view); };
    mReady = true;
}

void SimpleScroller::SetDatas(std::shared_ptr<DataList> datas) {
    mData = std::move(datas);
    if (mReady) mGrid->ResetItems(mData ? static_cast<int>(mData->size()) : 0);
}

void SimpleScroller::ClearActive() {
    if (mData) mData->clear();
    if (mReady) mGrid->ResetItems(0);
}

void SimpleScroller::SmoothScrollTo(int index, float duration, float viewportOffset,
                                    float itemPivot) {
    if (mReady) mGrid->ScrollTo(index, duration, viewportOffset, itemPivot);
}

void SimpleScroller::Bind(int index, Engine::RectTransform& view) {
    const std::size_t size = mData ? mData->size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        // The caller changed the list without SetDatas: the cell keeps what it shows.
        Engine::Log::Error("SimpleScroller: item " + std::to_string(index) +
                               " is past the end of the data (" + std::to_string(size) + " items)",
                           this);
        return;
    }
    // The holder lives only for this call, so a cell must copy what it wants to keep from it.
    SimpleViewHolder holder{index, &view};
    // `ISimpleCellView` is not itself a component type, so each component is tested with a cast
    // across to the interface. The first match gets the data and ends the search; a cell without
    // one is left as it is, with no message.
    for (Engine::Component* c : view.sceneObject().GetComponents<Engine::Component>()) {
        if (auto* cellView = dynamic_cast<ISimpleCellView*>(c)) {
            cellView->UpdateCell(holder, (*mData)[static_cast<std::size_t>(index)]);
            return;
        }
    }
}

ENGINE_REFLECT(SimpleScroller) {
    Engine::Class<SimpleCellView, Engine::Behaviour>("SimpleCellView");
    Engine::Class<SimpleScroller, Engine::Behaviour>("SimpleScroller")
        .Field("__AUTO_ITEM_SIZE", &SimpleScroller::__AUTO_ITEM_SIZE);
}
