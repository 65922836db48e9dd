/*
 * Stores and edits triangle meshes, merges them and reads them from JSON. Each optional vertex
 * attribute is kept either empty or at one entry per vertex, so positions have to be set before
 * attributes and triangles, which are checked against the vertex count. Edits that succeed end in
 * Changed(), which raises the version. CombineMeshes and FromJson build their result apart and
 * hand it over only once it is complete, so an exception leaves no half-made mesh behind.
 */
#include "engine/render/mesh.h"

#include <array>
#include <atomic>
#include <stdexcept>
#include <string>

#include "json/jtoken.h"

namespace Engine {

namespace {
// Starts at 1, so no mesh gets id 0; being atomic, it gives distinct ids to meshes made on
// different threads.
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : subMeshes_(1), id_(g_nextMeshId++) {}

// The version is not copied: the new mesh starts again at 1, which cannot be confused with the
// source because the id differs.
Mesh::Mesh(const Mesh& other)
    : AssetOf(),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_),
      id_(g_nextMeshId++) {
    SetName(other.Name());
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    // Only the count is compared: replacing 4 positions with 4 others keeps the old normals, even
    // if the shape has changed. Triangles are left as they are.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    RecalculateBounds();
    Changed();
}

namespace {
template <class T>
void SetAttribute(std::vector<T>& target, std::vector<T> value, std::size_t count,
                  const char* what) {
    // Checked before the move, so a refused list leaves the old attribute in place. For example, 3
    // normals on a 4-vertex mesh raise "SetNormals: 3 values for 4 vertices".
    if (!value.empty() && value.size() != count)
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(value.size()) +
                                    " values for " + std::to_string(count) + " vertices");
    target = std::move(value);
}
}  // namespace

void Mesh::SetNormals(std::vector<Vector3> normals) {
    SetAttribute(normals_, std::move(normals), vertices_.size(), "SetNormals");
    Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    SetAttribute(uv_, std::move(uv), vertices_.size(), "SetUVs");
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    SetAttribute(colors_, std::move(colors), vertices_.size(), "SetColors");
    Changed();
}

void Mesh::SetColors(std::span<const Color32> colors) {
    std::vector<Color> c;
    c.reserve(colors.size());
    for (Color32 v : colors)
        c.push_back(static_cast<Color>(v));
    // The vector overload does the count check and raises the version, so it goes up once per
    // call.
    SetColors(std::move(c));
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(std::size_t(std::max(count, 1)));
    Changed();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::out_of_range("GetTriangles: no sub-mesh " + std::to_string(subMesh));
    return subMeshes_[std::size_t(subMesh)];
}

void Mesh::CheckIndices(const std::vector<std::uint32_t>& tris) const {
    // An empty list passes and serves to empty a sub-mesh. With 4 vertices, the valid indices are
    // 0 to 3.
    if (tris.size() % 3 != 0)
        throw std::invalid_argument("SetTriangles: " + std::to_string(tris.size()) +
                                    " indices is not a whole number of triangles");
    for (std::uint32_t i : tris) {
        if (i >= vertices_.size())
            throw std::out_of_range("SetTriangles: index " + std::to_string(i) + " past " +
                                    std::to_string(vertices_.size()) + " vertices");
    }
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int subMesh) {
    if (subMesh < 0) throw std::out_of_range("SetTriangles: negative sub-mesh");
    CheckIndices(triangles);
    // Runs after the checks so that bad triangles do not leave extra sub-meshes behind. Setting
    // sub-mesh 3 on a mesh that has one makes four, with 1 and 2 empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(std::size_t(subMesh) + 1);
    subMeshes_[std::size_t(subMesh)] = std::move(triangles);
    Changed();
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    // Sub-meshes index the same vertex list, so their indices can be joined without an offset.
    for (const auto& s : subMeshes_)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::Zero());
    for (const auto& sub : subMeshes_) {
        for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
            std::uint32_t a = sub[t], b = sub[t + 1], c = sub[t + 2];
            // SetVertices can shrink the vertex list under existing triangles, so indices are
            // tested again here and stale triangles are skipped.
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // Clockwise triangles face the viewer in a left-handed frame.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is as long as twice the triangle's area, and adding it unscaled
            // gives the area weighting: a right triangle with legs of 2 adds length 4, one with
            // legs of 1 adds length 1.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) {
        float len = v.Magnitude();
        // Vertices that no triangle uses, or whose faces cancel out, have no direction to scale
        // and get the up vector instead of a division by zero.
        v = len > 1e-12f ? v / len : Vector3::Up();
    }
    normals_ = std::move(n);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first position keeps the box from taking in a point that the mesh does not
    // have. The version is left to the caller.
    bounds_.SetMinMax(vertices_.front(), vertices_.front());
    for (const auto& v : vertices_)
        bounds_.Encapsulate(v);
}

