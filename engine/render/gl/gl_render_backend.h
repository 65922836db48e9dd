// The OpenGL 3.3 core back end: executes the draw list in the current GL context (made by the
// window). Meshes and textures are uploaded on first use and again when their version changes;
// entries whose asset is gone are released at the next frame. Render textures become frame
// buffers. One GLSL program serves every built-in shader: unlit (texture x colour x vertex
// colour), lit (Lambert from the directional light plus ambient) and grey.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/render_backend.h"

namespace Engine {

class GlRenderBackend : public RenderBackend {
public:
    /// Needs a current OpenGL 3.3 core context; a failed shader build raises std::runtime_error.
    GlRenderBackend();
    ~GlRenderBackend() override;

    const char* name() const override { return "gl"; }
    void Execute(const DrawList& list) override;
    std::shared_ptr<Texture2D> ReadScreen() override;
    int maxTextureSize() const override { return maxTextureSize_; }

private:
    struct GpuMesh;
    struct GpuTexture;
    struct GpuTarget;
    GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    unsigned TextureFor(const std::shared_ptr<const Texture>& texture);
    GpuTarget& TargetFor(const std::shared_ptr<const RenderTexture>& target);
    void Sweep();

    unsigned program_ = 0;
    unsigned whiteTexture_ = 0;
    int maxTextureSize_ = 4096;
    struct Uniforms {
        int mvp, model, color, tex, uvST, lightDir, lightColor, ambient, mode;
    } u_{};
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTarget>> targets_;
};

}  // namespace Engine
