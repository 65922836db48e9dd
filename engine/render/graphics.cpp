#include "engine/render/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"

namespace Engine::Graphics {

namespace {

// True when the box lies wholly outside one plane of the clip volume.
bool OutsideView(const Bounds& b, const Matrix4x4& viewProj) {
    Vector3 lo = b.min(), hi = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector4 c = viewProj * Vector4(Vector3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                               (i & 4) ? hi.z : lo.z},
                                       1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

// A registered renderer. Plain mesh renderers (most of a level) keep their filter and their
// last world bounds, which stay good while the world matrix and the mesh's bounds are the same.
struct Entry {
    Renderer* renderer = nullptr;
    std::uint64_t hierarchy = 0;
    const MeshFilter* filter = nullptr;  // plain mesh renderers only
    bool plainMesh = false;
    bool boundsKept = false;
    Matrix4x4 matrix;
    Bounds meshBounds, world;
    // The last view test, good while the bounds and the camera's view-projection are the same.
    bool cullKept = false, outside = false;
    Matrix4x4 cullViewProj;

    bool HasContent() const {
        if (!plainMesh) return renderer->HasContent();
        return filter && filter->sharedMesh && filter->sharedMesh->vertexCount() > 0;
    }
    Bounds WorldBounds() {
        if (!plainMesh || !filter || !filter->sharedMesh) return renderer->worldBounds();
        const Matrix4x4 m = renderer->transform().localToWorldMatrix();
        const Bounds& local = filter->sharedMesh->bounds();
        if (!boundsKept || std::memcmp(&m, &matrix, sizeof m) != 0 ||
            std::memcmp(&local, &meshBounds, sizeof local) != 0) {
            matrix = m;
            meshBounds = local;
            world = local.Transformed(m);
            boundsKept = true;
            cullKept = false;
        }
        return world;
    }
    bool Outside(const Bounds& b, const Matrix4x4& viewProj) {
        if (!plainMesh || !boundsKept) return OutsideView(b, viewProj);
        if (!cullKept || std::memcmp(&viewProj, &cullViewProj, sizeof viewProj) != 0) {
            cullViewProj = viewProj;
            outside = OutsideView(b, viewProj);
            cullKept = true;
        }
        return outside;
    }
};

struct State {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    DrawList list;
    std::uint64_t frame = 0;
    // The active renderers and particle systems with their hierarchy order, as of the world's
    // structure version `registryVersion` (walked again only when that changes).
    std::vector<Entry> renderers;
    std::vector<std::pair<ParticleSystem*, std::uint64_t>> particleSystems;
    std::uint64_t registryVersion = 0;
    bool registryValid = false;
    std::vector<Camera*> cameras;
    // Particle quads face each camera, so each (system, camera) pair gets a mesh of this pool.
    std::vector<std::shared_ptr<Mesh>> particleMeshes;
    ParticleMesh particleScratch;
};

// Particles draw blended with a soft round dot.
std::shared_ptr<const Material> ParticleMaterial() {
    static auto* material = [] {
        constexpr int kSide = 32;
        auto dot = std::make_shared<Texture2D>(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                dot->SetPixel32(x, y, Color32(255, 255, 255, std::uint8_t(a * 255)));
            }
        }
        dot->Apply();
        auto m = std::make_shared<Material>(Shader::Find("Particles/Blended"));
        m->SetName("Default-Particle");
        m->SetMainTexture(dot);
        return new std::shared_ptr<const Material>(m);
    }();
    return *material;
}

State& S() {
    // Never freed: GL objects must not be released after the context is gone at exit.
    static auto* s = new State();
    return *s;
}

struct Collector final : DrawSink {
    CameraPass* pass = nullptr;
    Renderer* renderer = nullptr;
    std::uint64_t hierarchy = 0;
    int layer = 0, order = 0;

