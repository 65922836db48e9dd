#include "engine/core/project_settings.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class ProjectSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { ProjectSettings::Get().ResetToDefaults(); }
    ProjectSettings& s = ProjectSettings::Get();
};

TEST_F(ProjectSettingsTest, TheShippedFileNamesTheGameLayersAndTags) {
    s.LoadFromFile(std::string(PARKING_SOURCE_DIR) + "/assets/ProjectSettings.json");
    EXPECT_EQ(s.NameToLayer("Default"), 0);
    EXPECT_EQ(s.NameToLayer("UI"), 5);
    // The drawing ray's mask 0xE00 must cover cars, ground and parking ends.
    EXPECT_EQ(LayerMask::GetMask({"Car", "Plane", "End"}), 0xE00u);
    EXPECT_NE(s.NameToLayer("Wall"), -1);
    EXPECT_NE(s.NameToLayer("Obstacle"), -1);
    for (const char* tag : {"Untagged", "MainCamera", "VariableBG", "VariableCar", "VariableEnd"})
        EXPECT_TRUE(s.HasTag(tag)) << tag;
    EXPECT_EQ(s.NameToLayer(""), -1);
    EXPECT_EQ(s.LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask({"Car", "NoSuchLayer"}), LayerMask::Bit(9));
}

TEST_F(ProjectSettingsTest, BadInputIsRefusedAndChangesNothing) {
    s.LoadFromText(R"({"layers": ["Default", "A"], "tags": ["Keep"]})");
    const char* bad[] = {
        "not json",
        "[1, 2]",
        R"({"layers": "Default"})",
        R"({"layers": [1]})",
        R"({"tags": [""]})",
        R"({"tags": {"a": 1}})",
        R"({"layers": ["0","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15",
                       "16","17","18","19","20","21","22","23","24","25","26","27","28","29",
                       "30","31","32"]})",
    };
    for (const char* text : bad) {
        EXPECT_THROW(s.LoadFromText(text), std::invalid_argument) << text;
        EXPECT_EQ(s.NameToLayer("A"), 1) << text;
        EXPECT_TRUE(s.HasTag("Keep")) << text;
    }
    EXPECT_TRUE(s.HasTag("Untagged"));  // always defined
    EXPECT_THROW(s.LoadFromFile("/nonexistent/ProjectSettings.json"), std::runtime_error);
}

}  // namespace
}  // namespace Engine
