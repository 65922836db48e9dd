// The boot of the shipped start scene: the language, the tables, the level it loads and when the
// HUD follows, the fallbacks for a level that cannot be played, the restart, and the remote-control
// switch of the TV edition.
#include <gtest/gtest.h>

#include "client/client_config.h"
#include "engine/core/scene_object.h"
#include "engine/platform/asset.h"
#include "engine/platform/file_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/font.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/key_asset.h"
#include "framework/localization/localization.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/patch_writer.h"
#include "framework/resources/u_resources.h"
#include "screens/boot/mod_tip.h"
#include "screens/hud/game_board.h"
#include "tests/screens/boot/menu_fixture.h"
#include "ui/focus/focus_manager.h"
#include "ui/scripts/scene_scripts.h"
#include "ui/sprite/pot_sprite.h"

namespace ScreensTest {
namespace {

using ZPlugin::Localization::LanguageEnum;
using ZPlugin::Security::UserPrefsAES;

// Each row boots a fresh `MenuGame`, with the device language and the stored value set before
// `Open`, because the boot makes its choice there.
TEST(Boot, ChoosesTheStoredLanguageOrTheDevicesAndLeavesTheStoreAlone) {
    using Device = Engine::SystemLanguage;
    // The rows cover three cases: a stored code is matched whatever its case ("EN", "fr"), "2000"
    // selects English even on a Chinese device, and an empty or unknown value falls back to the
    // device. With "7777" stored on a Traditional Chinese device the result is `zht`; a German
    // device with nothing stored gets `en`.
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
        // An unusable value has to survive too: "xx" still reads "xx" after the boot fell back to
        // the device's language.
        EXPECT_EQ(UserPrefsAES::GetString("lang"), r.stored);
    }
}

TEST(Boot, WithoutItsKeysTheBootStopsOnItsBackground) {
    MenuGame g;
    // The loader is replaced before `Open` and answers `nullopt` whatever name it is asked for, so
    // the boot finds no key material at all.
    ZPlugin::Security::SetKeyAssetLoader(
        [](std::string_view) -> std::optional<ZPlugin::Security::KeyMaterial> {
            return std::nullopt;
        });
    ModMenu* menu = g.Open();
    g.Seconds(2);
    // The empty loader goes back in before the first ASSERT. A failed ASSERT returns from the test
    // at once and would skip this line, leaving the replacement installed.
    ZPlugin::Security::SetKeyAssetLoader({});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GameClient::Client::Ins(), nullptr);
    EXPECT_EQ(MenuGame::ActiveScene(), "Menu");
    EXPECT_TRUE(menu->BG->activeSelf());
    // Exactly one error over the two seconds: the failure must be reported, and must not be
    // repeated frame after frame.
    EXPECT_EQ(g.rec.errors.size(), 1u) << g.ErrorsText();
}

TEST(Boot, LoadsTheTablesAndEmptiesThemWithTheStack) {
    MenuGame g;
    ModMenu* menu = g.Open();
    ASSERT_NE(menu, nullptr);
    // The reference is taken before the menu's root is destroyed and read afterwards, so the test
    // relies on the dictionary object outliving the stack. Only its entries go away.
    auto& dict = ZPlugin::Localization::LocalizedDict::Ins().Dict;
    // One key of each table.
    for (const char* key :
         {"Wicket_Agreement_Agree", "UI_GAMEMODULE_ADSSHOW_NOREADY", "GamePassDialog_WinTxt"})
        EXPECT_TRUE(dict.count(key)) << key;
    // The whole tree goes, from the root above the menu. The frame that follows gives a deferred
    // destruction time to run before the dictionary is checked.
    Engine::Destroy(&menu->transform().root().sceneObject());
    g.Frames(1);
    EXPECT_TRUE(dict.empty());
}

