/*
 * Reads and writes the player's saved progress through UserPrefsAES and announces purse changes by
 * raising EventOnRefreshCoinKey. Coins and keys picked up during a run gather in plain fields
 * first and are added to the stored purses when RealGetCoin and RealGetKey run. Dialogs, sound,
 * ads and rendering are reached through Seams, and the ads wrappers first check that the Client
 * and its ads module exist. RefreshVariableObj looks up the tagged objects of a scene and then has
 * ChangeVariable apply the saved looks to them.
 */
#include "client/game_module.h"

#include <algorithm>
#include <array>
#include <limits>

#include "client/client.h"
#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "framework/localization/localized_util.h"
#include "framework/pool/pool.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/u_resources.h"
#include "framework/util/transform_extension_methods.h"

namespace GameClient {

using ZPlugin::Security::UserPrefsAES;

namespace {

// Purses saturate: an overflow would turn a rich player's purse negative.
int SaturatingAdd(int a, int b) {
    // The sum is made in 64 bits, where two ints cannot overflow, and then clamped: 2147483647 + 2
    // gives 2147483649, which comes back as 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// Takes a localization key, not display text; the translation is looked up at the moment the tip
// is shown.
void Tip(std::string_view key) {
    Seams::Call(Seams::ShowTip, ZPlugin::Localization::LocalizedUtil::T(key));
}

}  // namespace

// --- stored values -------------------------------------------------------------------------

int GameModule::Level() const {
    return UserPrefsAES::GetInt("Level", 1);
}
void GameModule::SetLevel(int value) {
    UserPrefsAES::SetInt("Level", value);
}
int GameModule::RePlayNum() const {
    return UserPrefsAES::GetInt("RePlayNum", 0);
}
void GameModule::SetRePlayNum(int value) {
    UserPrefsAES::SetInt("RePlayNum", value);
}
int GameModule::Coin() const {
    // A player with nothing stored yet starts with 50 coins.
    return UserPrefsAES::GetInt("Coin", 50);
}
void GameModule::SetCoin(int value) {
    // Stored before the event is raised, so a listener that calls Coin() reads the new value.
    UserPrefsAES::SetInt("Coin", value);
    EventOnRefreshCoinKey.Trigger();
}
int GameModule::Key() const {
    return UserPrefsAES::GetInt("Key", 0);
}
void GameModule::SetKey(int value) {
    // Every key change in this class ends up here, so the cap holds for all of them: a value of 5
    // is stored as 3.
    if (value > KEY_LIMIT) {
        value = KEY_LIMIT;
        Engine::Log::Info("钥匙已满");
    }
    UserPrefsAES::SetInt("Key", value);
    EventOnRefreshCoinKey.Trigger();
}
std::string GameModule::variableSkinPath() const {
    // The default makes a skin always available to RefreshVariableObj, unlike the car park, which
    // may be unset.
    return UserPrefsAES::GetString("variableSkinPath", "Skin1");
}
void GameModule::SetVariableSkinPath(const std::string& value) {
    UserPrefsAES::SetString("variableSkinPath", value);
}
std::string GameModule::variableEndPath() const {
    return UserPrefsAES::GetString("variableEndPath", "");
}
void GameModule::SetVariableEndPath(const std::string& value) {
    UserPrefsAES::SetString("variableEndPath", value);
}
bool GameModule::IsRemoveAds() const {
    return UserPrefsAES::GetBool("IsRemoveAds", false);
}
void GameModule::SetIsRemoveAds(bool value) {
    UserPrefsAES::SetBool("IsRemoveAds", value);
}

// --- level ---------------------------------------------------------------------------------

void GameModule::EnterNextLevel() {
    const int next = Level() + 1;
    // LEVEL_MAX itself is still played: 199 leads to 200, while 200 gives 201, which adds one
    // replay and goes back to level 1.
    if (next > LEVEL_MAX) {
        SetRePlayNum(RePlayNum() + 1);
        SetLevel(1);
    } else {
        SetLevel(next);
    }
}

// --- coins and keys ------------------------------------------------------------------------

void GameModule::AddCoin(int num) {
    if (num < 0) {
        Engine::Log::Error("增加金币数量有误");
        return;
    }
    SetCoin(SaturatingAdd(Coin(), num));
}

bool GameModule::UseCoin(int num) {
    const int coin = Coin();
    // A purse that is too small is left untouched and no event is raised; a purse equal to the
    // price is enough and ends at 0.
    if (coin < num) return false;
    // Spending is adding the negated price: 50 coins less 30 is 50 + (-30) = 20. The smallest int
    // has no positive counterpart, so negating it would overflow; the largest int stands in for
    // it.
    SetCoin(SaturatingAdd(
        coin, num == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -num));
    // SetCoin has already raised this event, so listeners run twice for one purchase and should
    // refresh from the stored value rather than count calls.
    EventOnRefreshCoinKey.Trigger();
    return true;
}

void GameModule::AddKey(int num) {
    if (num < 0) {
        Engine::Log::Error("增加钥匙数量有误");
        return;
    }
    // Keys beyond the cap are dropped, not kept for later: with 2 held, adding 2 makes 4 and
    // SetKey stores 3.
    SetKey(SaturatingAdd(Key(), num));
}

bool GameModule::UseKey() {
    const int key = Key();
    if (key < 1) return false;
    SetKey(key - 1);
    return true;
}

bool GameModule::UseKey(int num) {
    // Widened to 64 bits so that a negative num of large size cannot overflow the subtraction.
    // With 1 key and num 2 the result is -1 and the call fails without a change.
    const long long left = static_cast<long long>(Key()) - num;
    if (left < 0) return false;
    // Brought back into int range before the cast; SetKey then applies its own, lower cap.
    SetKey(static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())));
    return true;
}

