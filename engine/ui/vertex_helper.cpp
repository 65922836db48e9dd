/*
 * Collects vertices and a list of indices into them, then hands both to a mesh. Indices enter the
 * list through AddTriangle, whose range check lets the reading methods use them without checking
 * again. Vertices must therefore be added before the triangles that use them.
 */
#include "engine/ui/vertex_helper.h"

#include <stdexcept>

#include "engine/render/mesh.h"

namespace Engine::UI {

void VertexHelper::AddTriangle(int a, int b, int c) {
    const int n = currentVertCount();
    // Tested before the first push, so a rejected triangle leaves the index list unchanged and its
    // length a multiple of three.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
        throw std::out_of_range("VertexHelper::AddTriangle: index past the vertices");
    indices_.push_back(std::uint32_t(a));
    indices_.push_back(std::uint32_t(b));
    indices_.push_back(std::uint32_t(c));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // Taken before the vertices go in, as the new indices count from here: with 8 vertices present
    // the triangles are 8-9-10 and 10-11-8.
    const int start = currentVertCount();
    for (const auto& v : quad)
        vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // An incomplete last triangle is dropped: 8 vertices give 8 - 2 = 6, so two triangles are
    // added.
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const int start = currentVertCount();
        vertices_.push_back(stream[i]);
        vertices_.push_back(stream[i + 1]);
        vertices_.push_back(stream[i + 2]);
        AddTriangle(start, start + 1, start + 2);
    }
}

UIVertex VertexHelper::PopulateUIVertex(int index) const {
    if (index < 0 || index >= currentVertCount())
        throw std::out_of_range("VertexHelper: vertex index out of range");
    return vertices_[std::size_t(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int index) {
    if (index < 0 || index >= currentVertCount())
        throw std::out_of_range("VertexHelper: vertex index out of range");
    vertices_[std::size_t(index)] = v;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
    out.clear();
    out.reserve(indices_.size());
    for (std::uint32_t i : indices_)
        out.push_back(vertices_[i]);
}

void VertexHelper::FillMesh(Mesh& mesh) const {
    std::vector<Vector3> pos;
    std::vector<Color> col;
    std::vector<Vector2> uv;
    pos.reserve(vertices_.size());
    col.reserve(vertices_.size());
    uv.reserve(vertices_.size());
    for (const auto& v : vertices_) {
        pos.push_back(v.position);
        col.push_back(v.color);
        uv.push_back(v.uv0);
    }
    // The old content goes first, and the triangles come last because they refer to the vertices
    // just set.
    mesh.Clear();
    mesh.SetVertices(std::move(pos));
    mesh.SetColors(std::move(col));
    mesh.SetUVs(std::move(uv));
    mesh.SetTriangles(indices_);
}

}  // namespace Engine::UI
