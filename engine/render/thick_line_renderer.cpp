/*
 * Turns a list of points into a flat ribbon mesh and hands it to a draw sink. Collect asks
 * BuiltMesh for the mesh, and BuiltMesh runs BuildMesh when the dirty flag is up and otherwise
 * returns the cached one. BuildMesh gathers segment quads, joins and caps in one Builder, then
 * moves the result into the mesh. Changing the points or planeNormal does not raise the flag, so a
 * caller must follow such a change with SetDirty.
 */
#include "engine/render/thick_line_renderer.h"

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Vertex appends to verts, colors and uvs together, so the three stay equal in length and the
// index it returns fits all of them. `normal` must be of unit length, because Fan rotates about
// it.
struct Builder {
    Vector3 normal;
    std::vector<Vector3> verts;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> tris;

    std::uint32_t Vertex(Vector3 p, Color c, Vector2 uv) {
        verts.push_back(p);
        colors.push_back(c);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(verts.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        tris.insert(tris.end(), {a, b, c});
    }
    // A fan around `center` from direction `from` turning by `angle` radians about the normal.
    void Fan(Vector3 center, Vector3 from, float angle, float radius, int steps, Color c) {
        if (steps <= 0 || radius <= 0) return;
        // The fan has its own centre and rim vertices and shares none with the quads, so it adds
        // steps + 2 vertices and `steps` triangles.
        const std::uint32_t mid = Vertex(center, c, {0.5f, 0.5f});
        std::uint32_t prev = Vertex(center + from * radius, c, {0.5f, 0.5f});
        // `from` must be a unit vector in the plane; `side` is then the same vector a quarter turn
        // on, and cos and sin of the two give each rim direction. With an angle of pi and 4 steps
        // the rim points lie at 45, 90, 135 and 180 degrees.
        Vector3 side = Vector3::Cross(normal, from);
        for (int i = 1; i <= steps; ++i) {
            float a = angle * float(i) / float(steps);
            Vector3 dir = from * std::cos(a) + side * std::sin(a);
            std::uint32_t next = Vertex(center + dir * radius, c, {0.5f, 0.5f});
            Tri(mid, prev, next);
            prev = next;
        }
    }
};

// Removes the part of `v` along the unit vector `n`. For v = (3, 5, 4) and n = (0, 1, 0) the dot
// product is 5 and the result is (3, 0, 4), of length 5.
Vector3 Flatten(Vector3 v, Vector3 n) {
    return v - n * Vector3::Dot(v, n);
}

}  // namespace

