/*
 * Drives the in-level HUD from creation to close. Awake fills the widget references from a path
 * table, sets each button up and draws the counters, then subscribes to the coin-and-key event so
 * later changes redraw them; OnUIClose undoes that subscription. The handlers keep almost no state
 * of their own: they look the client, game manager and audio manager up when tapped and do
 * nothing, or less, when one is absent. What has to outlast the page, the sound choice and the
 * social-connect flag, lives in the encrypted user preferences and is read back from there.
 */
#include "screens/hud/game_board.h"

#include <cstdint>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_config.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/widget_binder.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tween.h"
#include "framework/localization/localized_util.h"
#include "framework/prefs/user_prefs_aes.h"
#include "game/game_manager.h"
#include "screens/audio/audio_manager.h"
#include "screens/boot/mod_menu.h"
#include "screens/screen_seams.h"
#include "services/native/native_module.h"
#include "ui/sprite/gui_grey.h"

namespace {

constexpr const char* kTemplate = "UI/GameBoard";
// This string and the next are the names the settings are stored under. With a changed name the
// earlier value is no longer found, and the getter falls back to its default.
constexpr const char* kNoSoundKey = "isNoSound";
constexpr const char* kShowFacebookKey = "SettingDialog.showFacebook";
constexpr const char* kSocialNetwork = "Facebook";

// Each path spells out the template's hierarchy, so moving a node there means changing its row
// here. btnSetting1 and btnSetting2 are children of imgFrame1 and travel with it when it slides,
// while btnSetting sits outside the mask and stays in place to bring the panel back. moreButton
// has no row because it arrives through the reflected field at the end.
const Engine::WidgetTable<GameBoard> kWidgets =
    Engine::WidgetTable<GameBoard>()
        .Add("txtLevel", &GameBoard::txtLevel, "Top/LevelPill/txtLevel")
        .Add("txtCoinCount", &GameBoard::txtCoinCount, "Top/imgCoinbg/txtCoinCount")
        .Add("imgCoinbg", &GameBoard::imgCoinbg, "Top/imgCoinbg")
        .Add("imgCoinIcon", &GameBoard::imgCoinIcon, "Top/imgCoinbg/imgCoinIcon")
        .Add("imgKey1", &GameBoard::imgKey1, "Top/Keys/KeySlot1/imgKey1")
        .Add("imgKey2", &GameBoard::imgKey2, "Top/Keys/KeySlot2/imgKey2")
        .Add("imgKey3", &GameBoard::imgKey3, "Top/Keys/KeySlot3/imgKey3")
        .Add("imgFrame1", &GameBoard::imgFrame1, "Bottom/SettingsMask/imgFrame1")
        .Add("imgFrame2", &GameBoard::imgFrame2, "Bottom/imgFrame2")
        .Add("btnSetting", &GameBoard::btnSetting, "Bottom/btnSetting")
        .Add("btnSetting1", &GameBoard::btnSetting1, "Bottom/SettingsMask/imgFrame1/btnSetting1")
        .Add("imgHaveSound", &GameBoard::imgHaveSound,
             "Bottom/SettingsMask/imgFrame1/btnSetting1/imgHaveSound")
        .Add("imgNoSound", &GameBoard::imgNoSound,
             "Bottom/SettingsMask/imgFrame1/btnSetting1/imgNoSound")
        .Add("btnSetting2", &GameBoard::btnSetting2, "Bottom/SettingsMask/imgFrame1/btnSetting2")
        .Add("btnPersonality", &GameBoard::btnPersonality, "Bottom/btnPersonality")
        .Add("btnTips", &GameBoard::btnTips, "Bottom/btnTips")
        .Add("btnUndo", &GameBoard::btnUndo, "Bottom/btnUndo");

// Looked up afresh on each call instead of being cached, so the HUD holds no pointer to a client
// that may be replaced. Null means that there is no client or that its module is not set, and
// callers have to test for it.
GameClient::GameModule* Progress() {
    GameClient::Client* client = GameClient::Client::Ins();
    return client != nullptr ? client->Game : nullptr;
}

// Gives a borrowed pointer; the client keeps ownership, so use it at once and do not store it.
const GameClient::ClientConfig* Config() {
    GameClient::Client* client = GameClient::Client::Ins();
    return client != nullptr ? client->Config.get() : nullptr;
}

GameClient::NativeModule* Native() {
    GameClient::Client* client = GameClient::Client::Ins();
    return client != nullptr ? client->Native : nullptr;
}

// Takes the raw result of Ref::Get(), so an unbound widget is skipped and callers need no test of
// their own.
void SetActive(Engine::Component* c, bool active) {
    if (c != nullptr) c->sceneObject().SetActive(active);
}

}  // namespace

