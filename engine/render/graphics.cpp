#include "engine/render/graphics.h"

#include <algorithm>
#include <array>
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

// The six planes of a camera's clip volume (w + x >= 0, w - x >= 0, and so on for y and z), as
// x, y, z and w coefficients, worked out once per pass.
struct ViewPlanes {
    std::array<std::array<float, 4>, 6> p{};
    ViewPlanes() = default;
    explicit ViewPlanes(const Matrix4x4& viewProj) {
        const auto& m = viewProj.m;  // column-major: row r of column c is m[c * 4 + r]
        int i = 0;
        for (int row = 0; row < 3; ++row) {
            for (const float sign : {1.0f, -1.0f}) {
                p[i++] = {m[3] + sign * m[row], m[7] + sign * m[4 + row], m[11] + sign * m[8 + row],
                          m[15] + sign * m[12 + row]};
            }
        }
    }
};

// True when the box lies wholly outside one plane of the clip volume: the corner furthest
// inside that plane is still outside.
bool OutsideView(const Bounds& b, const ViewPlanes& planes) {
    const Vector3 c = b.center, e = b.extents;
    for (const auto& [px, py, pz, pw] : planes.p) {
        const float centre = px * c.x + py * c.y + pz * c.z + pw;
        const float reach = std::abs(px) * e.x + std::abs(py) * e.y + std::abs(pz) * e.z;
        if (centre + reach < 0) return true;
    }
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
    // Called right after WorldBounds, whose matrix is then this frame's.
    void Collect(DrawSink& sink) {
        if (plainMesh && filter && filter->sharedMesh && boundsKept)
            static_cast<MeshRenderer*>(renderer)->CollectWith(filter, matrix, sink);
        else
            renderer->Collect(sink);
    }
    bool Outside(const Bounds& b, const Matrix4x4& viewProj, const ViewPlanes& planes) {
        if (!plainMesh || !boundsKept) return OutsideView(b, planes);
        if (!cullKept || std::memcmp(&viewProj, &cullViewProj, sizeof viewProj) != 0) {
            cullViewProj = viewProj;
            outside = OutsideView(b, planes);
            cullKept = true;
        }
        return outside;
    }
};

// Sorts a pass's items by queue group, sorting layer, order in layer, then hierarchy order,
// keeping the order of equals. The keys are sorted, not the items (an item is large), and a pass
// whose keys are those of the frame before takes the order found then.
struct SortKey {
    bool transparent;
    int layer, order;
    std::uint64_t hierarchy;
    std::uint32_t index;
    bool operator<(const SortKey& o) const {
        if (transparent != o.transparent) return o.transparent;
        if (layer != o.layer) return layer < o.layer;
        if (order != o.order) return order < o.order;
        return hierarchy < o.hierarchy;
    }
    bool operator==(const SortKey&) const = default;
};

struct SortCache {
    std::vector<SortKey> keys;         // as they came, last time
    std::vector<std::uint32_t> order;  // the items' sorted order then (empty: already in order)
    // The items as they came, kept from frame to frame: a steady frame writes the same meshes,
    // materials and textures into the same places, which costs no reference counting.
    std::vector<DrawItem> collected;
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
    // One per pass of the list, by position.
    std::vector<SortCache> sortCaches;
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

// Writes a pass's items, in the order they come, over those of the frame before.
struct Collector final : DrawSink {
    std::vector<DrawItem>* items = nullptr;
    std::size_t used = 0;
    Renderer* renderer = nullptr;
    std::uint64_t hierarchy = 0;
    int layer = 0, order = 0;

    void Begin(std::vector<DrawItem>& into) {
        items = &into;
        used = 0;
    }
    /// Drops what the frame before had beyond this frame's items.
    void End() { items->resize(used); }
    DrawItem& last() { return (*items)[used - 1]; }