void ThickLineRenderer::BuildMesh(const std::vector<LinePoint>& input, Vector3 planeNormal,
                                  Mesh& mesh) {
    Vector3 n = planeNormal.Magnitude() > 1e-6f ? planeNormal.Normalized() : Vector3::Up();
    // Points that repeat the previous one (in the plane) carry no direction: drop them.
    std::vector<LinePoint> pts;
    for (const auto& p : input) {
        // The comparison is with the last point kept, not the last one read, so many tiny steps
        // still add up to a new point. The first point of a run of repeats wins, with its width,
        // colour and rounding.
        if (!pts.empty() && Flatten(p.position - pts.back().position, n).SqrMagnitude() < 1e-12f)
            continue;
        pts.push_back(p);
    }
    Builder b{n, {}, {}, {}, {}};
    if (pts.size() == 1) {
        const auto& p = pts.front();
        if (p.rounded > 0) {
            // A lone point has no direction, so its disc starts from any direction in the plane.
            // Forward flattens to zero when the normal runs along it, and Right takes over. Twice
            // the rounding count gives the full circle the same facet angle as a half-circle cap:
            // rounding 4 means 8 triangles of 45 degrees.
            Vector3 any = Flatten(Vector3::Forward(), n);
            if (any.SqrMagnitude() < 1e-6f) any = Flatten(Vector3::Right(), n);
            b.Fan(p.position, any.Normalized(), 2 * kPi, p.width * 0.5f, 2 * p.rounded, p.color);
        }
    }
    // dirs[i] runs from pts[i] to pts[i + 1], so there is one fewer than there are points. The
    // filter above keeps these differences from being zero before they are normalized. With fewer
    // than two points the list is empty, and no quads, joins or end caps follow.
    std::vector<Vector3> dirs;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        dirs.push_back(Flatten(pts[i + 1].position - pts[i].position, n).Normalized());
    float along = 0;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const auto& p0 = pts[i];
        const auto& p1 = pts[i + 1];
        // Right of the direction of travel, in the plane.
        Vector3 side = Vector3::Cross(n, dirs[i]);
        // The v coordinate is the distance travelled in the plane, so texture density does not
        // depend on segment length. Segments of length 5 and 2 get v from 0 to 5 and from 5 to 7.
        float len = Flatten(p1.position - p0.position, n).Magnitude();
        float v0 = along, v1 = along + len;
        along = v1;
        auto l0 = b.Vertex(p0.position - side * (p0.width * 0.5f), p0.color, {0, v0});
        auto r0 = b.Vertex(p0.position + side * (p0.width * 0.5f), p0.color, {1, v0});
        auto l1 = b.Vertex(p1.position - side * (p1.width * 0.5f), p1.color, {0, v1});
        auto r1 = b.Vertex(p1.position + side * (p1.width * 0.5f), p1.color, {1, v1});
        b.Tri(l0, l1, r1);
        b.Tri(r1, r0, l0);
    }
    // Joins at the inner points: fill the wedge on the outer side of the turn.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        Vector3 din = dirs[i - 1], dout = dirs[i];
        float turn = Vector3::SignedAngle(din, dout, n) * kPi / 180.0f;
        // Nearly straight points leave no visible gap between the quads, so no join is built.
        if (std::fabs(turn) < 1e-4f) continue;
        const auto& p = pts[i];
        float hw = p.width * 0.5f;
        // Turning right (positive about the normal) leaves the gap on the left.
        Vector3 outerIn = Vector3::Cross(n, din) * (turn > 0 ? -1.0f : 1.0f);
        if (p.rounded > 0) {
            b.Fan(p.position, outerIn, turn, hw, p.rounded, p.color);
        } else {
            Vector3 outerOut = Vector3::Cross(n, dout) * (turn > 0 ? -1.0f : 1.0f);
            auto c = b.Vertex(p.position, p.color, {0.5f, 0.5f});
            auto a = b.Vertex(p.position + outerIn * hw, p.color, {0.5f, 0.5f});
            auto d = b.Vertex(p.position + outerOut * hw, p.color, {0.5f, 0.5f});
            b.Tri(c, a, d);
        }
    }
    // Caps at the two ends.
    if (!dirs.empty()) {
        const auto& first = pts.front();
        if (first.rounded > 0) {
            Vector3 side = Vector3::Cross(n, dirs.front());
            // From the right edge round the back to the left edge.
            b.Fan(first.position, side, kPi, first.width * 0.5f, first.rounded, first.color);
        }
        const auto& last = pts.back();
        if (last.rounded > 0) {
            Vector3 side = Vector3::Cross(n, dirs.back());
            b.Fan(last.position, -side, kPi, last.width * 0.5f, last.rounded, last.color);
        }
    }
    mesh.Clear();
    // Sized before the move below empties b.verts. With no geometry the lists are empty and the
    // mesh ends with no vertices, which Collect checks for.
    std::vector<Vector3> normals(b.verts.size(), n);
    mesh.SetVertices(std::move(b.verts));
    mesh.SetNormals(std::move(normals));
    mesh.SetColors(std::move(b.colors));
    mesh.SetUVs(std::move(b.uvs));
    mesh.SetTriangles(std::move(b.tris));
}

// The same Mesh object is refilled at each rebuild, so a pointer handed out earlier sees the new
// contents.
std::shared_ptr<const Mesh> ThickLineRenderer::BuiltMesh() {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    if (dirty_) {
        BuildMesh(points_, planeNormal, *mesh_);
        dirty_ = false;
    }
    return mesh_;
}

Bounds ThickLineRenderer::worldBounds() const {
    Bounds b;
    // The first box replaces the default Bounds instead of growing it, so the default value does
    // not stretch the result. With no points the default is returned.
    bool first = true;
    for (const auto& p : points_) {
        Vector3 pos = useLocalSpace ? transform().TransformPoint(p.position) : p.position;
        Bounds pb(pos, Vector3::One() * p.width);
        if (first) {
            b = pb;
            first = false;
        } else {
            b.Encapsulate(pb);
        }
    }
    return b;
}

void ThickLineRenderer::Collect(DrawSink& sink) {
    auto mesh = BuiltMesh();
    if (mesh->vertexCount() == 0) return;
    auto mat = sharedMaterial();
    if (!mat) {
        // Created at the first draw that finds no material, then shared by all renderers without
        // one. The holder is allocated with new and not deleted, so it is not destroyed at program
        // exit.
        static auto* def = new std::shared_ptr<const Material>(
            std::make_shared<Material>(Shader::Find("Road/ThickLine")));
        mat = *def;
    }
    sink.Add(mesh, 0, mat,
             useLocalSpace ? transform().localToWorldMatrix() : Matrix4x4::Identity());
}

}  // namespace Engine
