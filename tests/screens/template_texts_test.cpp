// Every shipped screen template, opened under the start scene's screen stack once the boot has
// loaded the tables, shows on each keyed label the table's text of its key, in Chinese and in
// English: no label shows a key or the design-time text of another language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_util.h"
#include "framework/localization/text_helper.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/u_resources.h"
#include "screens/boot/mod_menu.h"
#include "tests/screens/boot/menu_fixture.h"

namespace ScreensTest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedTemplates() {
    std::vector<std::string> names;
    const fs::path root = fs::path(PARKING_SOURCE_DIR) / "assets/Resources";
    for (const auto& e : fs::recursive_directory_iterator(root / "UI")) {
        if (e.path().extension() != ".json") continue;
        names.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedTemplates, KeyedLabelsShowTheirTableTextInChineseAndEnglish) {
    const std::vector<std::string> templates = ShippedTemplates();
    ASSERT_GE(templates.size(), 15u);
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        MenuGame g;
        ZPlugin::Security::UserPrefsAES::SetString("lang", lang);
        ASSERT_NE(g.Open(), nullptr);
        ASSERT_TRUE(g.UntilLevel("Level_1"));
        int labels = 0;
        for (const std::string& name : templates) {
            SCOPED_TRACE(name);
            auto tmpl = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(name);
            ASSERT_TRUE(tmpl);
            Engine::SceneObject* made = Engine::Instantiate(*tmpl, &ModMenu::Ins()->transform());
            ASSERT_NE(made, nullptr);
            // Pages and panels that start hidden show their labels once opened: open them all.
            for (Engine::Transform* t : made->GetComponentsInChildren<Engine::Transform>(true))
                t->sceneObject().SetActive(true);
            g.Frames(1);
            for (auto* helper : made->GetComponentsInChildren<ZLocalization::TextHelper>(true)) {
                const std::string shown = ZPlugin::Localization::LocalizedUtil::T(helper->Key);
                EXPECT_NE(shown, helper->Key) << helper->Key << " is in no loaded table";
                auto* text = helper->GetComponent<Engine::UI::Text>();
                ASSERT_NE(text, nullptr) << helper->Key;
                EXPECT_EQ(text->text(), shown) << helper->Key;
                ++labels;
            }
            Engine::Destroy(made);
            g.Frames(1);
        }
        EXPECT_GE(labels, 50);
    }
}

}  // namespace
}  // namespace ScreensTest