    void Add(const std::shared_ptr<const Mesh>& mesh, int subMesh,
             const std::shared_ptr<const Material>& material, const Matrix4x4& matrix,
             const std::shared_ptr<const Texture>& textureOverride) override {
        if (!mesh || !material) return;
        if (used == items->size()) items->emplace_back();
        DrawItem& item = (*items)[used++];
        item.renderer = Ref<Renderer>(renderer);
        item.source = Ref<Component>(renderer);
        item.mesh = mesh;
        item.subMesh = subMesh;
        MaterialSnapshot& m = item.material;
        // The slot's values of the frame before still hold while the material is the same one
        // at the same version, read without a replaced texture both times.
        if (textureOverride || m.version != material->version() || m.material != material) {
            m.material = material;
            m.shader = material->shader();
            material->GetMainValues(m.color, m.mainTexture, m.mainTextureOffset,
                                    m.mainTextureScale);
            if (textureOverride) m.mainTexture = textureOverride;
            m.version = textureOverride ? 0 : material->version();
        }
        m.renderQueue = material->renderQueue();
        item.matrix = matrix;
        item.clipped = false;
        item.clip = Rect();
        item.sortingLayer = layer;
        item.sortingOrder = order;
        item.hierarchyOrder = hierarchy;
    }

    void AddClipped(const std::shared_ptr<const Mesh>& mesh, int subMesh,
                    const std::shared_ptr<const Material>& material, const Matrix4x4& matrix,
                    const std::shared_ptr<const Texture>& textureOverride,
                    const Rect& clip) override {
        const std::size_t before = used;
        Add(mesh, subMesh, material, matrix, textureOverride);
        if (used == before) return;
        last().clipped = true;
        last().clip = clip;
    }
};

// Writes the collected items into `items` in sorted order, over those of the frame before.
void SortItems(const std::vector<DrawItem>& collected, std::vector<DrawItem>& items,
               SortCache& cache) {
    static std::vector<SortKey> keys;
    keys.clear();
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const DrawItem& it = collected[i];
        keys.push_back({it.material.renderQueue > 2500, it.sortingLayer, it.sortingOrder,
                        it.hierarchyOrder, static_cast<std::uint32_t>(i)});
    }
    if (keys != cache.keys) {
        cache.keys = keys;
        cache.order.clear();
        if (!std::is_sorted(keys.begin(), keys.end())) {
            std::stable_sort(keys.begin(), keys.end());
            for (const SortKey& k : keys)
                cache.order.push_back(k.index);
        }
    }
    items.resize(collected.size());
    for (std::size_t k = 0; k < collected.size(); ++k)
        items[k] = collected[cache.order.empty() ? k : cache.order[k]];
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
        o.ForEachComponent([&](Component& c) {
            if (!c.drawable()) return;
            if (auto* r = dynamic_cast<Renderer*>(&c); r != nullptr && r->isActiveAndEnabled()) {
                Entry& e = s.renderers.emplace_back();
                e.renderer = r;
                e.hierarchy = order;
                e.plainMesh = typeid(*r) == typeid(MeshRenderer);
                if (e.plainMesh) e.filter = o.GetComponent<MeshFilter>();
            }
            if (auto* p = dynamic_cast<ParticleSystem*>(&c);
                p != nullptr && p->isActiveAndEnabled())
                s.particleSystems.emplace_back(p, order);
        });
        return true;
    });
    s.registryVersion = version;
    s.registryValid = true;
}

SortCache& SortCacheFor(State& s, std::size_t pass) {
    if (s.sortCaches.size() <= pass) s.sortCaches.resize(pass + 1);
    return s.sortCaches[pass];
}

}  // namespace

void ForgetCaches() {
    S().registryValid = false;
    S().sortCaches.clear();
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

}  // namespace Engine::Graphics

namespace Engine {

void NullRenderBackend::Execute(const DrawList& list) {
    // The front end's own list stays as it is until the next frame builds it again.
    if (&list == &Graphics::lastDrawList()) {
        last_ = &list;
    } else {
        copy_ = list;
        last_ = &copy_;
    }
    ++frames_;
}

}  // namespace Engine

