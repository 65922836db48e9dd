// Every scene and template that ships must load cleanly: no unknown type or field, no bad value,
// no dangling reference. The list grows with the data.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/platform/file_system.h"
#include "engine/reflect/json_io.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

// Scene and template files are the JSON objects with a "schema" and "root" or "objects"; other
// JSON under Resources (configuration, tables) is no business of the loader.
bool IsSceneFile(const JsonPtr& doc) {
    return doc && doc->IsObject() && JsonIO::Member(*doc, "schema") &&
           (JsonIO::Member(*doc, "root") || JsonIO::Member(*doc, "objects"));
}

TEST(ShippedData, EverySceneAndTemplateLoadsStrictly) {
    SceneTest::SceneFixture fixture;
    const fs::path assets = fs::path(PARKING_SOURCE_DIR) / "assets";
    int checked = 0;
    for (const char* folder : {"Scenes", "Resources"}) {
        if (!fs::is_directory(assets / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string name = fs::relative(entry.path(), assets).generic_string();
            SCOPED_TRACE(name);
            const std::string text = FileSystem::ReadAllText(entry.path());
            JsonPtr doc;
            try {
                doc = JsonIO::Parse(text);
            } catch (const std::exception& e) {
                if (std::string(folder) == "Scenes") ADD_FAILURE() << e.what();
                continue;
            }
            if (!IsSceneFile(doc)) {
                if (std::string(folder) == "Scenes") ADD_FAILURE() << "not a scene file";
                continue;
            }
            try {
                BuiltTrees built =
                    SceneLoader::Build(SceneData::FromJson(doc, name), DataSource::Shipped, name);
                for (SceneObject* r : built.roots)
                    DestroyImmediate(r);
                ++checked;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    RecordProperty("checked", checked);
}

}  // namespace
