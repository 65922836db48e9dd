/*
 * Builds a small lit scene, renders one frame of it through the GL back end and writes the
 * captured pixels as a PNG. The window and back end come first, then a resolver that answers asset
 * requests from a local store, then camera, sun, floor and cars. The models are read from
 * `resources`, so they must have been generated there beforehand; a missing one ends the run with
 * status 1. The pixels are captured while the back end is still installed.
 */
#include "tools/art/art_showcase.h"

#include <cstdio>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/file_system.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "tools/art/art_assets.h"

namespace Art {

int RenderShowcase(const std::filesystem::path& resources, const std::string& file) {
    using namespace Engine;
    HeadlessRunner runner;
    SdlWindow::Options options;
    options.title = "cars";
    options.width = 960;
    options.height = 400;
    options.resizable = false;
    options.vsync = false;
    SdlWindow window(options);
    Graphics::SetBackend(std::make_unique<GlRenderBackend>());

    AssetStore store(resources);
    SetAssetResolver([&store](const std::string& path, const AssetType& type) {
        return store.Load(path, type);
    });

    auto* camObject = SceneObject::Create("camera");
    // From 5 up and tilted 38 degrees down, the view's centre meets the ground near z = -5.4 + 5 /
    // tan 38 = 1.0, between the two rows of cars.
    camObject->transform().SetPosition({0, 5.0f, -5.4f});
    camObject->transform().SetRotation(Quaternion::Euler(38, 0, 0));
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 36;
    cam->backgroundColor = Color(0.93f, 0.94f, 0.96f, 1);

    auto* sun = SceneObject::Create("sun");
    sun->transform().SetRotation(
        Quaternion::Euler(float(kSunRotation.x), float(kSunRotation.y), float(kSunRotation.z)));
    sun->AddComponent<Light>()->intensity = float(kSunIntensity);
    RenderSettings::SetAmbientLight(Color(0.42f, 0.42f, 0.44f, 1));

    auto ground = std::make_shared<Material>(Shader::Find("Lit/Diffuse"));
    ground->SetColor(Color(0.55f, 0.56f, 0.58f, 1));
    auto* floor = SceneObject::Create("ground");
    // Sunk by half of the box's 0.1 thickness, so its top face lies at y = 0.
    floor->transform().SetPosition({0, -0.05f, 0.6f});
    floor->AddComponent<MeshFilter>()->sharedMesh = Primitives::Box({15, 0.1f, 7});
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(ground);

    // Two rows of six, each car turned a little so its side and front both show.
    const auto& colours = CarColours();
    for (int i = 1; i <= kCarShapes; ++i) {
        // Shapes count from 1 and colours from 0; the modulo starts the colours again when there
        // are more shapes than colours.
        const std::string path = CarModelPath(i, colours[(i - 1) % colours.size()].letter);
        auto model = store.Load<SceneTemplate>(path);
        if (!model) {
            std::fprintf(stderr, "art_tool: no model %s (run art_tool first)\n", path.c_str());
            Graphics::SetBackend(nullptr);
            return 1;
        }
        // Shape 8 gives column 1, row 1, so it stands at x = -2.58, z = -0.2. Columns run from
        // -4.3 to 4.3, centred on the camera.
        const int col = (i - 1) % 6, row = (i - 1) / 6;
        const Vector3 at(-4.3f + 1.72f * col, 0.5f, row == 0 ? 1.9f : -0.2f);
        Instantiate(model->root(), at, Quaternion::Euler(0, 215, 0), nullptr);
    }
    runner.Step();
    Graphics::RenderFrame();
    auto shot = Graphics::CaptureScreen();
    Graphics::SetBackend(nullptr);
    // The resolver holds the local store by reference, so it is unset before the store goes out of
    // scope.
    SetAssetResolver(nullptr);
    if (!shot) {
        std::fputs("art_tool: the renderer keeps no pixels\n", stderr);
        return 1;
    }
    FileSystem::WriteAllBytes(file, shot->EncodeToPNG());
    std::printf("art_tool: saved %s (%dx%d)\n", file.c_str(), shot->width(), shot->height());
    return 0;
}

}  // namespace Art
