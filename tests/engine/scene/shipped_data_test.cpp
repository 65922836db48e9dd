// The shipped-data check itself. The shipped data names the game's types, so the game's test
// program, which links them, runs the check over assets/ (tests/game/shipped_data_test.cpp).
#include "engine/scene/scene_validation.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;

TEST(ShippedData, TheCheckCatchesABadFile) {
    SceneTest::SceneFixture fixture;
    // The fixtures hold one broken scene and one template where a scene belongs.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "scene_validation";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::string(PARKING_SOURCE_DIR) + "/tests/fixtures/scene",
                          root / "Scenes");
    SceneValidationReport report = ValidateShippedScenes(root);
    std::filesystem::remove_all(root);
    EXPECT_EQ(report.checked, 2);  // Level_1, Menu
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("Game.NoSuchController"), std::string::npos);
    EXPECT_NE(report.problems[1].find("NotAScene.json: a template among the scenes"),
              std::string::npos);
}

}  // namespace
