/*
 * Fills the active scene with fixed objects, each made through SceneObject::Create and then given
 * its components. Boxes share one path, AddBox with a material from Lit, while the camera, light,
 * road and sprite are set up by hand. The layout takes y = 0 as the board's surface: the cars
 * stand on it and the flat drawings lie a few hundredths above.
 */
#include "app/demo_scene.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/thick_line_renderer.h"

namespace App {

using namespace Engine;

namespace {

// A new material per call, so recolouring one box later leaves the others alone.
std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>(Shader::Find("Lit/Diffuse"));
    m->SetColor(c);
    return m;
}

void AddBox(const char* name, Vector3 position, Vector3 size, Color color, float yaw = 0) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->AddComponent<MeshFilter>()->sharedMesh = Primitives::Box(size);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Lit(color));
}

}  // namespace

void BuildDemoScene() {
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 14, -9});
    // Pitched 58 degrees down from height 14, the view axis meets y = 0 about 14 / tan 58 = 8.75
    // further on, at z = -0.25, close to the board's middle.
    cam->transform().SetEulerAngles({58, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = Color(0.55f, 0.78f, 0.93f, 1);

    auto* sun = SceneObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 0.9f;
    RenderSettings::SetAmbientLight(Color(0.4f, 0.4f, 0.45f, 1));

    // Centre -0.25 plus half of 0.5 puts the top at 0; a car's centre 0.4 minus half of 0.8 puts
    // its underside there too.
    AddBox("Board", {0, -0.25f, 0}, {8, 0.5f, 12}, Color(0.36f, 0.38f, 0.42f));
    AddBox("Car Red", {-2, 0.4f, -3.5f}, {1, 0.8f, 1.8f}, Color(0.9f, 0.2f, 0.2f));
    AddBox("Car Blue", {2.2f, 0.4f, 1}, {1, 0.8f, 1.8f}, Color(0.2f, 0.4f, 0.95f), 90);
    AddBox("Car Yellow", {-1.5f, 0.4f, 3.5f}, {1, 0.8f, 1.8f}, Color(0.98f, 0.82f, 0.15f), 30);

    // A road drawn from the red car towards the top of the board.
    auto* road = SceneObject::Create("Road");
    auto* line = road->AddComponent<ThickLineRenderer>();
    std::vector<LinePoint> pts;
    // Starts at z = -2.4, just past the red car's end at -3.5 + 0.9 = -2.6.
    const Vector3 path[] = {{-2, 0.02f, -2.4f},
                            {-2, 0.02f, -0.5f},
                            {-0.5f, 0.02f, 0.8f},
                            {0.3f, 0.02f, 2.5f},
                            {0.3f, 0.02f, 4.5f}};
    for (std::size_t i = 0; i < std::size(path); ++i)
        pts.push_back({path[i], 0.35f, Color(1, 1, 1, 0.9f), i == 0 ? 10 : 4});
    line->SetPoints(std::move(pts));
    line->SetDirty();

    // A parking end as a sprite lying on the board.
    auto tex = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A border 6 pixels wide: columns 0 to 5 and 58 to 63, rows likewise.
            bool edge = x < 6 || y < 6 || x >= 58 || y >= 58;
            tex->SetPixel32(x, y, edge ? Color32(255, 255, 255, 255) : Color32(230, 60, 60, 140));
        }
    tex->Apply();
    auto* end = SceneObject::Create("RedEnd");
    // Higher than the road's 0.02, so the two never share a plane.
    end->transform().SetPosition({0.3f, 0.03f, 5});
    end->transform().SetEulerAngles({90, 0, 0});
    auto* sr = end->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 50);
}

}  // namespace App