// --- opening -----------------------------------------------------------------------------------

void GameBoard::Show() {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("GameBoard.Show: no ModMenu to open \"UI/GameBoard\" on");
        return;
    }
    menu->Cover(std::vector<std::string>{kTemplate}, false);
}

// --- stored settings ---------------------------------------------------------------------------

bool GameBoard::isNoSound() {
    // With nothing stored yet the answer is false, so a new player starts with sound on.
    return ZPlugin::Security::UserPrefsAES::GetBool(kNoSoundKey, false);
}
void GameBoard::SetIsNoSound(bool value) {
    ZPlugin::Security::UserPrefsAES::SetBool(kNoSoundKey, value);
}
bool GameBoard::showFacebook() {
    return ZPlugin::Security::UserPrefsAES::GetBool(kShowFacebookKey, true);
}
void GameBoard::SetShowFacebook(bool value) {
    ZPlugin::Security::UserPrefsAES::SetBool(kShowFacebookKey, value);
}

// --- creation and close ------------------------------------------------------------------------

void GameBoard::Awake() {
    UIBehaviour::Awake();
    // Has to come before the rest of Awake: until the table is bound the references are empty, and
    // the tests below would silently skip the icons, listeners and counters.
    kWidgets.Bind(*this);
    // Every HUD starts with its panel in (the template's place for it).
    isOthersOpen = false;

    // Done ahead of RefreshCoinAndKeyCount below, so the first drawing already reflects whatever
    // this refresh changes in the module.
    if (GameClient::GameModule* game = Progress()) game->RefreshVariableObj();
    ShowSoundIcons();

    const GameClient::ClientConfig* config = Config();
    if (Engine::UI::Button* more = moreButton.Get()) {
        // A missing configuration counts as "not supported", which hides the button instead of
        // leaving it visible without knowing.
        more->sceneObject().SetActive(config != nullptr && config->SupportMoreGame);
        // Captures nothing and finds the native module at the moment of the tap, so it does not
        // depend on this board or on a module seen during Awake.
        more->onClick.AddListener([] {
            if (GameClient::NativeModule* native = Native()) native->MoreGame();
        });
    }
    if (Engine::UI::Button* social = btnSetting2.Get()) {
        social->sceneObject().SetActive(config != nullptr && config->SupportSNS);
        GuiGrey::SetBtnDisableGrey(*social, showFacebook());
        social->onClick.AddListener(this, &GameBoard::OnConnectSNSBtnClick);
    }

    // These five listeners are taken off again in OnUIClose by the same object and method pair; a
    // change to one of them needs the same change there.
    if (btnUndo) btnUndo->onClick.AddListener(this, &GameBoard::OnUndoBtnClick);
    if (btnSetting) btnSetting->onClick.AddListener(this, &GameBoard::BtnOthers);
    if (btnTips) btnTips->onClick.AddListener(this, &GameBoard::TipsAwake);
    if (btnSetting1) btnSetting1->onClick.AddListener(this, &GameBoard::OnSettingSoundBtnClick);
    if (btnPersonality) btnPersonality->onClick.AddListener(this, &GameBoard::OnPersonalBtnClick);

    // Drawn once by hand because the event registered next only reports later changes.
    RefreshCoinAndKeyCount();
    GameClient::GameModule::EventOnRefreshCoinKey.Register(this, &GameBoard::OnRefreshCoinKey);
}

