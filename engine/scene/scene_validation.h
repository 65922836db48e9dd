// The check that shipped data is clean: every scene file under assets/Scenes/ and every template
// under assets/Resources/ must load strictly (no unknown type or field, no bad value, no dangling
// reference). A test runs it in every test program that links the libraries whose types the data
// names, so it grows with the data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct SceneValidationReport {
    int checked = 0;                    // scene and template files loaded
    std::vector<std::string> problems;  // "Scenes/Level_3.json: ..." per failing file
};

/// Loads every scene and template file below `assetsRoot` strictly and destroys what it built.
/// Other JSON files under Resources (configuration, tables) are passed over; under Scenes every
/// .json file must be a scene. Needs a running world (a HeadlessRunner).
SceneValidationReport ValidateShippedScenes(const std::filesystem::path& assetsRoot);

}  // namespace Engine
