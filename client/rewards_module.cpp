/*
 * Keeps ownership flags, chosen items, purchase counters and the park progress in UserPrefsAES,
 * and builds the catalogue and the chest prizes in code. Init fills RewardList, RefreshList
 * filters it into nowRewardsList, and NotOwned picks one kind from that. The filtered list is a
 * snapshot that SetOwned does not touch, so RefreshList must run after a flag changes and before
 * NotOwned is expected to show it. Prices follow the purchase counters, which are stored apart
 * from the flags.
 */
#include "client/rewards_module.h"

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/random_pick.h"
#include "engine/core/log.h"
#include "framework/prefs/user_prefs_aes.h"

namespace GameClient {

using ZPlugin::Security::UserPrefsAES;

int RewardsModule::nowCarIndex() {
    // Indices start at 1, so with nothing stored the first item is the chosen one; parks and skins
    // do the same.
    return UserPrefsAES::GetInt("nowCarIndex", 1);
}
void RewardsModule::SetNowCarIndex(int value) {
    UserPrefsAES::SetInt("nowCarIndex", value);
}
int RewardsModule::nowParkIndex() {
    return UserPrefsAES::GetInt("nowParkIndex", 1);
}
void RewardsModule::SetNowParkIndex(int value) {
    UserPrefsAES::SetInt("nowParkIndex", value);
}
int RewardsModule::nowSkinIndex() {
    return UserPrefsAES::GetInt("nowSkinIndex", 1);
}
void RewardsModule::SetNowSkinIndex(int value) {
    UserPrefsAES::SetInt("nowSkinIndex", value);
}
int RewardsModule::buyCarNum() {
    // Counters start at 0, which gives the lowest price in getRewardCost.
    return UserPrefsAES::GetInt("buyCarNum", 0);
}
void RewardsModule::SetBuyCarNum(int value) {
    UserPrefsAES::SetInt("buyCarNum", value);
}
int RewardsModule::buyParkNum() {
    return UserPrefsAES::GetInt("buyParkNum", 0);
}
void RewardsModule::SetBuyParkNum(int value) {
    UserPrefsAES::SetInt("buyParkNum", value);
}
int RewardsModule::buySkinNum() {
    return UserPrefsAES::GetInt("buySkinNum", 0);
}
void RewardsModule::SetBuySkinNum(int value) {
    UserPrefsAES::SetInt("buySkinNum", value);
}
float RewardsModule::rewardGetNum() {
    return UserPrefsAES::GetFloat("rewardGet", 0.0f);
}
void RewardsModule::SetRewardGetNum(float value) {
    UserPrefsAES::SetFloat("rewardGet", value);
}

// The caller decides what an unset flag means: the shop cells pass index == 1, while RefreshList
// passes false and leaves out the first items itself.
bool RewardsModule::IsOwned(const std::string& name, bool missing) {
    return UserPrefsAES::GetBool(name, missing);
}
void RewardsModule::SetOwned(const std::string& name, bool owned) {
    UserPrefsAES::SetBool(name, owned);
}

std::vector<PersonalItemData> RewardsModule::getPersonalItems() {
    std::vector<PersonalItemData> list;
    // 12 cars, 12 parks and 5 skins. The capitalised string is the sprite and the lower-case one
    // the flag key, such as "Car3" and "car3"; changing a key would lose the ownership stored
    // under it.
    list.reserve(29);
    for (int i = 1; i <= 12; ++i)
        list.emplace_back(i, RewardType::Car, "Car" + std::to_string(i), "car" + std::to_string(i));
    for (int i = 1; i <= 12; ++i)
        list.emplace_back(i, RewardType::Park, "Park" + std::to_string(i),
                          "park" + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        list.emplace_back(i, RewardType::Skin, "Skin" + std::to_string(i),
                          "skin" + std::to_string(i));
    return list;
}

void RewardsModule::RefreshList() {
    nowRewardsList.clear();
    for (const PersonalItemData& item : RewardList) {
        // The first items may have no stored flag, and read with false they would be listed as
        // still to be won.
        if (item.name == "car1" || item.name == "park1" || item.name == "skin1") continue;
        if (!IsOwned(item.name, false)) nowRewardsList.push_back(item);
    }
}

std::vector<PersonalItemData> RewardsModule::NotOwned(RewardType type) const {
    std::vector<PersonalItemData> out;
    for (const PersonalItemData& item : nowRewardsList)
        if (item.type == type) out.push_back(item);
    return out;
}

// The price depends on how many of the kind were counted before: skins go from 1000 at count 0 to
// 3000 at count 4, parks and cars from 100 at count 0 to 1200 at count 11. Past that the result is
// 0, the same as for a kind that has no price.
int RewardsModule::getRewardCost(RewardType type) {
    switch (type) {
        case RewardType::Skin: {
            const int n = buySkinNum();
            return n <= 4 ? 1000 + 500 * n : 0;
        }
        case RewardType::Park: {
            const int n = buyParkNum();
            return n <= 11 ? 100 + 100 * n : 0;
        }
        case RewardType::Car: {
            const int n = buyCarNum();
            return n <= 11 ? 100 + 100 * n : 0;
        }
        default:
            return 0;
    }
}

// Raises only the counter, and so the next price. Ownership is stored separately, as
// PersonalItem::Filp does.
void RewardsModule::BuySuccessful(RewardType type) {
    switch (type) {
        case RewardType::Skin:
            SetBuySkinNum(buySkinNum() + 1);
            return;
        case RewardType::Park:
            SetBuyParkNum(buyParkNum() + 1);
            return;
        case RewardType::Car:
            SetBuyCarNum(buyCarNum() + 1);
            return;
        default:
            Engine::Log::Error("购买类型错误");
            return;
    }
}

void RewardsModule::RewardGetNumAdd() {
    // From 0 it takes 17 calls to reach the limit of 1: 16 give about 0.96, 17 about 1.02.
    SetRewardGetNum(rewardGetNum() + 0.06f);
}

bool RewardsModule::CheckNewParkBoardShow() {
    if (rewardGetNum() >= 1.0f) {
        // The check uses up the progress, so a second call right after it returns false. Anything
        // above 1 is dropped, such as the 0.02 left after 17 steps.
        SetRewardGetNum(0.0f);
        return true;
    }
    return false;
}

void RewardsModule::ResetGetNum() {
    SetRewardGetNum(0.0f);
}

void RewardsModule::CheckKey() {
    Client* client = Client::Ins();
    // Three keys are enough. None is taken here; RewardItem::Filp spends them one per opened cell.
    if (client && client->Game && client->Game->Key() > 2) Seams::Call(Seams::ShowRewardBoard);
}

std::vector<RewardItemData> RewardsModule::GetBigReward() {
    std::vector<RewardItemData> prizes;
    prizes.reserve(REWARD_COUNT);
    // These eight amounts and the car make up REWARD_COUNT, so the constant has to change with the
    // list. The order is fixed here, with the car last.
    for (int coins : {10, 20, 30, 50, 100, 150, 200, 300})
        prizes.emplace_back(RewardType::Coin, coins);
    prizes.emplace_back(RewardType::Car, RandomPick::Between(0, 11));
    return prizes;
}

void RewardsModule::Init(Action cb) {
    RewardList = getPersonalItems();
    // Needs RewardList filled first, and comes before cb so that whatever cb starts finds both
    // lists ready.
    RefreshList();
    cb();
}

}  // namespace GameClient