// --- run counters --------------------------------------------------------------------------

void GameModule::GetTempCoin() {
    // Two coins per pickup, held only in memory; the stored purse does not change until
    // RealGetCoin.
    coinGetLastGame = SaturatingAdd(coinGetLastGame, 2);
    EventOnRefreshCoinKey.Trigger();
    Seams::Call(Seams::PlaySound, std::string("Audio/EatCoin"));
}

void GameModule::GetTempKey() {
    keyGetLastGame = SaturatingAdd(keyGetLastGame, 1);
    EventOnRefreshCoinKey.Trigger();
}

void GameModule::ResetTempCoin() {
    coinGetLastGame = 0;
    EventOnRefreshCoinKey.Trigger();
}

void GameModule::ResetTempKey() {
    keyGetLastGame = 0;
    EventOnRefreshCoinKey.Trigger();
}

void GameModule::RealGetCoin() {
    // Adds the whole run counter without clearing it: 50 stored and 6 from the run make 56, and a
    // second call without ResetTempCoin in between would make 62.
    SetCoin(SaturatingAdd(Coin(), coinGetLastGame));
    EventOnRefreshCoinKey.Trigger();
}

void GameModule::RealGetKey() {
    // SetKey caps the total, so 2 stored keys and 2 from the run leave 3.
    SetKey(SaturatingAdd(Key(), keyGetLastGame));
    EventOnRefreshCoinKey.Trigger();
}

// --- gift box ------------------------------------------------------------------------------

void GameModule::CheckGift() {
    ++playerTimes;
    Client* client = Client::Ins();
    // Without a client or a loaded config the limit is 5. The comparison below is strict, so the
    // box then opens on the sixth pass, when playerTimes reaches 6.
    const int limit = client && client->Config ? client->Config->BigRewardShow : 5;
    if (playerTimes > limit) {
        Seams::Call(Seams::ShowBigRewardBoard);
        // Reset after the board call, so code run by that call still sees the count that opened
        // the box.
        playerTimes = 0;
    }
}

// --- ads -----------------------------------------------------------------------------------

void GameModule::Ads_ShowBannerAds() {
    Client* client = Client::Ins();
    // This is a static method, so the flag is read from the client's own GameModule; without one,
    // banners count as allowed.
    if (client == nullptr || (client->Game && client->Game->IsNoADS)) return;
    if (client->Ads) Seams::Call(Seams::AdsShowBanner, *client->Ads, std::string());
}

void GameModule::Ads_HideBannerAds() {
    Client* client = Client::Ins();
    // Not tied to IsNoADS, so a banner already on screen can still be taken down after ads are
    // switched off.
    if (client && client->Ads) Seams::Call(Seams::AdsHideBanner, *client->Ads);
}

void GameModule::ShowInter(const std::string& placement, Action startCb, Action finishCb) {
    Client* client = Client::Ins();
    // Neither callback runs on this path, so a caller must not rely on finishCb alone to carry on.
    if (client == nullptr || client->Ads == nullptr) return;
    // Callers may pass empty actions; each wrapper tests its own before calling it.
    Seams::Call(Seams::AdsShowInter, *client->Ads, placement,
                Action([startCb = std::move(startCb)] {
                    if (startCb) startCb();
                }),
                Action([finishCb = std::move(finishCb)] {
                    if (finishCb) finishCb();
                }));
}

