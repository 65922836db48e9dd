/*
 * Stores placement as local values and derives world values by walking up the parents, keeping a
 * matrix per transform until something above it changes. The world setters convert into the
 * parent's frame and go through the local setters, which end in MarkChanged to invalidate the
 * whole subtree. SetParent moves an object between child lists, scene root lists and the dormant
 * list, then lets World refresh activity before the components hear of the move. The rect part at
 * the end does plain arithmetic on anchors, pivot and size.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Engine {

Transform::Transform() = default;

// A child's matrix is built from its parent's, so the whole subtree must be invalidated, not just
// this node. Epoch 0 works as "no matrix kept" because the shared epoch starts at 1 and counts up.
void Transform::MarkChanged() {
    hasChanged = true;
    worldEpoch_ = 0;
    changeStamp_ = ++s_stampClock;
    for (Transform* c : children_)
        c->MarkChanged();
}

// The kept matrix is dropped in both directions. When caching is turned back on, a matrix stored
// before it was turned off could otherwise pass as current, as moves of the old parent did not
// reach this subtree.
void Transform::SetWorldCached(bool cached) {
    worldCached_ = cached;
    worldEpoch_ = 0;
    for (Transform* c : children_)
        c->SetWorldCached(cached);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Rotate multiplies onto the stored value again and again; normalizing on each store stops
    // rounding errors from building up into a non-unit rotation.
    localRotation_ = q.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

Matrix4x4 Transform::ComputeLocalToWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The local matrix is on the right, so a point goes through this transform first and its
    // ancestors after. Asking the parent for its matrix also fills the parent's cache on the way.
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!worldCached_) return ComputeLocalToWorld();
    // MarkChanged sets this transform's epoch to 0, while ForgetWorldMatrices raises the shared
    // one and so outdates all kept matrices at once without visiting them.
    if (worldEpoch_ != s_worldEpoch) {
        world_ = ComputeLocalToWorld();
        worldEpoch_ = s_worldEpoch;
    }
    return world_;
}

Vector3 Transform::position() const {
    // The transform's own rotation and scale do not affect its origin, so the parent's matrix is
    // enough and this one's need not be built.
    return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_)
                              : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ != nullptr ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // Solves parentWorld * local = q for the local rotation.
    SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::Translate(Vector3 t, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(t) : t));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion r = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left of the world rotation and converts the result back to local.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // The limit is on the squared length, so a target closer than 1e-6 units gives no usable
    // direction and the current rotation stays.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

// --- hierarchy ----------------------------------------------------------------------------------

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = *owner_;
    // Walks from the new parent up to its root. Finding this transform there means the move would
    // close a loop, which would make the upward walks endless. It runs before anything is
    // modified, so the throw leaves the hierarchy as it was; a null parent skips the loop.
    for (Transform* t = parent; t != nullptr; t = t->parent_) {
        if (t == this) {
            throw std::invalid_argument("\"" + self.name() +
                                        "\" cannot become a child of itself or its descendant.");
        }
    }
    if (self.destroyed_ || (parent != nullptr && parent->owner_->destroyed_)) {
        Log::Warning("SetParent ignored: \"" + self.name() + "\" or its new parent is destroyed.",
                     &self);
        return;
    }
    if (parent == parent_) return;  // same parent (or a root staying a root): nothing moves
    World& w = World::Get();
    Scene* oldScene = self.scene();
    // A child leaving an unloading scene for the root lands in the active scene instead.
    if (oldScene != nullptr && !oldScene->isLoaded()) oldScene = &w.ActiveScene();

    // Read while `parent_` is still the old parent; after the relink these calls would already
    // answer for the new place.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    // Leave the old place.
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        // The erase needs the entry to be present. Destroyed objects, which have left their
        // parent's list but keep the link, were turned away above.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (self.scene_ != nullptr) {
        auto& roots = self.scene_->roots_;
        roots.erase(std::find(roots.begin(), roots.end(), &self));
    } else {
        w.RemoveDormantRoot(self);
    }

    // Take the new one, as the last child (or root).
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
        // Only roots carry a scene pointer and sit in its root list, so an object that becomes a
        // child gives its own up.
        self.scene_ = nullptr;
    } else if (oldScene != nullptr) {
        self.scene_ = oldScene;
        oldScene->roots_.push_back(&self);
    } else {
        self.scene_ = nullptr;
        w.AddDormantRoot(self);
    }

    // A rescued child of a destroyed object keeps world matrices again under a live parent.
    SetWorldCached(parent == nullptr || parent->worldCached_);
    if (worldPositionStays) {
        SetRotation(worldRot);
        SetPosition(worldPos);
        Vector3 ps = parent != nullptr ? parent->lossyScale() : Vector3::One();
        // A zero parent scale cannot be undone, so the world value is stored as it is. Otherwise a
        // world scale of 6 under a parent scale of 2 becomes a local 3.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Without `worldPositionStays` none of the setters above ran, yet the new parent changes the
    // world placement all the same.
    MarkChanged();

    w.HierarchyChanged(self);
    // Tell the subtree (colliders join the nearest body, layouts rebuild).
    std::vector<Component*> notify;
    self.VisitDepthFirst(true, [&](const SceneObject& o) {
        for (const auto& c : o.components_)
            notify.push_back(c.get());
        return true;
    });
    // While this scope is open DestroyImmediate is put off, so the pointers gathered in `notify`
    // stay valid; the alive check skips components that an earlier callback destroyed.
    DispatchScope scope;
    for (Component* c : notify) {
        if (c->alive()) Guarded([&] { c->OnTransformParentChanged(); }, c);
    }
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("Child index " + std::to_string(index) + " is out of range (" +
                                std::to_string(childCount()) + " children).");
    }
    return *children_[static_cast<std::size_t>(index)];
}

// "Panel/Button" is cut at index 5: "Panel" is looked up among the children, then "Button" among
// that child's. The first child with a matching name is taken without backtracking, so a second
// "Panel" is not tried. An empty path gives null, and "Panel/" gives the panel itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

Transform* Transform::FindInChildren(std::string_view name, bool fuzzy) const {
    Transform* found = nullptr;
    owner_->VisitDepthFirst(false, [&](const SceneObject& o) {
        const std::string& n = o.name();
        // An empty `name` with `fuzzy` matches the first object visited, because an empty string
        // is found in every string.
        if (fuzzy ? n.find(name) != std::string::npos : n == name) found = o.transform_;
        return found == nullptr;
    });
    return found;
}

namespace {

// Null for an object without a scene, such as a dormant root; its sibling index then reads as 0
// and setting it moves nothing. The cast lets SetSiblingIndex reorder the scene's own list.
std::vector<SceneObject*>* RootList(SceneObject& o) {
    return o.scene() != nullptr
               ? const_cast<std::vector<SceneObject*>*>(&o.scene()->GetRootObjects())
               : nullptr;
}

}  // namespace

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (auto* roots = RootList(*owner_)) {
        auto it = std::find(roots->begin(), roots->end(), owner_);
        if (it != roots->end()) return static_cast<int>(it - roots->begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        // Erasing before clamping makes `index` the final position: in A B C D, moving A to 2
        // leaves B C D and then gives B C A D.
        list.erase(it);
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_ != nullptr) {
        move(parent_->children_, this);
    } else if (auto* roots = RootList(*owner_)) {
        move(*roots, owner_);
    }
    World::Get().StructureChanged();
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn an oversized index into the end of the list.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from `children_`, so the loop needs its own copy.
    auto kids = children_;
    for (Transform* c : kids)
        c->SetParent(nullptr, true);
}

// --- rect transform -----------------------------------------------------------------------------

Rect RectTransform::rect() const {
    Vector2 parentSize;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->rect().size();
    // The anchors take a share of the parent's size and `sizeDelta` is added to it. A parent of
    // 800 x 600, anchors from 0 to 1 and a delta of (-20, -40) give 780 x 560; with a centred
    // pivot the rect starts at (-390, -280).
    Vector2 size = Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

// Moves one corner and leaves offsetMax where it was. On one axis with position 10, delta 100 and
// pivot 0.5, the offsets are -40 and 60; setting the minimum to -20 gives delta 80 and position
// 20, so the maximum is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2::Scale(offset, Vector2::One() - pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// The mirror case: the position moves by the pivot's share of the change, which keeps offsetMin
// fixed. Like SetOffsetMin it only writes the fields; it neither calls MarkChanged nor notifies
// components.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
}

void RectTransform::NotifyDimensionsChanged() {
    DispatchScope scope;
    for (Component* c : sceneObject().GetAllComponents()) {
        if (c->alive()) Guarded([&] { c->OnRectTransformDimensionsChange(); }, c);
    }
}

}  // namespace Engine
