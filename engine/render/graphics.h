// The render front end and the installed back end. Each frame's Render slot builds the draw list
// (`BuildDrawList`): for every enabled camera in depth order, every active renderer in hierarchy
// order (persistent objects, then each loaded scene, depth first) that the camera sees (its
// layer in the culling mask, within the layer's cull distance, inside the view), sorted by queue
// group (opaque before transparent), then sorting layer, order in layer and hierarchy order.
// Particle systems join the same sort: their live particles become camera-facing quads drawn
// with the default particle material. Screen overlays (UI canvases without a camera) follow in
// one last pass whose units are screen pixels; its `camera` is null.
// The active renderers and particle systems are walked again only when the world's structure
// changes; world matrices are kept by the transforms until they move.
// The back end then executes the list. Headless runs keep the null back end.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"

namespace Engine {

class Application;
class Camera;
class SceneObject;

namespace Graphics {

/// Installs a back end (null: the null back end). Returns the previous one.
std::unique_ptr<RenderBackend> SetBackend(std::unique_ptr<RenderBackend> backend);
RenderBackend& backend();
/// The null back end when it is the installed one, else null.
NullRenderBackend* nullBackend();

/// Registers the frame's render step in the application's Render slot. Returns the slot token.
std::uint64_t Install(Application& app);
/// Builds this frame's list and has the back end execute it (what the slot runs).
void RenderFrame();
/// Builds the list for the current state of the world into `out` (reusing its storage).
void BuildDrawList(DrawList& out);
/// Forgets the list of active renderers and the kept world matrices, so that the next list is
/// built from a full walk of the world (checks compare the two).
void ForgetCaches();
/// The list built by the last RenderFrame.
const DrawList& lastDrawList();

/// Marks a subtree as static geometry to batch. Drawing is cheap enough here that batching is a
/// no-op: the objects draw as they are.
inline void CombineForStaticBatching(SceneObject& /*root*/) {}

/// The screen as last drawn, or null (headless).
std::shared_ptr<Texture2D> CaptureScreen();

/// Makes a camera draw into a render texture (null: back to the screen); the camera's target
/// size follows the texture. (The same as Camera::SetTargetTexture.)
void SetTargetTexture(Camera& camera, std::shared_ptr<const RenderTexture> target);
std::shared_ptr<const RenderTexture> GetTargetTexture(const Camera& camera);

}  // namespace Graphics
}  // namespace Engine