void Mesh::CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes,
                         bool useMatrices) {
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uvs;
    std::vector<Color> cols;
    std::vector<std::vector<std::uint32_t>> subs;
    bool anyUV = false, anyColors = false, anyNormals = false;
    // A first pass finds which attributes occur in at least one input. The second then fills them
    // in for the meshes that lack them, so each output list is empty or matches the vertex count.
    for (const auto& ci : instances) {
        if (!ci.mesh) continue;
        anyUV |= !ci.mesh->uv_.empty();
        anyColors |= !ci.mesh->colors_.empty();
        anyNormals |= !ci.mesh->normals_.empty();
    }
    if (mergeSubMeshes) subs.emplace_back();
    for (const auto& ci : instances) {
        if (!ci.mesh) continue;
        const Mesh& m = *ci.mesh;
        // Number of vertices already written, added to each index of this mesh: after a first mesh
        // of 4 vertices, index 0 of the second becomes 4.
        const auto base = static_cast<std::uint32_t>(verts.size());
        // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1,
        // 1), normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface direction
        // (1, -1, 0), which becomes (2, -1, 0). The result is scaled back to unit length below.
        const Matrix4x4 normalMatrix = ci.transform.Inverse().Transposed();
        // All vertices are copied even if a single sub-mesh is wanted, so that its indices need no
        // renumbering beyond the base.
        for (std::size_t i = 0; i < m.vertices_.size(); ++i) {
            verts.push_back(useMatrices ? ci.transform.MultiplyPoint3x4(m.vertices_[i])
                                        : m.vertices_[i]);
            if (anyNormals) {
                Vector3 n = m.normals_.empty() ? Vector3::Up() : m.normals_[i];
                if (useMatrices) {
                    n = normalMatrix.MultiplyVector(n);
                    float len = n.Magnitude();
                    n = len > 1e-12f ? n / len : Vector3::Up();
                }
                norms.push_back(n);
            }
            if (anyUV) uvs.push_back(m.uv_.empty() ? Vector2() : m.uv_[i]);
            if (anyColors) cols.push_back(m.colors_.empty() ? Color::White() : m.colors_[i]);
        }
        auto add = [&](const std::vector<std::uint32_t>& tris) {
            // Without merging, each source list opens its own sub-mesh, so an instance with index
            // -1 and three sub-meshes adds three. Null meshes add none, which shifts the numbers
            // of those that follow.
            auto& out = mergeSubMeshes ? subs.front() : subs.emplace_back();
            for (std::uint32_t idx : tris)
                out.push_back(base + idx);
        };
        if (ci.subMeshIndex >= 0) {
            add(m.GetTriangles(ci.subMeshIndex));
        } else {
            for (const auto& s : m.subMeshes_)
                add(s);
        }
    }
    // Keeps the rule of at least one sub-mesh when nothing was added.
    if (subs.empty()) subs.emplace_back();
    // Members are replaced only after all inputs have been read, so this mesh may itself be among
    // the instances.
    vertices_ = std::move(verts);
    normals_ = std::move(norms);
    uv_ = std::move(uvs);
    colors_ = std::move(cols);
    subMeshes_ = std::move(subs);
    RecalculateBounds();
    Changed();
}

