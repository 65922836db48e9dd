/*
 * Draws screen overlays with a rectangular hole, placed from a screen rectangle or a world point.
 * QuadMask creates its own mesh in Start and afterwards moves only the hole corners, while
 * DarkHole reshapes a mesh already on its object and measures the camera again on every Set. Both
 * convert screen pixels to local units through cornerScreen, the size of the view in local units,
 * and screenRate, the pixels per unit. These must be measured before HoleFrom is called. The two
 * test components drive the overlays every frame.
 */
#include "ui/widgets/hole_overlays.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/render/renderer.h"
#include "framework/util/transform_extension_methods.h"

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

/// The hole in local units from a screen rectangle, with the viewport point at `depth`.
Rect HoleFrom(const Engine::Camera& cam, Rect screen, float depth, Vector2 cornerScreen,
              float screenRate) {
    // Subtracting 0.5 puts the origin at the centre of the view. For a camera filling a
    // 1000-pixel-wide screen, with a view 10 units wide, the rate is 100; a rectangle at x 250 and
    // 200 wide gets x = 10 * (0.25 - 0.5) = -2.5 and width 2.
    const Vector3 v = cam.ScreenToViewportPoint(Vector3(screen.x, screen.y, depth));
    // A rate of 0 means the view had no measurable width; 1 stands in to avoid dividing by zero.
    const float rate = screenRate != 0 ? screenRate : 1.0f;
    return Rect(cornerScreen.x * (v.x - 0.5f), (v.y - 0.5f) * cornerScreen.y, screen.width / rate,
                screen.height / rate);
}

Rect AroundScreenPoint(Vector3 p, Vector2 wh) {
    // The point is the centre and wh the full size: (500, 300) with (100, 60) starts at (450,
    // 270).
    return Rect(p.x - wh.x / 2, p.y - wh.y / 2, wh.x, wh.y);
}

}  // namespace

namespace ZPlugin {

std::array<Vector3, 4> QuadMask::GetWorldCorners(const Engine::Camera& cam, float depth,
                                                 const Engine::Transform* relativeTo) {
    // Corners run bottom left, top left, top right, bottom right, in both branches. Callers index
    // them by this order.
    std::array<Vector3, 4> c;
    if (cam.orthographic) {
        const float a = cam.orthographicSize;
        const float screenAspect = static_cast<float>(Engine::Screen::Width()) /
                                   static_cast<float>(std::max(Engine::Screen::Height(), 1));
        // Half the width per unit of half the height. An orthographic size of 5 with k = 2 spans
        // -10 to 10 across and -5 to 5 up.
        const float k =
            screenAspect * (cam.rect.height != 0 ? cam.rect.width / cam.rect.height : 1.0f);
        const Engine::Transform& t = cam.transform();
        const Vector3 local[4] = {
            {-a * k, -a, depth}, {-a * k, a, depth}, {a * k, a, depth}, {a * k, -a, depth}};
        // Only the camera's rotation and position are applied, so a scale on its transform does
        // not stretch the corners.
        for (int i = 0; i < 4; ++i)
            c[i] = t.rotation() * local[i] + t.position();
    } else {
        c[0] = cam.ViewportToWorldPoint(Vector3(0, 0, depth));
        c[1] = cam.ViewportToWorldPoint(Vector3(0, 1, depth));
        c[2] = cam.ViewportToWorldPoint(Vector3(1, 1, depth));
        c[3] = cam.ViewportToWorldPoint(Vector3(1, 0, depth));
    }
    if (relativeTo)
        for (Vector3& p : c)
            p = relativeTo->InverseTransformPoint(p);
    return c;
}

Vector2 QuadMask::screenSize() {
    return Vector2(static_cast<float>(Engine::Screen::Width()),
                   static_cast<float>(Engine::Screen::Height()));
}

const std::vector<std::uint32_t>& QuadMask::Triangles() {
    // Indices 0 to 3 are the outer corners and 4 to 7 the hole's, in the same order. Two triangles
    // fill each of the left, top, right and bottom sides; none joins hole corners alone, which
    // leaves the middle open.
    static const std::vector<std::uint32_t> tris{5, 4, 0, 5, 0, 1, 6, 5, 1, 6, 1, 2,
                                                 7, 6, 2, 7, 2, 3, 4, 7, 3, 4, 3, 0};
    return tris;
}

void QuadMask::Start() {
    if (!Camera) Camera = GetComponent<Engine::Camera>();
    Engine::Camera* cam = Camera.Get();
    if (!cam) {
        Engine::Log::Error("camera not found", this);
        return;
    }
    const float nearPlane = cam->nearClipPlane;
    // The object has to be moved before the corners are taken, because they are converted into its
    // local space.
    if (UseCameraZ) transform().SetLocalPosition(Vector3(0, 0, nearPlane));
    std::array<Vector3, 4> corners = GetWorldCorners(*cam, nearPlane, &transform());
    for (Vector3& p : corners)
        p.z = 0;
    // The top edge gives the width and the left edge the height.
    cornerScreen = Vector2(Vector3::Distance(corners[1], corners[2]),
                           Vector3::Distance(corners[0], corners[1]));
    screenRate = cornerScreen.x != 0 ? static_cast<float>(cam->pixelWidth()) / cornerScreen.x : 0;
    // Hole and outer corners start out equal, so all eight triangles have no area and the mask
    // covers nothing until Set moves the hole.
    for (int i = 0; i < 4; ++i)
        verts[i] = verts[i + 4] = corners[i];
    rect = Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);

