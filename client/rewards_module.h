// Cosmetics and rewards: the catalogue of 12 cars, 12 car-park looks and 5
// background skins, the chosen item of each kind, the purchase counters that
// set the shop prices, the new-car-park progress that grows with every won
// level, and the prize list of the key chest. Ownership of an item is a stored
// flag named after it; the first item of each kind is owned from the start.
#pragma once

#include <string>
#include <vector>

#include "client/base_module.h"
#include "client/reward_type.h"

namespace GameClient {

class RewardsModule : public BaseModule {
public:
    static constexpr int REWARD_COUNT = 9;
    static constexpr int DOUBLE_COIN_LIMIT = 20;

    /// The catalogue, in catalogue order.
    std::vector<PersonalItemData> RewardList;
    /// The entries not yet owned, in catalogue order, without the three starting items.
    std::vector<PersonalItemData> nowRewardsList;

    // --- stored values -------------------------------------------------------------------
    static int nowCarIndex();
    static void SetNowCarIndex(int value);
    static int nowParkIndex();
    static void SetNowParkIndex(int value);
    static int nowSkinIndex();
    static void SetNowSkinIndex(int value);
    static int buyCarNum();
    static void SetBuyCarNum(int value);
    static int buyParkNum();
    static void SetBuyParkNum(int value);
    static int buySkinNum();
    static void SetBuySkinNum(int value);
    static float rewardGetNum();
    static void SetRewardGetNum(float value);

    /// Whether the item is owned; a missing flag reads as `missing`.
    static bool IsOwned(const std::string& name, bool missing);
    static void SetOwned(const std::string& name, bool owned);
    /// As the shop cells read it: a missing flag is owned for index 1 only.
    static bool IsOwned(const PersonalItemData& item) {
        return IsOwned(item.name, item.index == 1);
    }

    // --- catalogue -------------------------------------------------------------------------
    /// A new catalogue list.
    static std::vector<PersonalItemData> getPersonalItems();
    /// Rebuilds nowRewardsList from the stored flags.
    void RefreshList();
    /// The candidates of one kind among the items not yet owned, in catalogue order.
    std::vector<PersonalItemData> NotOwned(RewardType type) const;

    // --- shop ------------------------------------------------------------------------------
    /// The price of the next item of a kind (0 once the kind is sold out).
    static int getRewardCost(RewardType type);
    /// Counts a purchase of a kind.
    static void BuySuccessful(RewardType type);

    // --- new-car-park progress ---------------------------------------------------------------
    /// +0.06 per won level.
    static void RewardGetNumAdd();
    /// True (and the progress restarts) once the progress has reached 1.
    static bool CheckNewParkBoardShow();
    static void ResetGetNum();

    // --- key chest -------------------------------------------------------------------------
    /// Opens the key chest when the key purse holds more than 2 keys.
    static void CheckKey();
    /// The 9 key-chest prizes: eight coin amounts and a car.
    static std::vector<RewardItemData> GetBigReward();

    // --- module ----------------------------------------------------------------------------
    void Init(Action cb) override;
    void Ready() override {}
    void Destroy() override {}
};

}  // namespace GameClient
