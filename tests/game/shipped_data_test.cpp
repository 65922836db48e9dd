// Every scene and template that ships must load cleanly: no unknown type or field, no bad value,
// no dangling reference. It runs here because this test program links every type the data
// names; the list grows with the data.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_validation.h"

namespace {

TEST(ShippedData, EverySceneAndTemplateLoadsStrictly) {
    Engine::HeadlessRunner runner(1.0 / 60.0);
    Engine::SceneManager::Get().SetDataSource(Engine::DataSource::Shipped);
    Engine::SceneValidationReport report =
        Engine::ValidateShippedScenes(std::string(PARKING_SOURCE_DIR) + "/assets");
    for (const std::string& p : report.problems)
        ADD_FAILURE() << p;
    RecordProperty("checked", report.checked);
}

}  // namespace
