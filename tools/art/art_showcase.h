// A picture of the car models for people: one car of each shape, side by side, rendered by the
// GL back end into a PNG (docs/cars.png).
#pragma once

#include <filesystem>
#include <string>

namespace Art {

/// Renders the cars found under `resources` into `file`; answers the exit status.
int RenderShowcase(const std::filesystem::path& resources, const std::string& file);

}  // namespace Art