    // Set and SetByWorld do nothing while mesh is null, which is also the state left behind when
    // no camera was found above.
    mesh = std::make_shared<Engine::Mesh>();
    mesh->SetName("QuadMask");
    mesh->SetVertices(verts);
    mesh->SetTriangles(Triangles());
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) filter = sceneObject().AddComponent<Engine::MeshFilter>();
    filter->SetMesh(mesh);
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = sceneObject().AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(Material);
}

void QuadMask::Set(Rect screenRect) {
    Engine::Camera* cam = Camera.Get();
    if (!mesh || !cam) return;
    rect = HoleFrom(*cam, screenRect, cam->nearClipPlane, cornerScreen, screenRate);
    // The outer corners 0 to 3 keep the positions from Start. The hole corners must follow the
    // index order that Triangles relies on.
    verts[4] = Vector3(rect.x, rect.y, 0);
    verts[5] = Vector3(rect.x, rect.y + rect.height, 0);
    verts[6] = Vector3(rect.x + rect.width, rect.y + rect.height, 0);
    verts[7] = Vector3(rect.x + rect.width, rect.y, 0);
    mesh->SetVertices(verts);
}

void QuadMask::SetByWorld(Vector3 worldPos, Vector2 wh) {
    Engine::Camera* cam = Camera.Get();
    if (!mesh || !cam) return;
    // Only the position is projected; wh goes through unchanged, so it is a size in screen pixels
    // and the hole does not shrink with distance.
    Set(AroundScreenPoint(cam->WorldToScreenPoint(worldPos), wh));
}

}  // namespace ZPlugin

namespace Game {

Engine::Ref<DarkHole> DarkHole::ins;

void DarkHole::Awake() {
    // With several instances, the one that woke last is the one reached through ins.
    ins = this;
}

void DarkHole::Start() {
    Setup();
}

// Runs from Start and again from each Set, so a changed camera or mesh is picked up. Both checks
// come before the transform or mesh is written, so a failed call leaves them as they were.
bool DarkHole::Setup() {
    Engine::Camera* c = cam.Get();
    if (!c) {
        Engine::Log::Error("camera is null ,darkhole will be disable!", this);
        return false;
    }
    auto* filter = GetComponent<Engine::MeshFilter>();
    Engine::Mesh* m = filter ? filter->mesh() : nullptr;
    // Set writes up to index 11: four outer corners and two copies of the four hole corners.
    if (!m || m->vertexCount() < 12) {
        Engine::Log::Error("DarkHole " + sceneObject().name() + ": its mesh has " +
                               std::to_string(m ? m->vertexCount() : 0) +
                               " vertices, at least 12 are needed",
                           this);
        return false;
    }
    mesh = m;
    // HoleFrom in Set is given the same depth, one unit past the near plane; change the two
    // together.
    const float depth = c->nearClipPlane + 1;
    transform().SetLocalPosition(Vector3(0, 0, depth));
    // Must precede the corner measurement, since InverseTransformPoint depends on the transform's
    // scale.
    BraeUtility::TransformExtensionMethods::CounteractLocalScale(transform());
    const Vector3 viewport[4] = {{0, 0, depth}, {0, 1, depth}, {1, 1, depth}, {1, 0, depth}};
    Vector3 corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = transform().InverseTransformPoint(c->ViewportToWorldPoint(viewport[i]));
        corners[i].z = 0;
    }
    cornerScreen = Vector2(Vector3::Distance(corners[1], corners[2]),
                           Vector3::Distance(corners[0], corners[1]));
    screenRate = cornerScreen.x != 0 ? static_cast<float>(c->pixelWidth()) / cornerScreen.x : 0;
    // Starting from the mesh's present vertices keeps the earlier hole and anything past index 11.
    verts = m->vertices();
    // This mesh orders its corners top right, top left, bottom right, bottom left, unlike the
    // corners array, hence the crossed indices.
    verts[0] = corners[2];
    verts[1] = corners[1];
    verts[2] = corners[3];
    verts[3] = corners[0];
    m->SetVertices(verts);
    m->SetColors(std::vector<Engine::Color>(verts.size(), Engine::Color(1, 1, 1, Alpha)));
    return true;
}

