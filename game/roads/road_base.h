// A road: the line the player draws for one car, kept as the point list of the thick-line
// renderer that draws it on the ground. The level controller adds the points; the car reads them
// when it starts.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/render/thick_line_renderer.h"

namespace Game::Road {

using Engine::LinePoint;

class RoadBase : public Engine::Behaviour {
public:
    /// The renderer that draws the road (scene data); it is given the points after each change.
    Engine::Ref<Engine::ThickLineRenderer> lineRenderer;
    /// The points in drawing order.
    std::vector<LinePoint> linePoints;

    /// The last point's position, or the origin when the road is empty.
    virtual Engine::Vector3 GetLastPosition() const;
    /// Appends a point: width 0.2, white, rounded 10 for the road's first point and 0 after.
    virtual void AddPosition(Engine::Vector3 position);
    void Clear();
    int LinePointsCount() const { return static_cast<int>(linePoints.size()); }

protected:
    void Awake() override;

private:
    void Publish();
};

}  // namespace Game::Road