namespace Engine::Graphics {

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
    // The passes are kept from frame to frame, so that their item lists keep their storage.
    std::size_t passesUsed = 0;
    Collector collector;
    // A pass's items are written over those it had the frame before (see Collector).
    auto nextPass = [&]() -> CameraPass& {
        if (passesUsed == out.passes.size()) out.passes.emplace_back();
        CameraPass& p = out.passes[passesUsed++];
        std::vector<DrawItem> items = std::move(p.items);
        p = CameraPass{};
        p.items = std::move(items);
        collector.Begin(SortCacheFor(s, passesUsed - 1).collected);
        return p;
    };
    // Sorts what the collector gathered into the pass.
    auto finishPass = [&](CameraPass& p) {
        collector.End();
        SortCache& cache = SortCacheFor(s, passesUsed - 1);
        SortItems(cache.collected, p.items, cache);
    };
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

    for (Camera* cam : s.cameras) {
        if (!cam->isActiveAndEnabled()) continue;
        CameraPass& pass = nextPass();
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
        const ViewPlanes planes(viewProj);
        const Vector3 eye = cam->transform().position();
        for (Entry& e : s.renderers) {
            Renderer* r = e.renderer;
            const int layer = r->sceneObject().layer();
            if (r->IsScreenOverlay() || !cam->DrawsLayer(layer) || !e.HasContent()) continue;
            const Bounds b = e.WorldBounds();
            if (Vector3::Distance(eye, b.center) > cam->CullDistance(layer) + b.extents.Magnitude())
                continue;
            if (e.Outside(b, viewProj, planes)) continue;
            collector.renderer = r;
            collector.hierarchy = e.hierarchy;
            collector.layer = r->sortingLayerValue();
            collector.order = r->sortingOrder;
            e.Collect(collector);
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
            if (OutsideView(mesh->bounds(), planes)) continue;
            collector.renderer = nullptr;
            collector.hierarchy = hierarchy;
            collector.layer = SortingLayer::NameToValue(p->sortingLayerName);
            collector.order = p->sortingOrder;
            collector.Add(mesh, 0, p->material ? p->material : ParticleMaterial(),
                          Matrix4x4::Identity(), nullptr);
            collector.last().source = Ref<Component>(p);
        }
        finishPass(pass);
    }

    // Screen overlays: one last pass in pixels, over everything the cameras drew.
    bool anyOverlay = false;
    for (const Entry& e : s.renderers)
        anyOverlay |= e.renderer->IsScreenOverlay() && e.HasContent();
    // Passes of earlier frames that this one no longer has let go of what they drew.
    auto dropUnused = [&] {
        out.passes.resize(passesUsed);
        for (std::size_t k = passesUsed; k < s.sortCaches.size(); ++k)
            s.sortCaches[k].collected.clear();
    };
    if (!anyOverlay) {
        dropUnused();
        return;
    }
    CameraPass& overlay = nextPass();
    const int w = std::max(Screen::Width(), 1), h = std::max(Screen::Height(), 1);
    overlay.projection = Matrix4x4::Ortho(0, float(w), 0, float(h), -10000, 10000);
    overlay.pixelRect = Rect(0, 0, float(w), float(h));
    overlay.targetWidth = w;
    overlay.targetHeight = h;
    overlay.clearFlags = CameraClearFlags::Depth;
    for (const Entry& e : s.renderers) {
        Renderer* r = e.renderer;
        if (!r->IsScreenOverlay() || !e.HasContent()) continue;
        collector.renderer = r;
        collector.hierarchy = e.hierarchy;
        collector.layer = r->sortingLayerValue();
        collector.order = r->sortingOrder;
        r->Collect(collector);
    }
    finishPass(overlay);
    dropUnused();
}

}  // namespace Engine::Graphics
