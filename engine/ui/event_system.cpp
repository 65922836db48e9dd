/*
 * Turns one pointer's position and press state into enter, exit, down, up, click and drag calls on
 * scene objects. Each step hit-tests the canvases, takes the top hit, updates the hover chain,
 * then handles press, drag and release in that order, so a press and release arriving together
 * still give down before up. The gesture lives in data_, which handlers receive by reference and
 * may change, while held_ ties a release to its press. Enabled systems share one list whose last
 * entry is current.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

namespace {

// Holds the enabled systems in order of enabling. A local static is built on first use, so other
// globals may reach it during start-up.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

GraphicRaycaster* RaycasterFor(Canvas& c) {
    for (Canvas* k = &c; k; k = k->parentCanvas()) {
        if (auto* r = k->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled()) return r;
    }
    return nullptr;
}

bool IsAncestorOrSelf(const SceneObject* a, const SceneObject* of) {
    for (const Transform* t = &of->transform(); t; t = t->parent())
        if (&t->sceneObject() == a) return true;
    return false;
}

}  // namespace

// Leaves no dangling pointer in the list even if no disable step came first; removing an absent
// entry changes nothing.
EventSystem::~EventSystem() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

EventSystem* EventSystem::current() {
    auto& s = Systems();
    return s.empty() ? nullptr : s.back();
}

void EventSystem::OnEnable() {
    auto& s = Systems();
    // Removing first keeps a system in the list once and moves it to the end: with A then B
    // enabled, enabling A again makes A current.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

// A nested call from a handler is dropped, not queued. selected_ changes before either handler
// runs, so both already see the new selection; an old object destroyed meanwhile reads null and
// gets no deselect.
void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selecting_) return;  // a select handler selecting again would recurse
    if (object == selected_.Get()) return;
    selecting_ = true;
    SceneObject* old = selected_.Get();
    selected_ = object;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, &IDeselectHandler::OnDeselect);
    if (object) ExecuteEvents::Execute<ISelectHandler>(object, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const {
    out.clear();
    struct Hit {
        RaycastResult r;
        bool overlay;
        int layer, order;
        std::size_t root;
    };
    std::vector<Hit> hits;
    const auto& canvases = Canvas::allCanvases();
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !RaycasterFor(*c)) continue;
        Canvas* root = c->rootCanvas();
        const std::size_t rootIndex =
            std::size_t(std::find(canvases.begin(), canvases.end(), root) - canvases.begin());
        const Camera* cam = c->eventCamera();
        for (const Ref<Graphic>& ref : c->graphics()) {
            Graphic* g = ref.Get();
            if (!g || g->depth() < 0 || !g->Raycast(e.position, cam)) continue;
            RaycastResult r;
            r.graphic = g;
            r.gameObject = &g->sceneObject();
            r.canvas = c;
            r.depth = g->depth();
            r.screenPosition = e.position;
            hits.push_back({r, c->isOverlay(), c->sortingLayerEffective(),
                            c->sortingOrderEffective(), rootIndex});
        }
    }
    // Among equal sorts the root canvas enabled later wins, and depth decides only between
    // graphics under the same root. Hits equal in every key keep the order they were collected in.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        if (a.root != b.root) return a.root > b.root;
        return a.r.depth > b.r.depth;
    });
    for (auto& h : hits)
        out.push_back(h.r);
}

// Does its own hit test at the current input position instead of reading data_. It overwrites
// hits_, but ProcessPointer copies the top hit out before it calls handlers, so a handler may call
// this.
bool EventSystem::IsPointerOverGameObject() const {
    PointerEventData e;
    e.position = Input::pointerPosition();
    RaycastAll(e, hits_);
    return !hits_.empty();
}

void EventSystem::HandleEnter(SceneObject* newEnter) {
    SceneObject* old = data_.pointerEnter.Get();
    // old is null before the first enter and also when the object under the pointer has been
    // destroyed. In the second case the surviving hovered objects get their exit here, and the new
    // chain is then entered from its root.
    if (!newEnter || !old) {
        // Leave everything hovered.
        auto hovered = data_.hovered;
        // hovered lists outer objects first, so going backwards exits children before parents. The
        // loop walks a copy because handlers receive data_ and can change the list.
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it) {
            if (SceneObject* h = it->Get())
                ExecuteEvents::Execute<IPointerExitHandler>(h, &IPointerExitHandler::OnPointerExit,
                                                            data_);
        }
        data_.hovered.clear();
        if (!newEnter) {
            data_.pointerEnter = nullptr;
            return;
        }
    }
    if (old == newEnter && old) return;
    // The first common ancestor of the old and new objects.
    SceneObject* common = nullptr;
    // From Panel/A/Label to Panel/B the common ancestor is Panel: Label and A exit, then B enters.
    // Moving to a descendant of old exits nothing, and moving to an ancestor enters nothing.
    if (old) {
        for (Transform* t = &old->transform(); t; t = t->parent()) {
            if (IsAncestorOrSelf(&t->sceneObject(), newEnter)) {
                common = &t->sceneObject();
                break;
            }
        }
        for (Transform* t = &old->transform(); t && &t->sceneObject() != common; t = t->parent()) {
            SceneObject* o = &t->sceneObject();
            ExecuteEvents::Execute<IPointerExitHandler>(o, &IPointerExitHandler::OnPointerExit,
                                                        data_);
            auto& h = data_.hovered;
            h.erase(std::remove_if(h.begin(), h.end(),
                                   [&](const Ref<SceneObject>& r) { return r.Get() == o; }),
                    h.end());
        }
    }
    data_.pointerEnter = newEnter;
    // Outer objects first, so a parent hears of the pointer before its child.
    std::vector<SceneObject*> entered;
    for (Transform* t = &newEnter->transform(); t && &t->sceneObject() != common; t = t->parent())
        entered.push_back(&t->sceneObject());
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        ExecuteEvents::Execute<IPointerEnterHandler>(*it, &IPointerEnterHandler::OnPointerEnter,
                                                     data_);
        data_.hovered.push_back(*it);
    }
}

// Up comes before click, and click before end drag; the gesture is cleared last so that handlers
// can still read it. Released over nothing, clickHandler is null and no click is sent. A pressed
// object that handles down but not click cannot match clickHandler, so it gets no click either.
void EventSystem::ReleasePointer(SceneObject* over) {
    SceneObject* press = data_.pointerPress.Get();
    if (press)
        ExecuteEvents::Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, data_);
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && data_.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, &IPointerClickHandler::OnPointerClick,
                                                     data_);
    if (SceneObject* drag = data_.pointerDrag.Get(); drag && data_.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, data_);
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.dragging = false;
    data_.pointerDrag = nullptr;
}

void EventSystem::Process() {
    ProcessPointer(Input::pointerPosition(), Input::GetPointerDown(), Input::GetPointerUp());
}

void EventSystem::ProcessPointer(Vector2 position, bool pressed, bool released) {
    data_.position = position;
    // The first call has no earlier position, so it reports no movement rather than a jump from
    // the origin.
    data_.delta = hasLast_ ? position - lastPosition_ : Vector2::Zero();
    lastPosition_ = position;
    hasLast_ = true;
    RaycastAll(data_, hits_);
    data_.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    SceneObject* over = data_.pointerCurrentRaycast.gameObject.Get();
    const Camera* overCamera = nullptr;
    if (Canvas* c = data_.pointerCurrentRaycast.canvas.Get()) overCamera = c->eventCamera();

    if (!touchMode) {
        data_.enterEventCamera = overCamera;
        HandleEnter(over);
    }
    if (pressed) {
        held_ = true;
        data_.eligibleForClick = true;
        data_.delta = Vector2::Zero();
        data_.dragging = false;
        data_.useDragThreshold = true;
        data_.used = false;
        data_.pressPosition = position;
        data_.pointerPressRaycast = data_.pointerCurrentRaycast;
        data_.pressEventCamera = overCamera;
        // A press elsewhere than the selection clears it; selectables select themselves on down.
        SceneObject* sel = selected_.Get();
        if (sel && (!over || !IsAncestorOrSelf(sel, over))) SetSelectedGameObject(nullptr);
        if (touchMode) HandleEnter(over);
        SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, &IPointerDownHandler::OnPointerDown, data_);
        // Without a down handler the click handler becomes the pressed object; otherwise the
        // release would find no press to match and send no click.
        if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        data_.clickCount = 1;
        data_.pointerPress = press;
        data_.rawPointerPress = over;
        data_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (SceneObject* d = data_.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                d, &IInitializePotentialDragHandler::OnInitializePotentialDrag, data_);
    }
    if (touchMode && held_) {
        data_.enterEventCamera = overCamera;
        HandleEnter(over);
    }
    // Drags: begin past the threshold, then one drag per move.
    if (held_ && !(pressed && released)) {
        if (SceneObject* d = data_.pointerDrag.Get()) {
            const float threshold = float(pixelDragThreshold);
            // Measures the straight distance from the press, compared as squares to spare the
            // root: with a threshold of 10, an offset of (6, 8) gives 100 and begins the drag. If
            // a handler clears useDragThreshold in the initialise step, the begin can follow in
            // the same call as the press.
            if (!data_.dragging &&
                (!data_.useDragThreshold ||
                 (position - data_.pressPosition).SqrMagnitude() >= threshold * threshold)) {
                ExecuteEvents::Execute<IBeginDragHandler>(d, &IBeginDragHandler::OnBeginDrag,
                                                          data_);
                data_.dragging = true;
                // The drag takes the press over: no click for it.
                if (SceneObject* p = data_.pointerPress.Get(); p && p != d) {
                    ExecuteEvents::Execute<IPointerUpHandler>(p, &IPointerUpHandler::OnPointerUp,
                                                              data_);
                    data_.pointerPress = nullptr;
                }
                // When the dragged object is also the pressed one it stays in pointerPress and
                // still gets its up at release; only the click is lost.
                data_.eligibleForClick = false;
            }
            if (data_.dragging && !(data_.delta == Vector2::Zero()))
                ExecuteEvents::Execute<IDragHandler>(d, &IDragHandler::OnDrag, data_);
        }
    }
    if (released && held_) {
        held_ = false;
        ReleasePointer(over);
        if (touchMode) HandleEnter(nullptr);
    }
}

}  // namespace Engine::UI
