// Shorthands on transforms: set one component of a placement, reset, find
// descendants by name, and undo the scale of the ancestors.
#pragma once

#include <string_view>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

namespace BraeUtility {

struct TransformExtensionMethods {
    static void SetPositionX(Engine::Transform& t, float v);
    static void SetPositionY(Engine::Transform& t, float v);
    static void SetPositionZ(Engine::Transform& t, float v);
    static void SetLocalPositionX(Engine::Transform& t, float v);
    static void SetLocalPositionY(Engine::Transform& t, float v);
    static void SetLocalPositionZ(Engine::Transform& t, float v);
    static void SetEulerAngleX(Engine::Transform& t, float v);
    static void SetEulerAngleY(Engine::Transform& t, float v);
    static void SetEulerAngleZ(Engine::Transform& t, float v);
    static void SetLocalEulerAngleX(Engine::Transform& t, float v);
    static void SetLocalEulerAngleY(Engine::Transform& t, float v);
    static void SetLocalEulerAngleZ(Engine::Transform& t, float v);
    static void SetLocalScaleX(Engine::Transform& t, float v);
    static void SetLocalScaleY(Engine::Transform& t, float v);
    static void SetLocalScaleZ(Engine::Transform& t, float v);
    /// Local scale = (1, 1, 1) * uniformScale.
    static void SetUniformLocalScale(Engine::Transform& t, float uniformScale);
    /// Local position zero, rotation identity, scale one.
    static void ResetLocal(Engine::Transform& t);

    /// The first of `t` and its active descendants, depth first, whose
    /// object's name equals `name`; null when none.
    static Engine::Transform* FindInAllChild(Engine::Transform& t, std::string_view name);
    /// The same, matching names that contain `name`.
    static Engine::Transform* FindInAllChildFuzzy(Engine::Transform& t, std::string_view name);
    /// The direct child of that name, else a new object of that name under `t`, reset.
    static Engine::Transform& FindOrCreate(Engine::Transform& t, std::string_view name);
    /// Destroys every direct child's object (at the end of the frame).
    static void DestroyAllChildren(Engine::Transform& t);

    /// The world position projected by the main camera, in screen pixels
    /// (x, y); zero, with an error log, when there is no main camera.
    static Engine::Vector2 ScreenPos(const Engine::Transform& t);
    /// ScreenPos divided by the screen's width and height.
    static Engine::Vector2 ScreenPosRate(const Engine::Transform& t);

    /// `scale` divided per axis by the local scale of each ancestor, parent first.
    static Engine::Vector3 CounteractLocalScaleRecursion(const Engine::Transform& t,
                                                         Engine::Vector3 scale);
    /// Sets the local scale so the world scale is one; returns it.
    static Engine::Vector3 CounteractLocalScale(Engine::Transform& t);
};

}  // namespace BraeUtility
