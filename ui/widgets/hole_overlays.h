// Hole overlays: a flat mesh over a camera's whole view with one rectangular hole, so everything
// but one spot of the screen is dimmed (a spotlight). Both take the hole as a rectangle in screen
// pixels (origin bottom left), or as a world point with a size in pixels. They are meant as
// children of the camera's object: their set-up places them just in front of the near plane.
//
// `ZPlugin::QuadMask` builds its own eight-vertex frame and draws it with `Material`;
// `Game::DarkHole` moves the inner corners of the prepared twelve-vertex mesh on its mesh filter
// (its own instance) and tints every vertex white with `Alpha`. The view's corners are taken in
// the overlay's own local space, so the frame stays square to the view under a tilted camera.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace ZPlugin {

class QuadMask : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Camera> Camera;
    std::shared_ptr<const Engine::Material> Material;
    bool UseCameraZ = true;
    /// The hole in local units.
    Engine::Rect rect;
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> verts = std::vector<Engine::Vector3>(8);
    /// Width and height of the covered view in local units.
    Engine::Vector2 cornerScreen;
    /// Screen pixels per local unit.
    float screenRate = 0;

    /// Puts the hole on a screen rectangle. Does nothing when the set-up found no camera.
    void Set(Engine::Rect screenRect);
    /// A hole `wh` pixels wide and high centred on the screen point of `worldPos`.
    void SetByWorld(Engine::Vector3 worldPos, Engine::Vector2 wh);

    /// The corners of the camera's view at `depth` (bottom left, top left, top right, bottom
    /// right), in world space or in the local space of `relativeTo`.
    static std::array<Engine::Vector3, 4> GetWorldCorners(const Engine::Camera& cam, float depth,
                                                          const Engine::Transform* relativeTo);
    /// The screen's width and height in pixels.
    static Engine::Vector2 screenSize();

    /// The frame's triangles: left, top, right and bottom bands around the hole.
    static const std::vector<std::uint32_t>& Triangles();

    std::string TypeName() const override { return "QuadMask"; }

protected:
    void Start() override;
};

}  // namespace ZPlugin

namespace Game {

class DarkHole : public Engine::Behaviour {
public:
    /// The most recently created hole.
    static Engine::Ref<DarkHole> ins;
    Engine::Ref<Engine::Camera> cam;
    float Alpha = 0.5f;
    Engine::Rect rect;
    /// The mesh filter's own mesh (null until a set-up found one).
    Engine::Mesh* mesh = nullptr;
    std::vector<Engine::Vector3> verts;
    Engine::Vector2 cornerScreen;
    float screenRate = 0;

    /// Repeats the set-up, then puts the hole on a screen rectangle.
    void Set(Engine::Rect screenRect);
    void SetByWorld(Engine::Vector3 worldPos, Engine::Vector2 wh);

    std::string TypeName() const override { return "DarkHole"; }

protected:
    void Awake() override;
    void Start() override;

private:
    /// False (with the error) when there is no camera or no usable mesh.
    bool Setup();
};

}  // namespace Game

/// Moves the hole of the QuadMask on its object with the pointer, or to a world point.
class QuadMaskTest : public Engine::Behaviour {
public:
    bool followMouse = true;
    float radius = 50;
    Engine::Vector3 worldPos;
    Engine::Vector2 worldSize{100, 100};
    std::string TypeName() const override { return "QuadMaskTest"; }

protected:
    void Update() override;
};

/// Moves the latest DarkHole's hole with the pointer.
class DarkHoleTest : public Engine::Behaviour {
public:
    float radius = 50;
    std::string TypeName() const override { return "DarkHoleTest"; }

protected:
    void Update() override;
};