    void Add(const std::shared_ptr<const Mesh>& mesh, int subMesh,
             const std::shared_ptr<const Material>& material, const Matrix4x4& matrix,
             const std::shared_ptr<const Texture>& textureOverride) override {
        if (!mesh || !material) return;
        DrawItem& item = pass->items.emplace_back();
        item.renderer = Ref<Renderer>(renderer);
        item.source = Ref<Component>(renderer);
        item.mesh = mesh;
        item.subMesh = subMesh;
        MaterialSnapshot& m = item.material;
        m.material = material;
        m.shader = material->shader();
        m.color = material->color();
        m.mainTexture = textureOverride ? textureOverride : material->mainTexture();
        m.mainTextureOffset = material->mainTextureOffset();
        m.mainTextureScale = material->mainTextureScale();
        m.renderQueue = material->renderQueue();
        item.matrix = matrix;
        item.sortingLayer = layer;
        item.sortingOrder = order;
        item.hierarchyOrder = hierarchy;
    }

    void AddClipped(const std::shared_ptr<const Mesh>& mesh, int subMesh,
                    const std::shared_ptr<const Material>& material, const Matrix4x4& matrix,
                    const std::shared_ptr<const Texture>& textureOverride,
                    const Rect& clip) override {
        const std::size_t before = pass->items.size();
        Add(mesh, subMesh, material, matrix, textureOverride);
        if (pass->items.size() == before) return;
        pass->items.back().clipped = true;
        pass->items.back().clip = clip;
    }
};

void SortItems(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ta = a.material.renderQueue > 2500;
        const bool tb = b.material.renderQueue > 2500;
        if (ta != tb) return tb;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.hierarchyOrder < b.hierarchyOrder;
    });
}

// Every active renderer with its place in the hierarchy, walked again only after the world's
// structure changed (a component turned on or off, an object made, destroyed or moved).
void RefreshRegistry(State& s) {
    const std::uint64_t version = World::Get().structureVersion();
    if (s.registryValid && s.registryVersion == version) return;
    s.renderers.clear();
    s.particleSystems.clear();
    std::uint64_t order = 0;
    SceneObject::VisitLoaded([&](const SceneObject& o) {
        ++order;
        for (Renderer* r : o.GetComponents<Renderer>())
            if (r->isActiveAndEnabled()) {
                Entry& e = s.renderers.emplace_back();
                e.renderer = r;
                e.hierarchy = order;
                e.plainMesh = typeid(*r) == typeid(MeshRenderer);
                if (e.plainMesh) e.filter = o.GetComponent<MeshFilter>();
            }
        for (ParticleSystem* p : o.GetComponents<ParticleSystem>())
            if (p->isActiveAndEnabled()) s.particleSystems.emplace_back(p, order);
        return true;
    });
    s.registryVersion = version;
    s.registryValid = true;
}

}  // namespace

void ForgetCaches() {
    S().registryValid = false;
    Transform::ForgetWorldMatrices();
}

std::unique_ptr<RenderBackend> SetBackend(std::unique_ptr<RenderBackend> backend) {
    if (!backend) backend = std::make_unique<NullRenderBackend>();
    SetMaxTextureSize(backend->maxTextureSize());
    std::swap(S().backend, backend);
    return backend;
}

RenderBackend& backend() {
    return *S().backend;
}

NullRenderBackend* nullBackend() {
    return dynamic_cast<NullRenderBackend*>(S().backend.get());
}

std::uint64_t Install(Application& app) {
    return app.AddToSlot(FrameSlot::Render, "Render", RenderFrame);
}

void RenderFrame() {
    State& s = S();
    BuildDrawList(s.list);
    s.backend->Execute(s.list);
}

const DrawList& lastDrawList() {
    return S().list;
}

std::shared_ptr<Texture2D> CaptureScreen() {
    return S().backend->ReadScreen();
}

void SetTargetTexture(Camera& camera, std::shared_ptr<const RenderTexture> target) {
    camera.SetTargetTexture(std::move(target));
}

std::shared_ptr<const RenderTexture> GetTargetTexture(const Camera& camera) {
    return camera.targetTexture();
}

