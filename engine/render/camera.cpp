/*
 * Converts points between world, camera, viewport and screen space, and keeps the list of enabled
 * cameras. The target size feeds pixelRect, pixelRect feeds aspect, and aspect shapes the
 * projection and the conversions. Screen conversions are the viewport ones with a pixelRect step
 * added, and rays are built on the viewport-to-world path. Matrices and sizes are worked out anew
 * on each call, so a changed field, transform or screen size takes effect at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"

namespace Engine {

// The per-layer cull distances are set by code (the layer-cull script), not by scene data.
ENGINE_REFLECT(Camera) {
    Enum<CameraClearFlags>("Engine.CameraClearFlags")
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    // The target texture is registered with its setter, so that loading it also updates the target
    // size.
    Class<Camera, Component>("Engine.Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture);
}

namespace {

// Holds plain pointers that own nothing, in enable order. OnEnable adds a camera; OnDisable and
// the destructor take it out, so no entry outlives its camera.
std::vector<Camera*>& Enabled() {
    // Never freed: cameras torn down at exit may still leave the list.
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}

}  // namespace

Camera::~Camera() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The search keeps a camera from being listed twice.
void Camera::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->sceneObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// loop's iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

// The size is read before the move, which leaves the parameter null. A null target sets 0 x 0,
// which makes the size follow the screen again.
void Camera::SetTargetTexture(std::shared_ptr<const RenderTexture> target) {
    if (target) {
        SetTargetSize(target->width(), target->height());
    } else {
        SetTargetSize(0, 0);
    }
    targetTexture_ = std::move(target);
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = std::max(width, 0);
    targetHeight_ = std::max(height, 0);
}

int Camera::targetWidth() const {
    // A zero-sized screen (no window yet) still gives finite conversions.
    return std::max(targetWidth_ > 0 ? targetWidth_ : Screen::Width(), 1);
}

int Camera::targetHeight() const {
    return std::max(targetHeight_ > 0 ? targetHeight_ : Screen::Height(), 1);
}

// Clamping the edges, not the width, cuts off what hangs outside the target. On an 800 x 600
// target, a rect with x 0.5 and width 1 has its right edge cut from 1.5 to 1 and covers pixels 400
// to 800.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth());
    const float h = static_cast<float>(targetHeight());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rectangle counts as square, so the divisions by aspect stay finite.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return {v.x / (2.0f * w) + 0.5f, v.y / (2.0f * h) + 0.5f, v.z};
    }
    // A point in the camera's own plane has no projection; keep it finite.
    const float z = std::fabs(v.z) < 1e-7f ? (v.z < 0.0f ? -1e-7f : 1e-7f) : v.z;
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // At depth z the view is z * t high on each side of the axis. With a 90 degree field of view
    // (t = 1), aspect 1 and camera point (1, 0, 2), x becomes 1 / 2 * 0.5 + 0.5 = 0.75. The
    // returned z is the true depth, not the nudged one; when it is negative the point lies behind
    // the camera and x and y come out mirrored.
    return {v.x / (z * t * aspect()) * 0.5f + 0.5f, v.y / (z * t) * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
    const Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    const Rect r = pixelRect();
    const float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return {(p.x - r.x) / w, (p.y - r.y) / h, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Undoes the projection in WorldToViewportPoint: x 0.75 at depth 2 with t = 1 and aspect 1 gives
// 0.5 * 2 = 1 again. In perspective, depth 0 puts every viewport point at the camera's position.
Vector3 Camera::ViewportToCamera(Vector3 p) const {
    const float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    if (orthographic) {
        return {nx * orthographicSize * aspect(), ny * orthographicSize, p.z};
    }
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {nx * p.z * t * aspect(), ny * p.z * t, p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToCamera(viewport));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // Through the point on the near plane, from the eye.
    const Vector3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f});
    return Ray(origin, through - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::DrawsLayer(int layer) const {
    // The range test comes first because shifting by 32 or more is undefined. A mask of 5 draws
    // layers 0 and 2.
    return layer >= 0 && layer < 32 &&
           (static_cast<std::uint32_t>(cullingMask) & (1u << layer)) != 0;
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer >= 32) return farClipPlane;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    // A layer distance can only shorten the view: with a far plane of 1000, 50 stays 50 and 1500
    // becomes 1000.
    return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

}  // namespace Engine
