// The draw list: what the front end hands to a back end each frame. One pass per camera, in
// camera depth order; each pass holds its items already culled and sorted, so a back end only
// executes them. The null back end keeps the list for tests to read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine {

class Renderer;

/// The values of a material that a draw needs, taken when the list is built (named properties
/// are read through `material` when the list is executed, in the same frame).
struct MaterialSnapshot {
    std::shared_ptr<const Material> material;
    std::shared_ptr<const Shader> shader;
    Color color = Color::White();
    std::shared_ptr<const Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    int renderQueue = kRenderQueueGeometry;
    /// The material's version these values were read at (0: a texture replaced its own).
    std::uint64_t version = 0;
};

struct DrawItem {
    /// The renderer that added the item (null for particle systems).
    Ref<Renderer> renderer;
    /// The component that added it: the renderer, or the particle system.
    Ref<Component> source;
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    MaterialSnapshot material;
    /// Object to world.
    Matrix4x4 matrix = Matrix4x4::Identity();
    /// A clip rectangle in target pixels (UI masks), when `clipped`.
    bool clipped = false;
    Rect clip;
    /// The sort key: queue group, sorting layer value, order in layer, then hierarchy order.
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::uint64_t hierarchyOrder = 0;
};

struct CameraPass {
    /// Null for the screen-overlay pass.
    Ref<Camera> camera;
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    /// Where the pass draws, in pixels of its target.
    Rect pixelRect;
    int targetWidth = 0, targetHeight = 0;
    /// Null: the screen.
    std::shared_ptr<const RenderTexture> target;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor;
    std::vector<DrawItem> items;
};

struct DirectionalLightData {
    bool enabled = false;
    /// The direction the light travels (world).
    Vector3 direction{0, -1, 0};
    Color color = Color::White();
    float intensity = 1.0f;
};

struct DrawList {
    std::vector<CameraPass> passes;
    DirectionalLightData light;
    Color ambient{0.3f, 0.3f, 0.3f, 1.0f};
    std::uint64_t frame = 0;
    /// Every item of every pass, for assertions.
    std::size_t itemCount() const {
        std::size_t n = 0;
        for (const auto& p : passes)
            n += p.items.size();
        return n;
    }
};

}  // namespace Engine
