/*
 * Builds the box and quad meshes from half sizes around the origin, filling vertices, normals,
 * texture coordinates, colours and triangles in matching order before handing them to a new Mesh.
 */
#include "engine/render/primitives.h"

#include <vector>

namespace Engine::Primitives {

std::shared_ptr<Mesh> Box(Vector3 size) {
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal, right, up;
    };
    // For each face: its outward normal and two axes such that (right, up, normal) is a
    // left-handed basis seen from outside.
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tris;
    for (const Face& f : faces) {
        // Faces share no vertices, so each corner can carry its own face's normal; the second face
        // starts at index 4.
        const auto base = static_cast<std::uint32_t>(v.size());
        // For size (2, 4, 6), h is (1, 2, 3): the first face is centred at (0, 0, -3) and its
        // first corner is (-1, -2, -3).
        const Vector3 c = Vector3::Scale(f.normal, h);
        const Vector3 r = Vector3::Scale(f.right, h), u = Vector3::Scale(f.up, h);
        v.insert(v.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
        n.insert(n.end(), 4, f.normal);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        tris.insert(tris.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Box");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    // Must match the vertex count: six faces of four.
    mesh->SetColors(std::vector<Color>(24, Color::White()));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

std::shared_ptr<Mesh> Quad(Vector2 size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Quad");
    mesh->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    // One normal per corner, opposite to forward, agreeing with the triangles' facing.
    mesh->SetNormals(std::vector<Vector3>(4, Vector3::Back()));
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetColors(std::vector<Color>(4, Color::White()));
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
}

}  // namespace Engine::Primitives
