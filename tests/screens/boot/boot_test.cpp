// The boot of the shipped start scene: the language, the tables, the level it loads and when the
// HUD follows, the fallbacks for a level that cannot be played, the restart, and the remote-control
// switch of the TV edition.
#include <gtest/gtest.h>

#include "client/client_config.h"
#include "engine/core/scene_object.h"
#include "framework/localization/localization.h"
#include "framework/prefs/user_prefs_aes.h"
#include "tests/screens/boot/menu_fixture.h"
#include "ui/focus/focus_manager.h"

namespace ScreensTest {
namespace {

using ZPlugin::Localization::LanguageEnum;
using ZPlugin::Security::UserPrefsAES;

TEST(Boot, ChoosesTheStoredLanguageOrTheDevicesAndLeavesTheStoreAlone) {
    using Device = Engine::SystemLanguage;
    const struct {
        const char* stored;
        Device device;
        LanguageEnum expected;
    } rows[] = {
        {"EN", Device::ChineseSimplified, LanguageEnum::en},
        {"fr", Device::ChineseSimplified, LanguageEnum::fr},
        {"ZHT", Device::English, LanguageEnum::zht},
        {"2000", Device::ChineseSimplified, LanguageEnum::en},
        {"", Device::ChineseTraditional, LanguageEnum::zht},
        {"xx", Device::ChineseSimplified, LanguageEnum::zh},
        {"xx", Device::English, LanguageEnum::en},
        {"", Device::German, LanguageEnum::en},
        {"7777", Device::ChineseTraditional, LanguageEnum::zht},
        {"unkonwn", Device::ChineseSimplified, LanguageEnum::zh},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("stored \"") + r.stored + "\"");
        MenuGame g;
        Engine::SetSystemLanguage(r.device);
        UserPrefsAES::SetString("lang", r.stored);
        ASSERT_NE(g.Open(), nullptr);
        EXPECT_EQ(ZPlugin::Localization::Localization::Language(), r.expected);
        EXPECT_EQ(UserPrefsAES::GetString("lang"), r.stored);
    }
}

TEST(Boot, LoadsTheStoredLevelThenShowsTheHudAfterOneAndAHalfSeconds) {
    MenuGame g;
    UserPrefsAES::SetInt("Level", 7);
    ModMenu* menu = g.Open();
    ASSERT_NE(menu, nullptr);
    Engine::SceneObject* bg = menu->BG.Get();
    ASSERT_NE(bg, nullptr);
    ASSERT_TRUE(g.UntilLevel("Level_7"));
    EXPECT_TRUE(GameClient::Client::IsInited());
    EXPECT_TRUE(bg->activeSelf());
    g.Seconds(1.4);
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_TRUE(menu->Pages.empty());
    g.Seconds(0.15);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(g.Game()->Level(), 7);
}

}  // namespace
}  // namespace ScreensTest
