/*
 * Keeps the list of enabled canvases and, on each rebuild, lays out, clips and refreshes the
 * graphics under each root canvas. Rebuild takes a snapshot of the roots, places each screen-space
 * root to cover the screen or its camera's view, then walks the transform tree depth first,
 * handing rect, matrix, alpha and clip down by value. The walk fills each canvas's graphics list
 * in draw order, so Collect and worldBounds show what the last walk found. Component lookups are
 * cached per object and renewed when a shared epoch moves, which enabling or disabling a canvas
 * does.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {

namespace {

// Raw pointers that own nothing, in the order the canvases were enabled. OnDisable and the
// destructor both take a canvas out, so a destroyed one leaves no pointer behind here.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

struct RebuildState {
    // Keyed by instance id. References to elements of an unordered_map survive a rehash, so the
    // Node& held by Walk stays valid while nested walks insert nodes for the children.
    std::unordered_map<InstanceId, UISystem::Node> nodes;
    std::uint64_t epoch = 1;
    // Counts rebuilds. Each visited node is stamped with it, which is how unused nodes are found
    // later.
    std::uint32_t frame = 0;
    int rebuilt = 0;
    int depth = 0;
};
RebuildState& State() {
    static RebuildState s;
    return s;
}

template <class T>
T* EnabledComponent(const SceneObject& o) {
    T* c = o.GetComponent<T>();
    if (!c) return nullptr;
    if (auto* asComponent = dynamic_cast<Component*>(c);
        asComponent && !asComponent->isActiveAndEnabled())
        return nullptr;
    return c;
}

// Writes only the values that differ, so a canvas already in place causes no transform writes in
// that frame. The flag picks world or local space for position and rotation; the scale is local
// either way.
void SetIfChanged(Transform& t, Vector3 pos, Quaternion rot, Vector3 scale, bool world) {
    if (world) {
        if (!(t.position() == pos)) t.SetPosition(pos);
        if (!(t.rotation() == rot)) t.SetRotation(rot);
    } else {
        if (!(t.localPosition() == pos)) t.SetLocalPosition(pos);
        if (!(t.localRotation() == rot)) t.SetLocalRotation(rot);
    }
    if (!(t.localScale() == scale)) t.SetLocalScale(scale);
}

bool HasScaler(const Canvas& canvas) {
    const auto* scaler = canvas.GetComponent<CanvasScaler>();
    return scaler && scaler->isActiveAndEnabled();
}

void PlaceRoot(Canvas& canvas) {
    // World-space canvases keep the placement they were given; the other modes have their rect
    // overwritten on each rebuild.
    RectTransform* rt = canvas.sceneObject().rectTransform();
    if (!rt || canvas.renderMode == RenderMode::WorldSpace) return;
    const Camera* cam = canvas.eventCamera();
    const Vector2 screen = cam ? Vector2(float(cam->pixelWidth()), float(cam->pixelHeight()))
                               : Vector2(float(Screen::Width()), float(Screen::Height()));
    // With a zero-sized screen there is nothing to fit, and the later division by screen.y would
    // fail, so the old placement stays.
    if (screen.x <= 0 || screen.y <= 0) return;
    const float s = canvas.scaleFactor();
    rt->anchorMin = rt->anchorMax = Vector2::Zero();
    rt->pivot = Vector2(0.5f, 0.5f);
    // The rect is measured in canvas units: a 1000 pixel high screen at scale factor 2 gives a
    // canvas 500 units high, and the transform's scale brings it back to full size.
    rt->sizeDelta = screen / s;
    // Without a camera one world unit is one pixel: the pivot is at the centre, so the canvas sits
    // at half the screen size with its lower left corner at the origin.
    if (!cam) {
        SetIfChanged(*rt, Vector3(screen.x * 0.5f, screen.y * 0.5f, 0), Quaternion::Identity(),
                     Vector3(s, s, s), true);
        return;
    }
    // The scaler's canvas sets the world's scale: an orthographic UI camera shows half the
    // canvas height, so one world unit is one canvas unit on every screen shape (effects and
    // flying coins placed at UI positions keep their sizes).
    if (Camera* ui = canvas.worldCamera.Get(); ui && ui->orthographic && HasScaler(canvas))
        ui->orthographicSize = rt->sizeDelta.y * 0.5f;
    const Rect px = cam->pixelRect();
    const float d = canvas.planeDistance;
    const Vector3 centre = cam->ScreenToWorldPoint(Vector3(px.center().x, px.center().y, d));
    const float viewHeight =
        cam->orthographic ? 2.0f * cam->orthographicSize
                          : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // World units per canvas unit. Orthographic size 5, screen height 1000 and s = 2 give 10 /
    // 1000 * 2 = 0.02; the canvas is 500 units high, and 500 * 0.02 = 10 fills the view. When the
    // size was set from the canvas above, the view height is 500 and the unit comes out as 1.
    const float unit = viewHeight / screen.y * s;
    SetIfChanged(*rt, centre, cam->transform().rotation(), Vector3(unit, unit, unit), true);
}

}  // namespace

// --- canvas
// -----------------------------------------------------------------------------------------

Canvas::Canvas() = default;
Canvas::~Canvas() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnEnable() {
    UISystem::MarkStructureChanged();
    auto& r = Registry();
    // The search keeps a canvas from being listed twice, which would rebuild it twice per frame.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    UISystem::MarkStructureChanged();
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // The list is only refilled by a walk, so a disabled canvas must drop it here or it would
    // still report content.
    graphics_.clear();
}

// This is the live list: enabling or disabling a canvas while iterating over it invalidates the
// iteration. Rebuild copies what it needs first.
const std::vector<Canvas*>& Canvas::allCanvases() {
    return Registry();
}

// Disabled canvases are passed over, so turning off a middle canvas attaches its nested ones to
// the next enabled canvas above, or makes them roots.
Canvas* Canvas::parentCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas())
        c = p;
    return c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* p = root->parentCanvas())
        root = p;
    // Only the root's scaler counts; one on a nested canvas has no effect on the factor.
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
    const Camera* cam = root->eventCamera();
    // The camera's pixel size is used only in camera mode. A world-space root is scaled from the
    // full screen even when it has an event camera.
    const Vector2 screen = cam && root->renderMode == RenderMode::ScreenSpaceCamera
                               ? Vector2(float(cam->pixelWidth()), float(cam->pixelHeight()))
                               : Vector2(float(Screen::Width()), float(Screen::Height()));
    return scaler->ComputeScaleFactor(screen);
}

const Camera* Canvas::eventCamera() const {
    const Canvas* root = this;
    while (const Canvas* p = root->parentCanvas())
        root = p;
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = root->worldCamera.Get();
    // A disabled camera counts as none, so a camera-mode canvas then behaves as an overlay and
    // PlaceRoot lays it out in screen pixels.
    if (cam && !cam->isActiveAndEnabled()) return nullptr;
    return cam;
}

bool Canvas::isOverlay() const {
    return eventCamera() == nullptr;
}

int Canvas::sortingLayerEffective() const {
    // Climbs until a canvas has its own sorting or is the root. The root test must come first,
    // because parentCanvas() is null there.
    if (overrideSorting || isRootCanvas()) return sortingLayerValue();
    return parentCanvas()->sortingLayerEffective();
}

int Canvas::sortingOrderEffective() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    return parentCanvas()->sortingOrderEffective();
}

// Compares overlay state, then layer, then order. Equal canvases give false both ways, as a sort
// predicate must, so their relative order depends on the sort being stable.
bool Canvas::DrawsBelow(const Canvas& a, const Canvas& b) {
    const bool ao = a.isOverlay(), bo = b.isOverlay();
    if (ao != bo) return bo;  // overlays draw last
    if (a.sortingLayerEffective() != b.sortingLayerEffective())
        return a.sortingLayerEffective() < b.sortingLayerEffective();
    if (a.sortingOrderEffective() != b.sortingOrderEffective())
        return a.sortingOrderEffective() < b.sortingOrderEffective();
    return false;
}

bool Canvas::HasContent() const {
    return !graphics_.empty();
}

bool Canvas::IsScreenOverlay() const {
    // A world canvas lies in world units even without a camera for its events.
    const Canvas* root = this;
    while (const Canvas* p = root->parentCanvas())
        root = p;
    return root->renderMode != RenderMode::WorldSpace && isOverlay();
}

Bounds Canvas::worldBounds() const {
    Bounds b;
    // The first mesh replaces the default bounds instead of growing them, so the result does not
    // stretch to include the origin.
    bool first = true;
    for (const Ref<Graphic>& ref : graphics_) {
        Graphic* g = ref.Get();
        if (!g || !g->mesh() || g->mesh()->vertexCount() == 0) continue;
        const Bounds gb = g->mesh()->bounds().Transformed(g->transform().localToWorldMatrix());
        if (first)
            b = gb;
        else
            b.Encapsulate(gb);
        first = false;
    }
    // With no geometry the result is a zero-sized box at the canvas's position.
    if (first) return Bounds(transform().position(), Vector3::Zero());
    return b;
}

void Canvas::Collect(DrawSink& sink) {
    // The order of this list is the draw order: Walk appends parents before children and earlier
    // siblings before later ones.
    for (const Ref<Graphic>& ref : graphics_) {
        Graphic* g = ref.Get();
        if (!g || !g->isActiveAndEnabled() || !g->mesh() || g->mesh()->vertexCount() == 0) continue;
        if (g->inheritedAlpha() <= 0.0f) continue;
        sink.Add(g->mesh(), 0, g->material(), g->transform().localToWorldMatrix(),
                 g->mainTexture());
    }
}

// --- scaler
// -----------------------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    // A factor of zero or less falls back to 1, since PlaceRoot divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
    // With a reference of 800x600 and a screen of 3200x600, rx is 4 and ry is 1. Expand takes 1,
    // so the canvas is 3200x600 and never smaller than the reference; Shrink takes 4, so it is
    // 800x150 and never larger.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blends in log space, so doubling one axis and halving the other cancel out at m =
            // 0.5. Ratios 4 and 1 give exp2(2 * 0.5 + 0) = 2, where a plain average would give
            // 2.5.
            return std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
        }
    }
    return 1.0f;
}

// --- rebuild
// ----------------------------------------------------------------------------------------

UISystem::Node& UISystem::NodeFor(SceneObject& o) {
    auto& st = State();
    Node& n = st.nodes[o.GetInstanceID()];
    // The component count catches components added or removed without a call to
    // MarkStructureChanged.
    if (n.epoch != st.epoch || n.componentCount != o.componentCount()) {
        // Looked up again only when the object's components (or any UI component) changed.
        n.epoch = st.epoch;
        n.componentCount = o.componentCount();
        n.rect = o.rectTransform();
        n.canvas = o.GetComponent<Canvas>();
        n.group = o.GetComponent<CanvasGroup>();
        n.graphic = o.GetComponent<Graphic>();
        n.layout = o.GetComponent<ILayoutController>();
        n.layoutComponent = dynamic_cast<Component*>(n.layout);
        n.mask = o.GetComponent<RectMask2D>();
    }
    n.seen = st.frame;
    return n;
}

void UISystem::MarkStructureChanged() {
    // Makes every cached node stale at once; each is looked up again when next visited, so the
    // call itself stays cheap.
    ++State().epoch;
}

// Alpha, clip and canvas are passed by value, so what a node changes reaches its own subtree and
// not its siblings.
void UISystem::Walk(Transform& t, const Matrix4x4& parentToWorld, const Rect* parentRect,
                    WalkContext& cx, Canvas* canvas, float alpha, Clip clip) {
    SceneObject& o = t.sceneObject();
    if (!o.activeInHierarchy()) return;
    auto& st = State();
    Node& n = NodeFor(o);
    if (Canvas* c = n.canvas.Get(); c && c->isActiveAndEnabled()) {
        // RebuildCanvas passes the root as its own canvas, hence the c != canvas test. Parents are
        // visited first, so copied values reach deeper nested canvases in the same pass.
        if (canvas && c != canvas && !c->overrideSorting) {
            // A nested canvas without its own sort draws at its parent's: the draw list reads
            // the renderer's layer and order before it collects.
            c->sortingLayerName = canvas->sortingLayerName;
            c->sortingOrder = canvas->sortingOrder;
        }
        canvas = c;
        // Emptied just before the subtree refills it, so graphics that were removed or disabled
        // drop out.
        canvas->graphics_.clear();
    }
    if (CanvasGroup* g = n.group.Get(); g && g->isActiveAndEnabled())
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    RectTransform* rt = n.rect;
    Rect rect;
    if (rt) {
        // The layout from the parent's rect, handed down the walk.
        if (parentRect) {
            // The anchors take a share of the parent's size and sizeDelta is added. In a parent of
            // 100 with its minimum at -50, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give size
            // 80, a rect from -40 to 40 and position -50 + 100 * 0.5 = 0.
            const Vector2 size =
                Vector2::Scale(parentRect->size(), rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
            rect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
            const Vector2 anchor =
                rt->anchorMin + Vector2::Scale(rt->anchorMax - rt->anchorMin, rt->pivot);
            const Vector2 p = parentRect->position() + Vector2::Scale(parentRect->size(), anchor) +
                              rt->anchoredPosition;
            const Vector3 old = rt->localPosition();
            // Only x and y come from the layout; z is kept.
            if (old.x != p.x || old.y != p.y) rt->SetLocalPosition({p.x, p.y, old.z});
        } else {
            rect = rt->rect();
        }
        // The first visit only records the size; the notice is sent for later changes.
        if (!n.hasSize) {
            n.hasSize = true;
            n.size = rect.size();
        } else if (!(n.size == rect.size())) {
            n.size = rect.size();
            rt->NotifyDimensionsChanged();
            // Read again because a handler of the notice may have changed the rect.
            rect = rt->rect();
        }
        // Runs before this node's matrix is built and before the children are walked, so what the
        // layout sets on them takes effect in this same pass.
        if (Component* c = n.layoutComponent.Get(); c && n.layout && c->isActiveAndEnabled())
            n.layout->SetLayout();
    }
    const Matrix4x4 toWorld =
        parentToWorld * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    if (RectMask2D* m = n.mask.Get(); rt && m && m->isActiveAndEnabled()) {
        // The mask's rect in the root's space, cut by the masks above.
        const Matrix4x4 toRoot = cx.worldToRoot * toWorld;
        const Vector3 a = toRoot.MultiplyPoint3x4(Vector3(rect.xMin(), rect.yMin(), 0)),
                      b = toRoot.MultiplyPoint3x4(Vector3(rect.xMax(), rect.yMax(), 0));
        Rect r = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                              std::max(a.y, b.y));
        if (clip.on) {
            const float x0 = std::max(r.xMin(), clip.rect.xMin()),
                        y0 = std::max(r.yMin(), clip.rect.yMin());
            // The upper edges are held at or above the lower ones, so masks that do not overlap
            // give an empty rect rather than a negative one: 0..100 cut by 150..200 becomes
            // 150..150.
            r = Rect::MinMax(x0, y0, std::max(std::min(r.xMax(), clip.rect.xMax()), x0),
                             std::max(std::min(r.yMax(), clip.rect.yMax()), y0));
        }
        clip.on = true;
        clip.rect = r;
    }
    if (Graphic* g = n.graphic.Get(); g && canvas && rt && g->isActiveAndEnabled()) {
        g->depth_ = st.depth++;
        canvas->graphics_.push_back(g);
        Rect local;
        if (clip.on) {
            // Clip rects travel in the root's space, where masks at different depths can be
            // intersected; here the result goes through world space into the graphic's own.
            const Matrix4x4 fromRoot = toWorld.Inverse() * cx.rootToWorld;
            const Vector3 a =
                fromRoot.MultiplyPoint3x4(Vector3(clip.rect.xMin(), clip.rect.yMin(), 0));
            const Vector3 b =
                fromRoot.MultiplyPoint3x4(Vector3(clip.rect.xMax(), clip.rect.yMax(), 0));
            local = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                 std::max(a.y, b.y));
        }
        // The matrix inverse leaves small rounding differences, and an exact comparison could
        // rebuild unchanged graphics every frame. The stored rect is replaced only on a change, so
        // slow drift still adds up and is noticed.
        const auto near = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
        const bool clipChanged =
            clip.on != g->clipped_ ||
            (clip.on &&
             !(near(local.x, g->clipRect_.x) && near(local.y, g->clipRect_.y) &&
               near(local.width, g->clipRect_.width) && near(local.height, g->clipRect_.height)));
        if (clipChanged) {
            g->clipped_ = clip.on;
            g->clipRect_ = local;
            g->SetVerticesDirty();
        }
        // Must follow the clip test, which may have just marked the vertices dirty.
        if (g->verticesDirty_ || g->materialDirty_ || g->inheritedAlpha_ != alpha || !g->mesh_) {
            g->Rebuild(alpha);
            ++st.rebuilt;
        }
        // Screen bounds of the rect (clipped), for a quick rejection in hit tests.
        Rect shown = rect;
        if (clip.on)
            shown = Rect::MinMax(
                std::max(rect.xMin(), local.xMin()), std::max(rect.yMin(), local.yMin()),
                std::min(rect.xMax(), local.xMax()), std::min(rect.yMax(), local.yMax()));
        const Vector3 corners[4] = {{shown.xMin(), shown.yMin(), 0},
                                    {shown.xMin(), shown.yMax(), 0},
                                    {shown.xMax(), shown.yMax(), 0},
                                    {shown.xMax(), shown.yMin(), 0}};
        Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
        bool ok = true;
        for (const Vector3& c : corners) {
            const Vector3 w = toWorld.MultiplyPoint3x4(c);
            Vector2 sp(w.x, w.y);
            if (cx.camera) {
                const Vector4 clipPos = cx.viewProjection * Vector4(w.x, w.y, w.z, 1.0f);
                // A corner on or behind the camera plane has no usable projection, so the whole
                // rect is marked as having no screen bounds.
                if (clipPos.w <= 1e-6f) {
                    ok = false;
                    break;
                }
                // Maps -1..1 after the divide to the camera's pixel rect: 0 lands in its middle.
                // Without a camera the world x and y are used as they are.
                sp =
                    Vector2(cx.pixels.x + (clipPos.x / clipPos.w * 0.5f + 0.5f) * cx.pixels.width,
                            cx.pixels.y + (clipPos.y / clipPos.w * 0.5f + 0.5f) * cx.pixels.height);
            }
            lo = Vector2::Min(lo, sp), hi = Vector2::Max(hi, sp);
        }
        g->hasScreenBounds_ = ok;
        g->screenBounds_ = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    }
    const Rect* childParent = rt ? &rect : nullptr;
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i), toWorld, childParent, cx, canvas, alpha, clip);
}

void UISystem::RebuildCanvas(Canvas& root) {
    PlaceRoot(root);
    Transform& rt = root.transform();
    Transform* parent = rt.parent();
    // The walk starts at the root, so the alpha of groups above it has to be fetched here.
    const float alpha = parent ? CanvasGroup::InheritedAlpha(parent->sceneObject()) : 1.0f;
    // Depth restarts for each root, so depths compare only between graphics under the same root.
    State().depth = 0;
    WalkContext cx;
    cx.rootToWorld = rt.localToWorldMatrix();
    cx.worldToRoot = cx.rootToWorld.Inverse();
    cx.camera = root.eventCamera();
    if (cx.camera) {
        cx.viewProjection = cx.camera->projectionMatrix() * cx.camera->worldToCameraMatrix();
        cx.pixels = cx.camera->pixelRect();
    }
    // The parent's matrix, not the root's, because Walk multiplies in the local transform of the
    // node it starts from.
    const Matrix4x4 parentToWorld = parent ? parent->localToWorldMatrix() : Matrix4x4::Identity();
    // A root canvas under a rect (a world canvas on a panel) lays out from that rect.
    RectTransform* rectParent = dynamic_cast<RectTransform*>(parent);
    const Rect parentRect = rectParent ? rectParent->rect() : Rect();
    Walk(rt, parentToWorld, rectParent ? &parentRect : nullptr, cx, &root, alpha, Clip{});
}

void UISystem::Rebuild() {
    auto& st = State();
    st.rebuilt = 0;
    ++st.frame;
    // A snapshot: dimension notices may enable or disable canvases.
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Tested again because rebuilding an earlier root may have disabled this one.
    for (Canvas* c : roots)
        if (c->alive() && c->isActiveAndEnabled()) RebuildCanvas(*c);
    // Forget objects that were not walked for a while (destroyed or long inactive).
    if (st.nodes.size() > 4096 && st.frame % 600 == 0) {
        for (auto it = st.nodes.begin(); it != st.nodes.end();)
            it = st.frame - it->second.seen > 600 ? st.nodes.erase(it) : std::next(it);
        // The nodes that stay look up their components again on their next visit.
        ++st.epoch;
    }
}

int UISystem::lastRebuiltGraphics() {
    return State().rebuilt;
}
void UISystem::ResetState() {
    // Drops the node cache and the counters. The canvas list is separate and stays, so enabled
    // canvases are walked again by the next Rebuild.
    State() = RebuildState{};
}

}  // namespace Engine::UI
