// An image drawn as a filled disc, a sector from angle 0 counter-clockwise, or a ring, that takes
// clicks only inside the shape. The centre is the rect's pivot and the radius is width x pivot x.
// `thickness` (the ring's width) is clamped to half the rect's width every frame.
//
// A partial fill draws g - 1 segments for g = floor(fillPercent x segements), and its click
// polygon is the arc without the centre; without a sprite every point of the rect hits.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/ui/image.h"

class CircleImage : public Engine::UI::Image {
public:
    float fillPercent = 1.0f;
    /// A disc or sector when true, a ring when false.
    bool fill = true;
    float thickness = 5.0f;
    std::int32_t segements = 20;
    /// The polygons of the click test, refilled with every mesh.
    std::vector<Engine::Vector3> innerVertices;
    std::vector<Engine::Vector3> outterVertices;

    bool IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                const Engine::Camera* eventCamera) override;
    /// Even-odd test: whether `p` lies inside the area between the two polygons.
    static bool Contains(Engine::Vector2 p, const std::vector<Engine::Vector3>& outer,
                         const std::vector<Engine::Vector3>& inner);
    /// Adds to `crossings` the edges of the closed polygon that a ray from `p` to +x crosses.
    static void RayCrossing(Engine::Vector2 p, const std::vector<Engine::Vector3>& polygon,
                            int& crossings);

    std::string TypeName() const override { return "CircleImage"; }

protected:
    void Awake() override;
    void Update() override;
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override;
};
