// Meshes built by code: positions with optional normals, texture coordinates and colours, and one
// index list per sub-mesh (triangles). A renderer draws sub-mesh i with its material i. Meshes
// are updated in place (each change counts a new version for the back end); `CombineMeshes`
// merges several meshes, each through its own matrix, as the board's mesh combining needs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/platform/asset.h"
#include "engine/render/bounds.h"

namespace Engine {

class Mesh;

/// One mesh to combine: which sub-mesh (-1: all of them) and the matrix applied to it.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = -1;
    Matrix4x4 transform = Matrix4x4::Identity();
};

class Mesh : public AssetOf<Mesh> {
public:
    static constexpr std::string_view kAssetTypeName = "Mesh";
    Mesh();
    /// A copy with the same data and a new identity (the per-object instance of a shared mesh).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    // --- vertex data
    // ------------------------------------------------------------------------------
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Replaces the positions. Normals, texture coordinates or colours whose count no longer
    /// matches are dropped, and indices past the new count raise std::out_of_range at the next
    /// SetTriangles or draw; bounds follow the positions.
    void SetVertices(std::vector<Vector3> vertices);
    /// The other attributes: empty, or exactly one per vertex (else std::invalid_argument).
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetColors(std::span<const Color32> colors);

    // --- sub-meshes
    // -------------------------------------------------------------------------------
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Sets the number of sub-meshes (new ones empty, extra ones dropped); at least 1.
    void SetSubMeshCount(int count);
    /// The triangle list of one sub-mesh (three indices a triangle).
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    /// Replaces one sub-mesh's triangles (growing the sub-mesh count when needed). A count that is
    /// not a multiple of three, or an index past the vertices, raises (invalid_argument,
    /// out_of_range) and changes nothing.
    void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh = 0);
    /// Every sub-mesh's triangles, one after the other.
    std::vector<std::uint32_t> triangles() const;

    /// Removes every vertex and triangle (one empty sub-mesh stays).
    void Clear();

    // --- derived data
    // -----------------------------------------------------------------------------
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// The box around the positions.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    /// Merges the instances into this mesh: positions through each matrix (normals through its
    /// rotation and scale), attributes kept where every input has them (else filled: white
    /// colours, zero texture coordinates, up normals). With `mergeSubMeshes` everything becomes one
    /// sub-mesh; else each instance adds its own.
    void CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    /// Unique for the process; back ends key their caches on it.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    /// Reads a mesh file: {"vertices": [[x, y, z], ...], "normals", "uv", "colors" (optional, one
    /// entry per vertex: three, two and four numbers), "subMeshes": [[i, ...], ...]}. Malformed
    /// data raises std::invalid_argument naming the mesh.
    static std::shared_ptr<Mesh> FromJson(std::string_view text, const std::string& name);

private:
    void Changed() { ++version_; }
    void CheckIndices(const std::vector<std::uint32_t>& tris) const;

    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace Engine
