// Small meshes built by code: a box and a quad, with normals, texture coordinates and white
// vertex colours. Clockwise triangles face outwards (left-handed frame).
#pragma once

#include <memory>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/mesh.h"

namespace Engine::Primitives {

/// A box of `size` centred on the origin: 24 vertices (four per face), 12 triangles.
std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
/// A quad of `size` in the XY plane centred on the origin, facing -Z (towards a default camera):
/// vertices bottom left, top left, top right, bottom right with texture coordinates (0, 0),
/// (0, 1), (1, 1), (1, 0); triangles (0, 1, 2) and (2, 3, 0).
std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1});

}  // namespace Engine::Primitives