void DarkHole::Set(Rect screenRect) {
    // Success also guarantees that the camera fetched next is not null and that verts has the
    // indices written below.
    if (!Setup()) return;
    Engine::Camera* c = cam.Get();
    rect = HoleFrom(*c, screenRect, c->nearClipPlane + 1, cornerScreen, screenRate);
    const Vector3 tr(rect.x + rect.width, rect.y + rect.height, 0),
        tl(rect.x, rect.y + rect.height, 0), bl(rect.x, rect.y, 0),
        br(rect.x + rect.width, rect.y, 0);
    // The hole corners go round as top right, top left, bottom left, bottom right, which differs
    // from the outer corners' order. Each is written twice so that both sets of vertices stay
    // together.
    verts[4] = verts[8] = tr;
    verts[5] = verts[9] = tl;
    verts[6] = verts[10] = bl;
    verts[7] = verts[11] = br;
    mesh->SetVertices(verts);
    // One colour per vertex, written again here so that the list matches verts in length.
    mesh->SetColors(std::vector<Engine::Color>(verts.size(), Engine::Color(1, 1, 1, Alpha)));
}

void DarkHole::SetByWorld(Vector3 worldPos, Vector2 wh) {
    Engine::Camera* c = cam.Get();
    if (!c) {
        Set(Rect());  // logs, as every Set without a camera does
        return;
    }
    Set(AroundScreenPoint(c->WorldToScreenPoint(worldPos), wh));
}

}  // namespace Game

void QuadMaskTest::Update() {
    auto* mask = GetComponent<ZPlugin::QuadMask>();
    if (!mask) return;
    if (followMouse) {
        const Vector2 p = Engine::Input::pointerPosition();
        // radius serves as the full side of a square: 100 reaches 50 pixels to each side of the
        // pointer.
        mask->Set(AroundScreenPoint(Vector3(p.x, p.y, 0), Vector2(radius, radius)));
    } else {
        mask->SetByWorld(worldPos, worldSize);
    }
}

void DarkHoleTest::Update() {
    Game::DarkHole* hole = Game::DarkHole::ins.Get();
    // No hole exists before some DarkHole has woken, so the frame is skipped.
    if (!hole) return;
    const Vector2 p = Engine::Input::pointerPosition();
    hole->Set(AroundScreenPoint(Vector3(p.x, p.y, 0), Vector2(radius, radius)));
}

// Only the settings are registered. The measured sizes, vertices and meshes are left out, as Start
// and Setup work them out from the camera.
ENGINE_REFLECT(HoleOverlays) {
    Engine::Class<ZPlugin::QuadMask, Engine::Behaviour>("ZPlugin.QuadMask")
        .Field("Camera", &ZPlugin::QuadMask::Camera)
        .Field("Material", &ZPlugin::QuadMask::Material)
        .Field("UseCameraZ", &ZPlugin::QuadMask::UseCameraZ);
    Engine::Class<Game::DarkHole, Engine::Behaviour>("Game.DarkHole")
        .Field("cam", &Game::DarkHole::cam)
        .Field("Alpha", &Game::DarkHole::Alpha);
    Engine::Class<QuadMaskTest, Engine::Behaviour>("QuadMaskTest")
        .Field("followMouse", &QuadMaskTest::followMouse)
        .Field("radius", &QuadMaskTest::radius)
        .Field("worldPos", &QuadMaskTest::worldPos)
        .Field("worldSize", &QuadMaskTest::worldSize);
    Engine::Class<DarkHoleTest, Engine::Behaviour>("DarkHoleTest")
        .Field("radius", &DarkHoleTest::radius);
}
