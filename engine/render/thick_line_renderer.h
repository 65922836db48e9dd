// The thick-line renderer: a list of points (position, width, colour and a rounding count) drawn
// as a flat ribbon in the plane whose normal is `planeNormal` (the ground, by default), as the
// roads drawn by the player are. Each segment is a quad as wide as its end points; where segments
// meet, a point with rounding n gets a round join of n triangles on the outer side (0: one bevel
// triangle), and an end point with rounding n gets a round cap of n triangles (0: a flat end).
// The mesh is rebuilt at the next draw after `SetDirty`, so callers batch their changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/renderer.h"

namespace Engine {

struct LinePoint {
    Vector3 position;
    float width = 0.2f;
    Color color = Color::White();
    int rounded = 0;
};

class ThickLineRenderer : public Renderer {
public:
    Vector3 planeNormal{0, 1, 0};
    /// Whether positions are in the object's space (true) or the world's.
    bool useLocalSpace = false;

    /// The points to draw; the renderer reads them at the next rebuild.
    void SetPoints(std::vector<LinePoint> points) { points_ = std::move(points); }
    std::vector<LinePoint>& points() { return points_; }
    const std::vector<LinePoint>& points() const { return points_; }
    /// Asks for the mesh to be rebuilt from the points at the next draw.
    void SetDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }

    /// The mesh as it stands, rebuilt first when dirty.
    std::shared_ptr<const Mesh> BuiltMesh();

    /// Builds the ribbon mesh of a point list into `mesh` (exposed for tests and tools).
    static void BuildMesh(const std::vector<LinePoint>& points, Vector3 planeNormal, Mesh& mesh);

    bool HasContent() const override { return points_.size() > 0; }
    Bounds worldBounds() const override;
    void Collect(DrawSink& sink) override;
    std::string TypeName() const override { return "ThickLineRenderer"; }

protected:
    const char* DefaultShaderName() const override { return "Road/ThickLine"; }

private:
    std::vector<LinePoint> points_;
    std::shared_ptr<Mesh> mesh_;
    bool dirty_ = true;
};

}  // namespace Engine