// Two neighbouring pairs are enough to fix the order of all three tables: if Quill comes before
// Script and Script before UIPrefab, Quill also comes before UIPrefab.
TEST(Boot, LoadsTheTablesInQuillScriptUIPrefabOrder) {
    // A key in two tables keeps the text of the one loaded later.
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"QuillText", "ScriptText"}, {"ScriptText", "UIPrefabText"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.second);
        MenuGame g;
        Engine::FileSystem::CreateDirectories(ZPlugin::Update::ResManager::FullDownloadDir());
        // Both tables of the pair get the same extra key, each with its own table name as the
        // text. In the first pair the dictionary can only end with "ScriptText" if that table was
        // loaded after "QuillText". The rest of each shipped table is kept, so the boot still
        // finds its usual texts.
        for (const char* table : {p.first, p.second}) {
            const std::string path = std::string("zh/") + table;
            auto shipped = ZPlugin::Update::UResources::Load<Engine::TextAsset>(path);
            ASSERT_TRUE(shipped);
            auto text = ZPlugin::Data::Json::JObject::Parse(shipped->Text());
            text->Set("ORDER_PROBE", std::string(table));
            // The patch's file name is the resource path with "_!_" in place of the slash:
            // "zh/QuillText" is written as "zh_!_QuillText". The path given to `Build` keeps the
            // slash.
            Engine::FileSystem::WriteAllText(
                ZPlugin::Update::ResManager::FullDownloadDir() / (std::string("zh_!_") + table),
                ZPlugin::Update::PatchWriter::Build(path, "txt", text->ToString()));
        }
        // The directory is read after both patches are written and before `Open`, so that they are
        // known when the boot loads its tables.
        ZPlugin::Update::ResManager::Ins().ReadDownloadDir();
        ASSERT_NE(g.Open(), nullptr);
        EXPECT_EQ(ZPlugin::Localization::LocalizedDict::Ins().Dict["ORDER_PROBE"], p.second);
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
    // The skins are chosen once the level is in and before the HUD comes; the texture and sprite
    // checks at the end look for these two names.
    g.Game()->SetVariableSkinPath("Skin2");
    g.Game()->SetVariableEndPath("Park3");
    EXPECT_TRUE(bg->activeSelf());
    // The two waits bracket the delay: at 1.4 s the background must still cover the level with no
    // page open, and at 1.55 s it must be gone with the HUD as the only page.
    g.Seconds(1.4);
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_TRUE(menu->Pages.empty());
    g.Seconds(0.15);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(g.Game()->Level(), 7);
    ASSERT_EQ(menu->Pages.size(), 1u);
    EXPECT_EQ(MenuGame::Count<GameBoard>(), 1);
    EXPECT_EQ(g.UnexpectedErrors(), "");

    // The level shows the chosen background and park skins.
    Engine::SceneObject* plane = Engine::SceneObject::FindWithTag("VariableBG");
    ASSERT_NE(plane, nullptr);
    auto* quad = plane->GetComponent<ZPlugin::PotSprite>();
    ASSERT_TRUE(quad != nullptr && quad->Texture());
    EXPECT_EQ(quad->Texture()->Name(), "Skin2");
    Engine::SceneObject* ends = Engine::SceneObject::FindWithTag("VariableEnd");
    ASSERT_TRUE(ends != nullptr && ends->transform().childCount() > 0);
    // The park mark is the first child of the first child of the tagged object, so this lookup
    // depends on the order of children in the level scene.
    auto* mark = ends->transform()
                     .GetChild(0)
                     .GetChild(0)
                     .sceneObject()
                     .GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(mark != nullptr && mark->sprite);
    EXPECT_EQ(mark->sprite->Name(), "Park3");
}

TEST(Boot, ALevelThatCannotBePlayedLoadsLevelOneAndKeepsTheStoredValue) {
    int missing = 0;  // a level the build does not ship yet, when there is one
    // The search stops at the first level that cannot be loaded. When all of them load, `missing`
    // stays 0 and only the three fixed values are tried.
    for (int n = 1; n <= GameClient::GameModule::LEVEL_MAX && missing == 0; ++n)
        if (!Engine::SceneManager::Get().CanLoad("Level_" + std::to_string(n))) missing = n;
    std::vector<int> stored{0, 201, -3};
    if (missing != 0) stored.push_back(missing);
    for (const int level : stored) {
        SCOPED_TRACE(level);
        MenuGame g;
        UserPrefsAES::SetInt("Level", level);
        ASSERT_NE(g.Open(), nullptr);
        ASSERT_TRUE(g.UntilLevel("Level_1"));
        g.Seconds(1.6);
        EXPECT_EQ(MenuGame::Count<GameBoard>(), 1);
        // The default of 1 differs from 0, 201 and -3, so a boot that erased the key instead of
        // keeping it would fail here.
        EXPECT_EQ(UserPrefsAES::GetInt("Level", 1), level);
        // The two kinds of failure are reported differently: a level without a scene is named by
        // its scene, as "Level_" and the number, while a value such as -3 appears as "stored level
        // -3".
        const std::string named =
            (missing != 0 && level == missing ? "Level_" : "stored level ") + std::to_string(level);
        EXPECT_NE(g.ErrorsText().find(named), std::string::npos) << g.ErrorsText();
    }
}

TEST(Boot, TheDeveloperLevelIsStoredOnceAndKeepsCoinsAndKeys) {
    MenuGame g;
    UserPrefsAES::SetInt("Level", 2);
    UserPrefsAES::SetInt("CoinCount", 40);
    // Set before `Open`, and different from the stored level 2, so reaching `Level_5` shows that
    // the developer level won.
    ModMenu::developerLevel = 5;
    ASSERT_NE(g.Open(), nullptr);
    ASSERT_TRUE(g.UntilLevel("Level_5"));
    EXPECT_EQ(g.Game()->Level(), 5);
    EXPECT_EQ(UserPrefsAES::GetInt("CoinCount", 0), 40);
    // The field is static and outlives this `MenuGame`. Left at 5, it would still be there for the
    // next boot in the same process.
    EXPECT_EQ(ModMenu::developerLevel, 0);
}