namespace {

using namespace ZPlugin::Data::Json;

// A list of fixed-size number tuples ([[1, 2, 3], ...]); absent gives an empty list.
std::vector<std::array<float, 4>> Tuples(const JTokenPtr& list, int size,
                                         const std::string& where) {
    std::vector<std::array<float, 4>> out;
    if (!list || list->IsNone()) return out;
    if (list->Type() != JType::Array) throw std::invalid_argument(where + " is not a list");
    out.reserve(std::size_t(list->Count()));
    for (int i = 0; i < list->Count(); ++i) {
        auto item = (*list)[i];
        if (item->Type() != JType::Array || item->Count() != size)
            throw std::invalid_argument(where + " " + std::to_string(i) + ": expected " +
                                        std::to_string(size) + " numbers");
        // Entries past the requested size stay 0; callers read only the first `size` of them.
        std::array<float, 4> v{0, 0, 0, 0};
        for (int k = 0; k < size; ++k) {
            auto n = (*item)[k];
            if (n->Type() != JType::Number)
                throw std::invalid_argument(where + " " + std::to_string(i) + ": not a number");
            v[std::size_t(k)] = n->OptFloat(0);
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(std::string_view text, const std::string& name) {
    const std::string what = "mesh " + name;
    JTokenPtr doc;
    try {
        doc = JToken::Parse(text);
    } catch (const std::exception& e) {
        throw std::invalid_argument(what + ": " + e.what());
    }
    // Empty or blank text parses to nothing: as much "not an object" as any other text.
    if (!doc || doc->Type() != JType::Object) throw std::invalid_argument(what + ": not an object");
    auto mesh = std::make_shared<Mesh>();
    try {
        std::vector<Vector3> verts;
        for (const auto& v : Tuples((*doc)["vertices"], 3, "vertex"))
            verts.push_back({v[0], v[1], v[2]});
        // Has to come first: the setters below compare their counts and indices with these
        // positions.
        mesh->SetVertices(std::move(verts));
        std::vector<Vector3> normals;
        for (const auto& v : Tuples((*doc)["normals"], 3, "normal"))
            normals.push_back({v[0], v[1], v[2]});
        mesh->SetNormals(std::move(normals));
        std::vector<Vector2> uv;
        for (const auto& v : Tuples((*doc)["uv"], 2, "uv"))
            uv.push_back({v[0], v[1]});
        mesh->SetUVs(std::move(uv));
        std::vector<Color> colors;
        for (const auto& v : Tuples((*doc)["colors"], 4, "colour"))
            colors.push_back({v[0], v[1], v[2], v[3]});
        mesh->SetColors(std::move(colors));
        auto subs = (*doc)["subMeshes"];
        // Without this list the mesh keeps the single empty sub-mesh it was constructed with.
        if (!subs->IsNone()) {
            if (subs->Type() != JType::Array)
                throw std::invalid_argument("subMeshes is not a list");
            for (int s = 0; s < subs->Count(); ++s) {
                auto list = (*subs)[s];
                if (list->Type() != JType::Array)
                    throw std::invalid_argument("sub-mesh " + std::to_string(s) + " is not a list");
                std::vector<std::uint32_t> tris;
                for (int i = 0; i < list->Count(); ++i) {
                    const int index = (*list)[i]->OptInt(-1);
                    // Refused before the cast, which would turn -1 into 4294967295.
                    if (index < 0)
                        throw std::invalid_argument("sub-mesh " + std::to_string(s) +
                                                    ": bad index");
                    tris.push_back(std::uint32_t(index));
                }
                mesh->SetTriangles(std::move(tris), s);
            }
        }
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(what + ": " + e.what());
    } catch (const std::out_of_range& e) {
        throw std::invalid_argument(what + ": " + e.what());
    }
    return mesh;
}

}  // namespace Engine
