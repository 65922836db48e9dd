// The two-phase loader: turns a parsed scene or template file (scene_data.h) into dormant object
// trees. Phase one builds every object and component in file order; phase two sets every field
// and reference, so a reference may point anywhere in the file. Nothing runs: the trees stay
// dormant until the caller places them into a scene (Scene::AddRoot), which runs the create and
// enable steps in file order, depth first.
//
// Shipped data must be clean: any problem (unknown type or field, bad value, dangling reference)
// fails the load and builds nothing. Patched data logs each problem as a warning and loads the
// rest, with the affected fields left at their defaults.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/scene_data.h"

namespace Engine {

class SceneObject;

/// Where data comes from, which decides how strictly it is checked.
enum class DataSource { Shipped, Patched };

/// A load that failed; `problems` lists every problem found (for shipped data).
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(const std::string& name, std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

struct BuiltTrees {
    /// Dormant roots in file order; owned by the caller (place them or DestroyImmediate them).
    std::vector<SceneObject*> roots;
    /// Problems that were logged and passed over (patched data only).
    std::vector<std::string> problems;
};

class SceneLoader {
public:
    /// Builds the dormant trees of a parsed file. Raises SceneLoadError for shipped data with
    /// problems (nothing is left behind).
    static BuiltTrees Build(const SceneData& data, DataSource source, const std::string& name);
    /// Parses and builds; a file that cannot be read at all raises SceneFormatError, also for
    /// patched data.
    static BuiltTrees BuildText(std::string_view text, DataSource source, const std::string& name);
};

}  // namespace Engine
