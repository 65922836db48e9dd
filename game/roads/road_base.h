// A road: the line the player draws for one car, kept as the point list of the thick-line
// renderer that draws it on the ground. The level controller adds the points; the car reads them
// when it starts.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace Game::Road {

/// One point of the drawn line, as the line renderer takes it.
struct LinePoint {
    Engine::Vector3 position;
    float width = 0.2f;
    Engine::Color color = Engine::Color::White();
    int rounded = 0;
};

class RoadBase : public Engine::Behaviour {
public:
    /// The points in drawing order.
    std::vector<LinePoint> linePoints;

    /// Where the point list goes to be drawn after every change (the thick-line renderer's
    /// SetPoints and SetDirty); empty: the list stays data only.
    static inline std::function<void(RoadBase& road)> OnPointsChanged;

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
