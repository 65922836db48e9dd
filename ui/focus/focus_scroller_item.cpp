/*
 * Each bind stores the cell's index, and gaining focus turns it into a scroll request on the
 * scroller's grid.
 */
#include "ui/focus/focus_scroller_item.h"

#include "engine/reflect/reflect.h"

void FocusScrollerItem::Start() {
    FocusItem::Start();
    // A scroller set in the scene data is kept; the search upward only fills an empty reference.
    if (!scroller) scroller = GetComponentInParent<SimpleScroller>();
}

void FocusScrollerItem::UpdateCell(SimpleViewHolder& holder, const std::any&) {
    index = holder.ItemIndex;
}

void FocusScrollerItem::Request() {
    SimpleScroller* s = scroller.Get();
    Engine::UI::RecyclingGridList* grid = s ? s->grid() : nullptr;
    if (grid) grid->ScrollTo(index, 0.15f, 0.5f, 0.0f);
}

void FocusScrollerItem::OnFocused() {
    Request();
    if (sceneObject().activeInHierarchy()) StartRoutine(Again());
}

Engine::Routine FocusScrollerItem::Again() {
    co_await Engine::NextFrame();
    // Reads `index` afresh, so a cell rebound during the wait asks for its new index.
    Request();
}

ENGINE_REFLECT(FocusScrollerItem) {
    Engine::Class<FocusScrollerItem, ZPlugin::Focus::FocusItem>("FocusScrollerItem")
        .Field("index", &FocusScrollerItem::index)
        .Field("scroller", &FocusScrollerItem::scroller);
}