void GameModule::Ads_ShowVideo(Action finishCb, const std::string& placement, Action startCb) {
    Client* client = Client::Ins();
    // The order matters: each test guards the next, and both seams are checked because they are
    // called directly here, not through Seams::Call.
    const bool ready = client && client->Ads && Seams::AdsIsVideoReady && Seams::AdsShowVideo &&
                       Seams::AdsIsVideoReady(*client->Ads, std::string());
    if (!ready) {
        Tip("UI_GAMEMODULE_ADSSHOW_NOREADY");
        return;
    }
    // The callbacks are moved into the lambdas, which own them, so they stay valid if the ad
    // reports back after this method has returned.
    Seams::AdsShowVideo(
        *client->Ads, placement,
        [startCb = std::move(startCb)] {
            if (startCb) startCb();
        },
        [finishCb = std::move(finishCb)](ZPlugin::Data::Json::JObjectPtr answer) {
            // No answer at all counts as not watched.
            if (answer && answer["Status"]->OptBool(false)) {
                if (finishCb) finishCb();
            } else {
                Tip("UI_GAMEMODULE_ADSSHOW_FAIL");
            }
        });
}

void GameModule::RemoveAds() {
    // Only notifies; neither the stored IsRemoveAds value nor the IsNoADS field is written here.
    EventOnRefreshRemoveAds.Trigger();
}

// --- cosmetics -----------------------------------------------------------------------------

void GameModule::RefreshVariableObj() {
    // The references must be refreshed before ChangeVariable runs, since it works on them and not
    // on the tags.
    variableCar = Engine::SceneObject::FindWithTag("VariableCar");
    variableEnd = Engine::SceneObject::FindWithTag("VariableEnd");
    variableBG = Engine::SceneObject::FindWithTag("VariableBG");
    const std::string end = variableEndPath();
    // An empty path means no car park was chosen, so the scene keeps its own look; the skin below
    // is applied in any case.
    if (!end.empty()) ChangeVariable(RewardType::Park, end);
    ChangeVariable(RewardType::Skin, variableSkinPath());
}

void GameModule::ChangeVariable(RewardType type, const std::string& path) {
    switch (type) {
        case RewardType::Skin: {
            // The choice is kept first, so a scene that cannot show it does not lose it.
            SetVariableSkinPath(path);
            Engine::SceneObject* background = variableBG.Get();
            if (background == nullptr) {
                Engine::Log::Error("无法检索到皮肤节点");
                return;
            }
            // The path is the bare skin name as stored, so "Skin1" loads "BG/Skin1".
            auto texture = ZPlugin::Update::UResources::Load("BG/" + path);
            Seams::Call(Seams::SetBackgroundTexture, *background, texture);
            return;
        }
        case RewardType::Park: {
            // As with skins, the choice is stored before the node is looked up; here a missing
            // node is passed over without a log entry.
            SetVariableEndPath(path);
            Engine::SceneObject* end = variableEnd.Get();
            if (end == nullptr) return;
            auto atlas = ZPlugin::Update::UResources::Load("UI");
            // Looked up exactly as spelled, so these names have to match the nodes in the scene.
            static constexpr std::array<std::string_view, 4> kEnds = {"BuleEnd", "GreenEnd",
                                                                      "YellowEnd", "RedEnd"};
            for (std::string_view name : kEnds) {
                Engine::Transform* found =
                    BraeUtility::TransformExtensionMethods::FindInAllChild(end->transform(), name);
                // A colour that is missing or has no child is skipped and the others are still
                // updated. The sprite goes on the first child, not on the named node.
                if (found == nullptr || found->childCount() == 0) continue;
                Seams::Call(Seams::SetRendererSprite, found->GetChild(0).sceneObject(), atlas,
                            path);
            }
            return;
        }
        case RewardType::Car:
            if (variableCar.Get() == nullptr) Engine::Log::Error("无法检索到汽车节点");
            return;
        default:
            Engine::Log::Error("装饰物类型错误");
            return;
    }
}

// --- module --------------------------------------------------------------------------------

void GameModule::Init(Action cb) {
    // The pool's object is marked to survive scene loads, so pooled cars can be reused from level
    // to level. The callback comes last, when carPool is already set.
    Engine::SceneObject* object = Engine::SceneObject::Create("CarPool");
    carPool = object->AddComponent<BraeUtility::Pool>();
    Engine::DontDestroyOnLoad(*object);
    cb();
}

}  // namespace GameClient