TEST(Boot, ARestartBuildsOneRootOneStackAndOneHud) {
    MenuGame g;
    UserPrefsAES::SetInt("Level", 3);
    ASSERT_NE(g.Open(), nullptr);
    ASSERT_TRUE(g.UntilLevel("Level_3"));
    g.Seconds(1.6);
    ASSERT_EQ(MenuGame::Count<GameBoard>(), 1);
    // The second round starts from a game that was itself restarted, so objects left over by one
    // restart would show up in the counts.
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        GameClient::Client::RestartGame();
        // `Level_3` is already loaded when the restart is asked for. These frames let the restart
        // begin, so that the wait below is not met by the old scene.
        g.Frames(2);
        ASSERT_TRUE(g.UntilLevel("Level_3"));
        g.Seconds(1.6);
        EXPECT_EQ(MenuGame::Count<ModMenu>(), 1);
        EXPECT_EQ(MenuGame::Count<ModTip>(), 1);
        EXPECT_EQ(MenuGame::Count<GameBoard>(), 1);
        EXPECT_EQ(MenuGame::Count<GameClient::Client>(), 1);
        EXPECT_EQ(MenuGame::Count<Game::DontDestroyThis>(), 1);  // the UI root
    }
    EXPECT_EQ(g.UnexpectedErrors(), "");
}

TEST(Boot, TheTvEditionSwitchesRemoteNavigationOnBeforeAnyScreenOpens) {
    for (const bool tv : {false, true}) {
        SCOPED_TRACE(tv);
        MenuGame g;
        // The TV edition's build configuration, arrived as a patch.
        auto shipped = ZPlugin::Update::UResources::Load<Engine::TextAsset>(
            GameClient::ClientConfig::ASSET_NAME);
        ASSERT_TRUE(shipped);
        // The configuration is stored enciphered, so it is deciphered, changed in one field and
        // encrypted again before it becomes a patch. `TVMode` is written for false as well, which
        // keeps the result independent of the shipped value.
        auto config = GameClient::ClientConfig::Decipher(shipped->Text());
        config->Set("TVMode", tv);
        Engine::FileSystem::CreateDirectories(ZPlugin::Update::ResManager::FullDownloadDir());
        Engine::FileSystem::WriteAllText(
            ZPlugin::Update::ResManager::FullDownloadDir() / "ClientConfig",
            ZPlugin::Update::PatchWriter::Build(
                "ClientConfig", "txt",
                ZPlugin::Security::DESUtil::DefaultEncrypt(config->ToString())));
        ZPlugin::Update::ResManager::Ins().ReadDownloadDir();
        bool enabledAtHud = false;
        ASSERT_NE(g.Open(), nullptr);
        ASSERT_TRUE(g.runner.StepUntil(
            [&] {
                auto* focus = ZPlugin::Focus::FocusManager::Existing();
                // The flag is overwritten at each check, before the HUD is counted, so its final
                // value belongs to the check that first saw the HUD. A manager that does not exist
                // counts as switched off.
                enabledAtHud = focus != nullptr && focus->Enable();
                return MenuGame::Count<GameBoard>() > 0;
            },
            600));
        EXPECT_EQ(enabledAtHud, tv);
    }
}

// The app's headless start (`--headless --frames 1`) draws no text: the 5 MB CJK font is left
// unread. The frame that first lays out a text reads it.
TEST(Boot, TheFirstFrameLeavesTheFontFileUnread) {
    MenuGame g;
    if (!Engine::UI::InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    const auto font = Engine::UI::Font::Current();
    // The scene is loaded directly, so that the single frame stepped below is the only one the
    // test runs before it looks at the font.
    auto op = Engine::SceneManager::Get().LoadScene("Menu");
    ASSERT_TRUE(op->error().empty()) << op->error();
    g.Frames(1);
    EXPECT_FALSE(font->isLoaded());
    EXPECT_EQ(font->fileReads(), 0);
    ASSERT_TRUE(g.UntilLevel("Level_1"));
    g.Frames(120);
    // Still one read after 120 more frames: texts laid out later use the font already in memory.
    EXPECT_EQ(font->fileReads(), 1);
    // The fonts are installed through static functions and would outlast this test, so the
    // language fonts and the default are cleared for the tests that follow.
    for (const char* lang : {"zh-CN", "zh-TW", "en"})
        Engine::UI::Font::SetLanguageFont(lang, nullptr);
    Engine::UI::Font::SetDefaultFont(nullptr);
}

}  // namespace
}  // namespace ScreensTest