void GameBoard::OnUIClose() {
    UIBehaviour::OnUIClose();
    if (btnUndo) btnUndo->onClick.RemoveListener(this, &GameBoard::OnUndoBtnClick);
    if (btnSetting) btnSetting->onClick.RemoveListener(this, &GameBoard::BtnOthers);
    if (btnTips) btnTips->onClick.RemoveListener(this, &GameBoard::TipsAwake);
    if (btnSetting1) btnSetting1->onClick.RemoveListener(this, &GameBoard::OnSettingSoundBtnClick);
    if (btnPersonality)
        btnPersonality->onClick.RemoveListener(this, &GameBoard::OnPersonalBtnClick);
    // The event is static and does not belong to this board, so the entry must be removed
    // explicitly or it would stay registered after the page has closed.
    GameClient::GameModule::EventOnRefreshCoinKey.Remove(this, &GameBoard::OnRefreshCoinKey);
}

// --- the counters ------------------------------------------------------------------------------

void GameBoard::RefreshCoinAndKeyCount() {
    GameClient::GameModule* game = Progress();
    const auto& culture = Engine::NumberCulture::Current();
    // Without a game module the coin text is emptied. With 120 coins banked and 30 picked up in
    // the run it shows 150.
    if (txtCoinCount) {
        // Summed wide: a purse near the top of its range plus the run's coins does not wrap.
        txtCoinCount->SetText(game != nullptr
                                  ? culture.FormatInteger(static_cast<std::int64_t>(game->Coin()) +
                                                          game->coinGetLastGame)
                                  : std::string());
    }
    if (txtLevel && game != nullptr) {
        // Levels keep counting up over replays of the whole set: were LEVEL_MAX 100, level 5 on
        // the second replay would show 5 + 2 * 100 = 205. Both factors are widened before the
        // multiplication, so the product does not overflow a 32-bit int. Without a game module the
        // label keeps its earlier text.
        const std::int64_t shown =
            static_cast<std::int64_t>(game->Level()) +
            static_cast<std::int64_t>(game->RePlayNum()) * GameClient::GameModule::LEVEL_MAX;
        txtLevel->SetText("Level:" + culture.FormatInteger(shown));
    }
    const std::int64_t keys =
        game != nullptr ? static_cast<std::int64_t>(game->Key()) + game->keyGetLastGame : -1;
    // Only 0, 1 and 2 are shown as they are; every other total becomes 3, so five keys light the
    // same three images as three keys. The -1 used when there is no module takes that last branch
    // too.
    const int shownKeys = keys == 0 ? 0 : keys == 1 ? 1 : keys == 2 ? 2 : 3;
    // The thresholds add up: with two keys the first and second images are on and the third is
    // off.
    SetActive(imgKey1.Get(), shownKeys >= 1);
    SetActive(imgKey2.Get(), shownKeys >= 2);
    SetActive(imgKey3.Get(), shownKeys >= 3);
}

// The event's contents are ignored and the totals are read again from the module, so repeated
// events simply redraw the same numbers.
void GameBoard::OnRefreshCoinKey(const GameClient::ClientEvent& /*e*/,
                                 const GameClient::EventArgs& /*args*/) {
    RefreshCoinAndKeyCount();
}

void GameBoard::CheckKey() {
    if (GameClient::Client::Ins() != nullptr) GameClient::RewardsModule::CheckKey();
}

// --- buttons -----------------------------------------------------------------------------------

void GameBoard::OnUndoBtnClick() {
    // Between a level's unload and the next load there is no board to undo.
    if (Game::GameManager* gm = Game::GameManager::Ins()) gm->Undo();
}