void BuildDrawList(DrawList& out) {
    State& s = S();
    out.frame = ++s.frame;
    out.passes.clear();
    if (Light* light = Light::main()) {
        out.light.enabled = true;
        out.light.direction = light->transform().forward();
        out.light.color = light->color;
        out.light.intensity = light->intensity;
    } else {
        out.light = DirectionalLightData{};
    }
    out.ambient = RenderSettings::ambientLight();

    RefreshRegistry(s);
    std::size_t particleMeshesUsed = 0;

    s.cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Cameras that draw into a texture go first (a raw image on screen shows this frame's
    // picture), then the others; each group in increasing depth.
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });

    Collector collector;
    for (Camera* cam : s.cameras) {
        if (!cam->isActiveAndEnabled()) continue;
        CameraPass& pass = out.passes.emplace_back();
        pass.camera = Ref<Camera>(cam);
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix();
        pass.pixelRect = cam->pixelRect();
        pass.targetWidth = cam->targetWidth();
        pass.targetHeight = cam->targetHeight();
        pass.target = cam->targetTexture();
        pass.clearFlags = cam->clearFlags;
        pass.backgroundColor = cam->backgroundColor;
        const Matrix4x4 viewProj = pass.projection * pass.view;
        const Vector3 eye = cam->transform().position();
        collector.pass = &pass;
        for (Entry& e : s.renderers) {
            Renderer* r = e.renderer;
            const int layer = r->sceneObject().layer();
            if (r->IsScreenOverlay() || !cam->DrawsLayer(layer) || !e.HasContent()) continue;
            const Bounds b = e.WorldBounds();
            if (Vector3::Distance(eye, b.center) > cam->CullDistance(layer) + b.extents.Magnitude())
                continue;
            if (e.Outside(b, viewProj)) continue;
            collector.renderer = r;
            collector.hierarchy = e.hierarchy;
            collector.layer = r->sortingLayerValue();
            collector.order = r->sortingOrder;
            r->Collect(collector);
        }
        const Vector3 camRight = cam->transform().right(), camUp = cam->transform().up();
        for (auto [p, hierarchy] : s.particleSystems) {
            if (p->particleCount() == 0 || !cam->DrawsLayer(p->sceneObject().layer())) continue;
            p->BuildMesh(camRight, camUp, s.particleScratch);
            if (s.particleScratch.positions.empty()) continue;
            if (particleMeshesUsed == s.particleMeshes.size())
                s.particleMeshes.push_back(std::make_shared<Mesh>());
            auto& mesh = s.particleMeshes[particleMeshesUsed++];
            mesh->Clear();
            mesh->SetVertices(s.particleScratch.positions);
            mesh->SetUVs(s.particleScratch.uvs);
            mesh->SetColors(s.particleScratch.colors);
            mesh->SetTriangles(s.particleScratch.indices);
            if (OutsideView(mesh->bounds(), viewProj)) continue;
            collector.renderer = nullptr;
            collector.hierarchy = hierarchy;
            collector.layer = SortingLayer::NameToValue(p->sortingLayerName);
            collector.order = p->sortingOrder;
            collector.Add(mesh, 0, p->material ? p->material : ParticleMaterial(),
                          Matrix4x4::Identity(), nullptr);
            pass.items.back().source = Ref<Component>(p);
        }
        SortItems(pass.items);
    }

    // Screen overlays: one last pass in pixels, over everything the cameras drew.
    bool anyOverlay = false;
    for (const Entry& e : s.renderers)
        anyOverlay |= e.renderer->IsScreenOverlay() && e.HasContent();
    if (!anyOverlay) return;
    CameraPass& overlay = out.passes.emplace_back();
    const int w = std::max(Screen::Width(), 1), h = std::max(Screen::Height(), 1);
    overlay.projection = Matrix4x4::Ortho(0, float(w), 0, float(h), -10000, 10000);
    overlay.pixelRect = Rect(0, 0, float(w), float(h));
    overlay.targetWidth = w;
    overlay.targetHeight = h;
    overlay.clearFlags = CameraClearFlags::Depth;
    collector.pass = &overlay;
    for (const Entry& e : s.renderers) {
        Renderer* r = e.renderer;
        if (!r->IsScreenOverlay() || !e.HasContent()) continue;
        collector.renderer = r;
        collector.hierarchy = e.hierarchy;
        collector.layer = r->sortingLayerValue();
        collector.order = r->sortingOrder;
        r->Collect(collector);
    }
    SortItems(overlay.items);
}

}  // namespace Engine::Graphics
