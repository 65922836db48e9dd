// The mesh builder of UI graphics: vertices (position in the rect's space, colour, texture
// coordinate) and triangles by vertex index. A graphic fills it, then the mesh modifiers on its
// object rewrite it in component order, then it becomes the graphic's mesh.
//
// The vertex-stream form lists the vertices of each triangle in turn: a simple image's quad
// (bottom left 0, top left 1, top right 2, bottom right 3; triangles 0-1-2 and 2-3-0) reads as
// bottom left, top left, top right, top right, bottom right, bottom left.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"

namespace Engine {
class Mesh;
}

namespace Engine::UI {

struct UIVertex {
    Vector3 position;
    Color color = Color::White();
    Vector2 uv0;
};

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(Vector3 position, Color color, Vector2 uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    /// Adds a triangle by vertex index; an index past the vertices raises std::out_of_range.
    void AddTriangle(int a, int b, int c);
    /// Four vertices (bottom left, top left, top right, bottom right) and their two triangles.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    /// Appends a triangle stream (three vertices a triangle, each its own vertex).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    /// Reads or replaces one vertex; out of range raises std::out_of_range.
    UIVertex PopulateUIVertex(int index) const;
    void SetUIVertex(const UIVertex& v, int index);
    /// The vertex-stream form (see above) into `out` (its storage is reused).
    void GetUIVertexStream(std::vector<UIVertex>& out) const;

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    /// Writes positions, colours, texture coordinates and triangles into a mesh.
    void FillMesh(Mesh& mesh) const;

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace Engine::UI
