// The camera: how the world maps onto the screen (or onto a render target). Orthographic or
// perspective, near and far planes, a normalised viewport rectangle, a culling mask with 32
// per-layer cull distances, and the conversions between world, viewport and screen points,
// including the ray through a screen point that the level's touch handling casts.
//
// Conventions: left-handed, Y up; the camera looks along its transform's +Z. Screen points are
// pixels with the origin at the bottom left of the screen (or target); viewport points are 0-1
// over the camera's rectangle; the z of a screen or viewport point is the distance in front of
// the camera along its forward axis. The camera's scale is ignored. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/rect.h"
#include "engine/physics/ray.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags : std::uint8_t { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    ~Camera() override;

    // --- fields (scene data) -------------------------------------------------------------------
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    /// The vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// The part of the screen the camera draws to, normalised (0, 0, 1, 1 is all of it).
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Layers the camera draws, one bit per layer (-1: all of them; bit 31 is the sign bit).
    std::int32_t cullingMask = -1;
    /// Per layer, the distance beyond which objects of that layer are not drawn; 0 means the far
    /// plane.
    std::array<float, 32> layerCullDistances{};
    /// Cameras draw in increasing depth.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // --- the target -----------------------------------------------------------------------------
    /// The render texture the camera draws into (scene data "targetTexture", a ".rendertexture"
    /// asset), or null for the screen. Cameras with a target draw before the others, so what
    /// shows the texture this frame shows this frame's picture. The target size follows it.
    const std::shared_ptr<const RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<const RenderTexture> target);
    /// Draws into a target of this size in pixels instead of the screen (a render texture);
    /// 0 x 0 returns to the screen.
    void SetTargetSize(int width, int height);
    /// The width and height of what the camera draws into: the target's, else the screen's.
    int targetWidth() const;
    int targetHeight() const;
    /// The camera's rectangle in pixels of its target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the pixel rectangle.
    float aspect() const;

    // --- matrices -------------------------------------------------------------------------------
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    /// To clip space with depth in [-1, 1].
    Matrix4x4 projectionMatrix() const;

    // --- conversions ----------------------------------------------------------------------------
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // --- culling --------------------------------------------------------------------------------
    bool DrawsLayer(int layer) const;
    /// The distance up to which a layer is drawn: its cull distance, or the far plane for 0.
    float CullDistance(int layer) const;

    // --- the cameras ----------------------------------------------------------------------------
    /// The first enabled camera tagged "MainCamera", in the order cameras were enabled; or null.
    static Camera* main();
    /// Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    std::string TypeName() const override { return "Camera"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The point in camera space of a viewport point.
    Vector3 ViewportToCamera(Vector3 viewport) const;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::shared_ptr<const RenderTexture> targetTexture_;
};

}  // namespace Engine
