/*
 * Walks the Scenes and Resources folders and puts each scene or template through the stages of a
 * real load: parsing, a shape test, conversion to SceneData and a build whose trees are then
 * discarded. A file that fails a stage adds a line to the report and the walk goes on with the
 * next one.
 */
#include "engine/scene/scene_validation.h"

#include <algorithm>
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/file_system.h"
#include "engine/reflect/json_io.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_types.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Tests the shape only: a "schema" member plus "root" or "objects". An object with "schema" alone
// is not a scene.
bool IsSceneDocument(const JsonPtr& doc) {
    return doc && doc->IsObject() && JsonIO::Member(*doc, "schema") &&
           (JsonIO::Member(*doc, "root") || JsonIO::Member(*doc, "objects"));
}

}  // namespace

SceneValidationReport ValidateShippedScenes(const fs::path& assetsRoot) {
    SceneValidationReport report;
    for (const char* folder : {"Scenes", "Resources"}) {
        const bool scenes = std::string_view(folder) == "Scenes";
        std::error_code ec;
        if (!fs::is_directory(assetsRoot / folder, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(assetsRoot / folder)) {
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        }
        // Directory iteration has no set order; sorting keeps the problem list the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = fs::relative(file, assetsRoot).generic_string();
            try {
                JsonPtr doc = JsonIO::Parse(FileSystem::ReadAllText(file));
                if (!IsSceneDocument(doc)) {
                    if (scenes) report.problems.push_back(name + ": not a scene file");
                    continue;
                }
                SceneData data = SceneData::FromJson(doc, name);
                if (scenes && data.isTemplate) {
                    report.problems.push_back(name + ": a template among the scenes");
                    continue;
                }
                BuiltTrees built = SceneLoader::Build(data, DataSource::Shipped, name);
                for (SceneObject* r : built.roots)
                    DisposeDormant(r);
                // Reached only when parsing, conversion and build have all succeeded, so a file
                // that fails is not counted.
                ++report.checked;
            } catch (const std::exception& e) {
                // Configuration text under Resources may be any JSON; scene files may not.
                if (scenes || dynamic_cast<const SceneLoadError*>(&e) ||
                    dynamic_cast<const SceneFormatError*>(&e)) {
                    report.problems.push_back(e.what());
                }
            }
        }
    }
    return report;
}

}  // namespace Engine
