// The transform: an object's place in the hierarchy (parent and ordered children) and its local
// position, rotation and scale, with the world values and matrices derived from them.
//
// Left-handed, Y up, +Z forward; Euler angles in degrees, yaw outermost, then pitch, then roll,
// read back in [0, 360). World values are computed from the ancestors on demand; the world matrix
// is kept until this transform or an ancestor changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/math.h"

namespace Engine {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform();

    // --- local and world placement -----------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// The world scale as the product of the local scales up the hierarchy (exact without
    /// rotated, non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    /// Turns the object so that its forward is `f` (world up kept as up).
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const {
        return worldToLocalMatrix().MultiplyPoint3x4(p);
    }
    /// Rotation only.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    /// Rotation and scale.
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const {
        return worldToLocalMatrix().MultiplyVector(v);
    }

    /// Moves by `t`, in the object's own axes (Self, rotation only) or in world axes.
    void Translate(Vector3 t, Space space = Space::Self);
    /// Rotates by Euler angles, about the object's own axes (Self) or the world axes.
    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    /// Turns the forward towards a point.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) {
        LookAt(target.position(), worldUp);
    }

    /// Set whenever the placement of this transform or an ancestor changes; cleared by its user.
    bool hasChanged = true;
    /// A number that differs from any earlier one whenever the world placement may have changed
    /// (the local position, rotation or scale of this transform or an ancestor, or its parent).
    /// Cheap to read: users keep the value they last worked from and redo their work only when it
    /// moved on.
    std::uint64_t changeStamp() const { return worldCached_ ? changeStamp_ : ++s_stampClock; }

    // --- hierarchy ---------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    /// Moves the object under `parent` (null: to the root of its scene), as the last child. With
    /// `worldPositionStays` the world placement is kept, otherwise the local one. Parenting under
    /// itself or a descendant raises std::invalid_argument. A dormant tree placed under a live
    /// parent runs its create and enable steps.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();

    int childCount() const { return static_cast<int>(children_.size()); }
    /// A child by index; out of range raises std::out_of_range.
    Transform& GetChild(int index) const;
    /// A snapshot of the children, safe to iterate while they change.
    std::vector<Transform*> Children() const { return children_; }
    /// A descendant by a path of child names ("Panel/Button"), inactive ones included; or null.
    Transform* Find(std::string_view path) const;
    /// The first of this transform and its descendants, depth first (active ones only), whose
    /// object's name equals `name`, or contains it when `fuzzy`.
    Transform* FindInChildren(std::string_view name, bool fuzzy = false) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    /// Moves every child to the root.
    void DetachChildren();

    std::string TypeName() const override { return "Transform"; }

    /// Forgets every transform's kept world matrix (checks compare against a full rebuild).
    static void ForgetWorldMatrices() { ++s_worldEpoch; }

protected:
    /// Called after the local placement changed (rect transforms hook the layout here).
    void MarkChanged();

private:
    friend class SceneObject;
    friend class World;

    /// Whether this subtree may keep world matrices (not while it is destroyed but still linked
    /// to a parent that no longer lists it).
    void SetWorldCached(bool cached);
    Matrix4x4 ComputeLocalToWorld() const;

    mutable Matrix4x4 world_;
    mutable std::uint32_t worldEpoch_ = 0;  // world_ is valid while it equals s_worldEpoch
    bool worldCached_ = true;
    static inline std::uint32_t s_worldEpoch = 1;
    // Never 0, so that 0 can stand for "not seen yet".
    static inline std::uint64_t s_stampClock = 0;
    std::uint64_t changeStamp_ = ++s_stampClock;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

/// The transform of UI objects: anchors within the parent's rect, a pivot, an anchored position
/// and a size delta. The UI module adds the layout maths that turn these into placement.
class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{0.0f, 0.0f};

    /// Offset of the lower-left corner from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Offset of the upper-right corner from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// The rect in local space, relative to the pivot, from the parent rect's size (zero without
    /// a rect parent).
    Rect rect() const;
    /// Sends `OnRectTransformDimensionsChange` to every component of the object.
    void NotifyDimensionsChanged();

    std::string TypeName() const override { return "RectTransform"; }
};

}  // namespace Engine