void GameBoard::BtnOthers() {
    // The panel is a rect centred in its mask: its local position is its anchored position.
    if (Engine::UI::Image* frame = imgFrame1.Get()) {
        if (Engine::RectTransform* rect = frame->sceneObject().rectTransform()) {
            // The target follows from the flag before it is flipped: a panel that is in moves to y
            // = -50, one that is out goes back to y = -500.
            Engine::UI::UITween::AnchorPos(*rect, {0.0f, isOthersOpen ? -500.0f : -50.0f}, 0.5f);
        }
    }
    // Flipped at the tap, not at the end of the slide, so a second tap during the movement already
    // picks the opposite target.
    isOthersOpen = !isOthersOpen;
}

void GameBoard::TipsAwake() {
    Game::GameManager* gm = Game::GameManager::Ins();
    // While hints are showing the tap ends here, so the player is not sent through another video
    // for hints already on the board.
    if (gm == nullptr || gm->isShowTips) return;
    GameClient::GameModule::Ads_ShowVideo([] {
        // The video may end after the level has changed: the hints go to the board of the moment.
        if (Game::GameManager* now = Game::GameManager::Ins()) now->TipsAwake();
    });
}

// The choice is stored first because ShowSoundIcons reads it back from the preferences. Tapping
// with sound on turns noSound true, sets both players to volume 0 and swaps the icons; without an
// audio manager the choice is still saved.
void GameBoard::OnSettingSoundBtnClick() {
    const bool noSound = !isNoSound();
    SetIsNoSound(noSound);
    if (AudioManager* audio = AudioManager::Ins()) {
        const float vol = noSound ? 0.0f : 1.0f;
        if (audio->MusicPlayer) audio->MusicPlayer->SetVol(vol);
        if (audio->SfxPlayer) audio->SfxPlayer->SetVol(vol);
    }
    ShowSoundIcons();
}

void GameBoard::OnPersonalBtnClick() {
    Screens::ScreenSeams::Call(Screens::ScreenSeams::ShowPersonalBoard);
}

void GameBoard::OnConnectSNSBtnClick() {
    GameClient::NativeModule* native = Native();
    if (native == nullptr) return;
    // The answer may arrive after the HUD is gone, so the callback holds an Engine::Ref and asks
    // it again instead of using a bare this.
    native->ConnectSNS(kSocialNetwork, [self = Engine::Ref<GameBoard>(this)](
                                           ZPlugin::Data::Json::JObjectPtr answer) {
        // An answer without "Status" counts as a failure.
        if (!answer || !answer["Status"]->OptBool(false)) {
            // The stored flag and the button are left alone on failure, so the player can try
            // again.
            GameClient::Seams::Call(
                GameClient::Seams::ShowTip,
                ZPlugin::Localization::LocalizedUtil::T("GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK"));
            return;
        }
        // Saved even if the board no longer exists; only the button's look below needs a living
        // one.
        SetShowFacebook(false);
        if (GameBoard* board = self.Get()) {
            if (board->btnSetting2) GuiGrey::SetBtnDisableGrey(*board->btnSetting2, false);
        }
    });
}

// Exactly one of the two icons is on after this call, as both are driven by the same stored value.
void GameBoard::ShowSoundIcons() {
    const bool noSound = isNoSound();
    SetActive(imgHaveSound.Get(), !noSound);
    SetActive(imgNoSound.Get(), noSound);
}

// The quoted names are what templates refer to, so renaming a C++ member does not require changing
// them, but changing a string breaks the templates that use it.
ENGINE_REFLECT(GameBoard) {
    Engine::Class<GameBoard, ZUI::UIBehaviour>("GameBoard")
        .Field("moreButton", &GameBoard::moreButton)
        .Method("CheckKey", &GameBoard::CheckKey);
}
