/*
 * Edits, searches and measures transforms through stateless static helpers. The single-axis
 * setters all go through SetAxis, and both name searches share FindDepthFirst, differing only in
 * how names are compared. ScreenPosRate builds on ScreenPos, and CounteractLocalScale on
 * CounteractLocalScaleRecursion.
 */
#include "framework/util/transform_extension_methods.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace BraeUtility {

using Engine::Transform;
using Engine::Vector3;

namespace {

// Reads the whole vector through get, replaces one component and writes it back through set, so
// the caller must pass a getter and setter of the same property. Axis 0 is x, 1 is y and any other
// value is z: axis 1 with v = 5 turns (1, 2, 3) into (1, 5, 3).
template <class Get, class Set>
void SetAxis(Transform& t, int axis, float v, Get get, Set set) {
    Vector3 value = (t.*get)();
    (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
    (t.*set)(value);
}

// Only objects active in the hierarchy take part: an inactive transform hides itself and its
// whole subtree, whatever the children's own flags say.
Transform* FindDepthFirst(Transform& t, std::string_view name, bool fuzzy) {
    if (!t.sceneObject().activeInHierarchy()) return nullptr;
    const std::string& own = t.sceneObject().name();
    // The transform itself is tested before its children, so a parent wins over a descendant of
    // the same name. In fuzzy mode an empty name matches the first active object reached, because
    // find then returns 0.
    if (fuzzy ? own.find(name) != std::string::npos : own == name) return &t;
    for (int i = 0; i < t.childCount(); ++i) {
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child comes before a direct match on the second.
        if (Transform* found = FindDepthFirst(t.GetChild(i), name, fuzzy)) return found;
    }
    return nullptr;
}

}  // namespace

void TransformExtensionMethods::SetPositionX(Transform& t, float v) {
    SetAxis(t, 0, v, &Transform::position, &Transform::SetPosition);
}
void TransformExtensionMethods::SetPositionY(Transform& t, float v) {
    SetAxis(t, 1, v, &Transform::position, &Transform::SetPosition);
}
void TransformExtensionMethods::SetPositionZ(Transform& t, float v) {
    SetAxis(t, 2, v, &Transform::position, &Transform::SetPosition);
}
void TransformExtensionMethods::SetLocalPositionX(Transform& t, float v) {
    SetAxis(t, 0, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void TransformExtensionMethods::SetLocalPositionY(Transform& t, float v) {
    SetAxis(t, 1, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void TransformExtensionMethods::SetLocalPositionZ(Transform& t, float v) {
    SetAxis(t, 2, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void TransformExtensionMethods::SetEulerAngleX(Transform& t, float v) {
    SetAxis(t, 0, v, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void TransformExtensionMethods::SetEulerAngleY(Transform& t, float v) {
    SetAxis(t, 1, v, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void TransformExtensionMethods::SetEulerAngleZ(Transform& t, float v) {
    SetAxis(t, 2, v, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void TransformExtensionMethods::SetLocalEulerAngleX(Transform& t, float v) {
    SetAxis(t, 0, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void TransformExtensionMethods::SetLocalEulerAngleY(Transform& t, float v) {
    SetAxis(t, 1, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void TransformExtensionMethods::SetLocalEulerAngleZ(Transform& t, float v) {
    SetAxis(t, 2, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void TransformExtensionMethods::SetLocalScaleX(Transform& t, float v) {
    SetAxis(t, 0, v, &Transform::localScale, &Transform::SetLocalScale);
}
void TransformExtensionMethods::SetLocalScaleY(Transform& t, float v) {
    SetAxis(t, 1, v, &Transform::localScale, &Transform::SetLocalScale);
}
void TransformExtensionMethods::SetLocalScaleZ(Transform& t, float v) {
    SetAxis(t, 2, v, &Transform::localScale, &Transform::SetLocalScale);
}

void TransformExtensionMethods::SetUniformLocalScale(Transform& t, float uniformScale) {
    t.SetLocalScale(Vector3::One() * uniformScale);
}

void TransformExtensionMethods::ResetLocal(Transform& t) {
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalRotation(Engine::Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
}

Transform* TransformExtensionMethods::FindInAllChild(Transform& t, std::string_view name) {
    return FindDepthFirst(t, name, false);
}

Transform* TransformExtensionMethods::FindInAllChildFuzzy(Transform& t, std::string_view name) {
    return FindDepthFirst(t, name, true);
}

Transform& TransformExtensionMethods::FindOrCreate(Transform& t, std::string_view name) {
    // Looks at direct children only and ignores whether they are active, unlike the FindInAllChild
    // searches. An inactive child of that name is returned instead of gaining a twin.
    for (int i = 0; i < t.childCount(); ++i) {
        Transform& child = t.GetChild(i);
        if (child.sceneObject().name() == name) return child;
    }
    Engine::SceneObject* created = Engine::SceneObject::Create(std::string(name), t);
    ResetLocal(created->transform());
    return created->transform();
}

void TransformExtensionMethods::DestroyAllChildren(Transform& t) {
    // The children are collected before the first Destroy, so the index loop does not depend on
    // what destruction does to the child list.
    std::vector<Engine::SceneObject*> children;
    for (int i = 0; i < t.childCount(); ++i)
        children.push_back(&t.GetChild(i).sceneObject());
    for (Engine::SceneObject* child : children)
        Engine::Destroy(child);
}

Engine::Vector2 TransformExtensionMethods::ScreenPos(const Transform& t) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        Engine::Log::Error("ScreenPos: there is no main camera");
        // Callers cannot tell this zero from a point that really projects to (0, 0); only the log
        // shows the difference.
        return {};
    }
    const Vector3 p = camera->WorldToScreenPoint(t.position());
    return {p.x, p.y};
}

Engine::Vector2 TransformExtensionMethods::ScreenPosRate(const Transform& t) {
    const Engine::Vector2 p = ScreenPos(t);
    const int w = Engine::Screen::Width();
    const int h = Engine::Screen::Height();
    // Guards the divisions below against a screen without a size. At 1280 by 720, the point (320,
    // 180) gives (0.25, 0.25).
    if (w <= 0 || h <= 0) return {};
    return {p.x / static_cast<float>(w), p.y / static_cast<float>(h)};
}

Vector3 TransformExtensionMethods::CounteractLocalScaleRecursion(const Transform& t,
                                                                 Vector3 scale) {
    // Starts at the parent, so the local scale of t itself plays no part, and a transform without
    // a parent gets scale back unchanged.
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        const Vector3 s = p->localScale();
        // Every ancestor's scale must be non-zero on each axis, since it is a divisor. From (1, 1,
        // 1), a parent of (2, 2, 2) under a grandparent of (1, 4, 1) gives (0.5, 0.125, 0.5).
        scale = Vector3(scale.x / s.x, scale.y / s.y, scale.z / s.z);
    }
    return scale;
}

// The previous local scale of t is overwritten without being read, so repeated calls give the same
// result while the ancestors stay the same. A later change to an ancestor's scale needs another
// call.
Vector3 TransformExtensionMethods::CounteractLocalScale(Transform& t) {
    const Vector3 scale = CounteractLocalScaleRecursion(t, Vector3::One());
    t.SetLocalScale(scale);
    return scale;
}

}  // namespace BraeUtility
