// The layout maths of rect transforms: where a rect sits in its parent (anchors, pivot, anchored
// position, size delta), its corners, edge and size helpers, and the conversions between screen
// points and points in a rect's plane.
//
// A rect transform's local position (x, y) follows from its layout: the parent's rect, the
// anchors and the pivot. `Apply` writes it (the UI rebuild does that for every rect under a
// canvas each frame; code that reads corners right after changing a layout field calls
// `WorldCorners`, which applies the chain first). A rect without a rect parent (a root canvas)
// keeps the position its owner gives it. The z of the local position is never touched.
//
// Screen points are pixels, origin bottom left. A null camera means screen space overlay: world
// x, y are screen pixels.
#pragma once

#include <array>

#include "engine/core/math/math.h"
#include "engine/core/transform.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

struct RectLayout {
    /// The size of the parent's rect (zero without a rect parent).
    static Vector2 ParentSize(const RectTransform& rt);
    /// Where the pivot belongs in the parent's local space.
    static Vector2 PivotPosition(const RectTransform& rt);
    /// Writes the layout position into the local position; false when nothing changed (or the
    /// rect has no rect parent).
    static bool Apply(RectTransform& rt);
    /// Applies from the topmost rect ancestor down to `rt`.
    static void ApplyChain(RectTransform& rt);

    /// Corners in the rect's own space: bottom left, top left, top right, bottom right.
    static std::array<Vector3, 4> LocalCorners(const RectTransform& rt);
    /// The same in world space (the layout chain applied first).
    static std::array<Vector3, 4> WorldCorners(RectTransform& rt);

    /// Changes the size along one axis, keeping the anchors (and the pivot in place).
    static void SetSizeWithCurrentAnchors(RectTransform& rt, RectAxis axis, float size);
    /// Anchors the rect to one edge of the parent at `inset` from it, with the given size.
    static void SetInsetAndSizeFromParentEdge(RectTransform& rt, RectEdge edge, float inset,
                                              float size);

    /// The world point where the ray through a screen point meets the rect's plane; false
    /// when the plane is edge-on or behind the camera.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rt, Vector2 screen,
                                                   const Camera* camera, Vector3& world);
    /// The same point in the rect's own space (origin at the pivot).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rt, Vector2 screen,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(RectTransform& rt, Vector2 screen,
                                             const Camera* camera);
    /// A world point on the screen (null camera: its x, y).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

}  // namespace Engine::UI
