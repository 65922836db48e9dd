// The hole overlay's prepared frame: twelve vertices and eight triangles around a rectangular
// hole. The outer corners (0 top right, 1 top left, 2 bottom right, 3 bottom left) and the
// hole's corners (4 and 8 top right, 5 and 9 top left, 6 and 10 bottom left, 7 and 11 bottom
// right, each twice) are placed by the overlay at run time; the file gives a unit frame, white
// vertex colours, and the triangles facing a camera that looks along +z. Its material is a
// transparent black on the UI shader (drawn over everything, times the vertex colour): a frame
// without vertex colours dims by three quarters, a DarkHole by three quarters of its Alpha.
#pragma once

#include <string>

#include "tools/art/art_models.h"

namespace Art {

inline constexpr const char* kDarkHoleMesh = "Art/Meshes/DarkHole";
inline constexpr const char* kDarkHoleMaterial = "Art/Materials/DarkHole";

inline std::string DarkHoleMeshJson() {
    return "{\"vertices\": [[1, 1, 0], [-1, 1, 0], [1, -1, 0], [-1, -1, 0], "
           "[0.5, 0.5, 0], [-0.5, 0.5, 0], [-0.5, -0.5, 0], [0.5, -0.5, 0], "
           "[0.5, 0.5, 0], [-0.5, 0.5, 0], [-0.5, -0.5, 0], [0.5, -0.5, 0]],\n"
           " \"colors\": [[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], "
           "[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], "
           "[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1]],\n"
           // Top band, right band (through 8 and 11), bottom band, left band (through 9, 10).
           " \"subMeshes\": [[1, 0, 4, 1, 4, 5, 0, 2, 11, 0, 11, 8, 2, 3, 6, 2, 6, 7, "
           "3, 1, 9, 3, 9, 10]]}\n";
}

inline std::string DarkHoleMaterialJson() {
    return "{\"shader\": \"UI/Default\", \"color\": [0, 0, 0, 0.75]}\n";
}

}  // namespace Art
