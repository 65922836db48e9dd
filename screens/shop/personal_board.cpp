/*
 * Builds the cosmetics shop and handles its tabs, preview and purchases. Awake copies the
 * catalogue, makes one cell per usable entry in the grid of its kind and wires the buttons. From
 * then on nowType is the state everything shares: a tab tap sets it through SelectTab, and
 * RefreshCoin, RefreshImg and OnBuyBtnClick all read it, so it has to be right before any of them
 * runs. A purchase charges the player, reveals a random cell that is not yet unlocked, reports the
 * sale and then redraws the price.
 */
#include "screens/shop/personal_board.h"

#include <string>

#include "client/game_module.h"
#include "client/personal_item.h"
#include "client/random_pick.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/widget_binder.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_util.h"
#include "framework/resources/atlas.h"
#include "framework/resources/u_resources.h"
#include "screens/boards/board_support.h"
#include "screens/common/common_tip.h"

using GameClient::PersonalItemData;
using GameClient::RewardsModule;
using GameClient::RewardType;

namespace {

// The table is built on the first call and then reused, so nothing is constructed before the shop
// is first opened.
const Engine::WidgetTable<PersonalBoard>& Widgets() {
    static const auto table =
        Engine::WidgetTable<PersonalBoard>()
            .Add("btnMidBtn1", &PersonalBoard::btnMidBtn1, "Frame/Tabs/btnMidBtn1")
            .Add("btnMidBtn2", &PersonalBoard::btnMidBtn2, "Frame/Tabs/btnMidBtn2")
            .Add("btnMidBtn3", &PersonalBoard::btnMidBtn3, "Frame/Tabs/btnMidBtn3")
            .Add("transCar", &PersonalBoard::transCar, "Frame/Panels/transCar")
            .Add("transPark", &PersonalBoard::transPark, "Frame/Panels/transPark")
            .Add("transBGIMG", &PersonalBoard::transBGIMG, "Frame/Panels/transBGIMG")
            .Add("transCarGroup", &PersonalBoard::transCarGroup,
                 "Frame/Panels/transCar/transCarGroup")
            .Add("transParkGroup", &PersonalBoard::transParkGroup,
                 "Frame/Panels/transPark/transParkGroup")
            .Add("transBGIMGGroup", &PersonalBoard::transBGIMGGroup,
                 "Frame/Panels/transBGIMG/transBGIMGGroup")
            .Add("rImgNowItem", &PersonalBoard::rImgNowItem, "Frame/Preview/rImgNowItem")
            .Add("imgNowItemIcon", &PersonalBoard::imgNowItemIcon, "Frame/Preview/imgNowItemIcon")
            .Add("transbody", &PersonalBoard::transbody, "PreviewStage/transbody")
            .Add("txtCoinCount", &PersonalBoard::txtCoinCount, "Frame/CoinBar/txtCoinCount")
            .Add("btnGetReward", &PersonalBoard::btnGetReward, "Frame/btnGetReward")
            .Add("txtGetTxtNum", &PersonalBoard::txtGetTxtNum, "Frame/btnGetReward/txtGetTxtNum")
            .Add("btnClose", &PersonalBoard::btnClose, "Frame/btnClose");
    return table;
}

void SetShown(Engine::Component* c, bool shown) {
    if (c) c->sceneObject().SetActive(shown);
}

// Returns a pointer into the given vector, or null when nothing matches. It stays valid only while
// that vector is unchanged, so callers use it at once.
const PersonalItemData* Chosen(const std::vector<PersonalItemData>& list, RewardType type,
                               int index) {
    for (const PersonalItemData& e : list)
        if (e.type == type && e.index == index) return &e;
    return nullptr;
}

}  // namespace

void PersonalBoard::Show() {
    Boards::CoverOnMenu("UI/PersonalBoard");
}

void PersonalBoard::Awake() {
    SingleUiBehaviour::Awake();
    Widgets().Bind(*this);
    // A copy, so the RefreshList call after a purchase does not disturb these entries. Without a
    // rewards module the list stays empty and no cells are made.
    if (RewardsModule* rewards = Boards::Rewards()) list = rewards->RewardList;
    atlas_ = ZPlugin::Update::UResources::Load<ZPlugin::Update::Atlas>("UI");
    auto cell = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>("UI/Item/PersonalItem");

    // Both calls rely on the widgets bound above and on nowType still being Car, so the shop opens
    // with the car price and the car preview.
    RefreshCoin();
    RefreshImg();
    GameClient::GameModule::EventOnRefreshCoinKey.Register(this, &PersonalBoard::OnRefreshEvent);

    // Filled after Bind, since copying the references earlier would copy empty ones. The positions
    // must match the tab numbers passed to SelectTab: 0 for cars, 1 for car parks, 2 for skins.
    BtnList = {btnMidBtn1, btnMidBtn2, btnMidBtn3};
    TransList = {transCar, transPark, transBGIMG};
    Boards::OnClick(btnMidBtn1.Get(), [this] { OnCarBtnClick(); });
    Boards::OnClick(btnMidBtn2.Get(), [this] { OnParkBtnClick(); });
    Boards::OnClick(btnMidBtn3.Get(), [this] { OnBGBtnClick(); });
    Boards::OnClick(btnGetReward.Get(), [this] { OnBuyBtnClick(); });
    Boards::OnClick(btnClose.Get(), [this] { Boards::CloseBoard(*this); });

    // Reported once here; the loop still runs, but makes no cells.
    if (!cell) Engine::Log::Error("PersonalBoard: no cell template UI/Item/PersonalItem", this);
    for (const PersonalItemData& e : list) {
        Engine::RectTransform* grid = nullptr;
        switch (e.type) {
            case RewardType::Skin:
                grid = transBGIMGGroup.Get();
                break;
            case RewardType::Car:
                grid = transCarGroup.Get();
                break;
            case RewardType::Park:
                grid = transParkGroup.Get();
                break;
            default:
                Engine::Log::Error("商品类型错误", this);
                // This continue belongs to the for loop, not the switch: an entry of an unknown
                // kind is logged and left out while the others are still made.
                continue;
        }
        if (!cell || grid == nullptr) continue;
        Engine::SceneObject* o = Engine::Instantiate(*cell, grid, false);
        auto* item = o ? o->GetComponent<GameClient::PersonalItem>() : nullptr;
        if (item == nullptr) continue;
        item->Init(e.index, e.type, e.path, e.name);
        // Only cells that carry a PersonalItem get this far, so newList can be shorter than list
        // and a position in one must not be used in the other.
        newList.emplace_back(item);
    }
    StartRoutine(ShowBannerLater());
}

// A routine, so Awake returns at once and the banner is requested 0.6 seconds later. OnUIClose
// hides it again.
Engine::Routine PersonalBoard::ShowBannerLater() {
    co_await Engine::WaitForSeconds(0.6);
    GameClient::GameModule::Ads_ShowBannerAds();
}

// The subscription is dropped here as well as in OnUIClose, so a board destroyed without having
// been closed does not stay registered on the static event.
void PersonalBoard::OnDestroy() {
    GameClient::GameModule::EventOnRefreshCoinKey.Remove(this, &PersonalBoard::OnRefreshEvent);
    SingleUiBehaviour::OnDestroy();
}

void PersonalBoard::OnUIShow(const ZUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
}

void PersonalBoard::OnUIClose() {
    SingleUiBehaviour::OnUIClose();
    GameClient::GameModule::EventOnRefreshCoinKey.Remove(this, &PersonalBoard::OnRefreshEvent);
    GameClient::GameModule::Ads_HideBannerAds();
}

void PersonalBoard::OnRefreshEvent(const GameClient::ClientEvent&, const GameClient::EventArgs&) {
    RefreshCoin();
}

// Leaves the labels as they are when either module is missing.
void PersonalBoard::RefreshCoin() {
    GameClient::GameModule* game = Boards::Game();
    RewardsModule* rewards = Boards::Rewards();
    if (game == nullptr || rewards == nullptr) return;
    // Shows banked coins only, the amount that can be spent here, whereas the HUD adds those of
    // the current run.
    Boards::SetText(txtCoinCount.Get(), std::to_string(game->Coin()));
    const std::size_t left = rewards->NotOwned(nowType).size();
    const int price = RewardsModule::getRewardCost(nowType);
    // A price under 100 is treated like an empty tab: with three items left and a price of 50 the
    // button is disabled and shows the "no goods left" text, while at 500 it is enabled and shows
    // 500. Whether the player can afford it is not tested here; OnBuyBtnClick finds that out.
    if (left == 0 || price < 100) {
        Boards::SetText(txtGetTxtNum.Get(),
                        ZPlugin::Localization::LocalizedUtil::T("UI_PERSONALBOARD_NOGOODSLEFT"));
        Boards::SetInteractable(btnGetReward.Get(), false);
    } else {
        Boards::SetText(txtGetTxtNum.Get(), std::to_string(price));
        Boards::SetInteractable(btnGetReward.Get(), true);
    }
}

// The tab number indexes both arrays unchecked, so it must be 0, 1 or 2 and agree with the type.
// All tab buttons are enabled first and only the chosen one is then disabled, which frees the
// previous tab without having to remember it.
void PersonalBoard::SelectTab(RewardType type, int tab) {
    for (const auto& b : BtnList)
        Boards::SetInteractable(b.Get(), true);
    // Set before RefreshCoin, which looks up the price and the remaining items for this type.
    nowType = type;
    RefreshCoin();
    Boards::SetInteractable(BtnList[tab].Get(), false);
    for (const auto& t : TransList)
        SetShown(t.Get(), false);
    // Cars only swap the visible preview widget: the model placed under transbody by the last car
    // refresh is still there and needs no reload. Car parks and skins share one icon, so that has
    // to be redrawn on each switch.
    if (type == RewardType::Car) {
        SetShown(imgNowItemIcon.Get(), false);
        SetShown(rImgNowItem.Get(), true);
    } else {
        SetShown(imgNowItemIcon.Get(), true);
        SetShown(rImgNowItem.Get(), false);
        RefreshImg();
    }
    SetShown(TransList[tab].Get(), true);
}

void PersonalBoard::OnCarBtnClick() {
    SelectTab(RewardType::Car, 0);
}

void PersonalBoard::OnParkBtnClick() {
    SelectTab(RewardType::Park, 1);
}

void PersonalBoard::OnBGBtnClick() {
    SelectTab(RewardType::Skin, 2);
}

void PersonalBoard::RefreshImg() {
    switch (nowType) {
        case RewardType::Car: {
            const PersonalItemData* e = Chosen(list, RewardType::Car, RewardsModule::nowCarIndex());
            // With no chosen entry in the catalogue the preview keeps what it showed before.
            if (e == nullptr) return;
            SetShown(imgNowItemIcon.Get(), false);
            SetShown(rImgNowItem.Get(), true);
            if (!transbody) return;
            // The new model first: one that cannot be loaded leaves the preview as it is.
            const std::string path = "Prefabs/Cars/Car" + std::to_string(e->index) + "B";
            // The path comes from the entry's index: index 4 loads "Prefabs/Cars/Car4B".
            auto model = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(path);
            if (!model) {
                Engine::Log::Error("PersonalBoard: no car model " + path, this);
                return;
            }
            // Only child 0 is removed before the new model goes in, so the stage holds a single
            // car as long as nothing else is parented under transbody.
            if (transbody->childCount() > 0) Engine::Destroy(&transbody->GetChild(0).sceneObject());
            Engine::Instantiate(*model, transbody.Get(), false);
            return;
        }
        case RewardType::Park:
        case RewardType::Skin: {
            const int index = nowType == RewardType::Park ? RewardsModule::nowParkIndex()
                                                          : RewardsModule::nowSkinIndex();
            const PersonalItemData* e = Chosen(list, nowType, index);
            if (e == nullptr) return;
            SetShown(imgNowItemIcon.Get(), true);
            SetShown(rImgNowItem.Get(), false);
            auto atlas = ZPlugin::Update::UResources::Load<ZPlugin::Update::Atlas>("UI");
            auto sprite = atlas ? atlas->GetSprite(e->path) : nullptr;
            if (!sprite) {
                Engine::Log::Error("PersonalBoard: no sprite " + e->path, this);
                // Returning here keeps the icon's earlier sprite, tint and scale together, without
                // mixing old and new.
                return;
            }
            if (imgNowItemIcon) {
                imgNowItemIcon->SetSprite(sprite);
                const bool park = nowType == RewardType::Park;
                // The tint and the scale are set for both kinds on each pass because they share
                // this image; otherwise a car park viewed after a skin would inherit the skin's
                // half width.
                imgNowItemIcon->SetColor(park ? GameClient::kParkMarkingTint
                                              : Engine::Color::White());
                // A skin's swatch is its picture squeezed to half its height: narrowed to half
                // its width, the preview shows the picture's own shape.
                imgNowItemIcon->transform().SetLocalScale(park ? Engine::Vector3::One()
                                                               : Engine::Vector3{0.5f, 1, 1});
            }
            return;
        }
        default:
            return;
    }
}

void PersonalBoard::OnBuyBtnClick() {
    GameClient::GameModule* game = Boards::Game();
    RewardsModule* rewards = Boards::Rewards();
    if (game == nullptr || rewards == nullptr) return;
    // The candidate is picked before anything is charged: an empty tab costs nothing.
    std::vector<GameClient::PersonalItem*> candidates;
    // Goes through the cells, not the catalogue, because the purchase needs a cell to reveal and
    // each cell can tell whether it is unlocked now.
    for (const auto& cell : newList) {
        GameClient::PersonalItem* item = cell.Get();
        if (item && item->type == nowType && !item->isUnlock()) candidates.push_back(item);
    }
    // RefreshCoin counts what the rewards module says is not owned, while this counts cells. The
    // two can differ, for instance when the cell template failed to load, so an enabled button
    // does not prove there is a candidate.
    if (candidates.empty()) {
        Engine::Log::Error("PersonalBoard: nothing left to buy in this tab", this);
        return;
    }
    // The last step that can refuse the purchase. On false the player gets a tip and no cell is
    // touched.
    if (!game->UseCoin(RewardsModule::getRewardCost(nowType))) {
        CommonTip::Show(ZPlugin::Localization::LocalizedUtil::T("UI_PERSONALBOARD_NOTENOUGHCOIN"));
        return;
    }
    // The list is known not to be empty here, so there is an index to draw: with three candidates
    // it is 0, 1 or 2.
    candidates[GameClient::RandomPick::Index(candidates.size())]->Filp();
    RewardsModule::BuySuccessful(nowType);
    rewards->RefreshList();
    // Comes last so that the count of items not owned already includes this purchase; after the
    // final item of a tab the button turns itself off.
    RefreshCoin();
}

// Templates call these methods by the quoted names, so the strings must stay as they are even if a
// method is renamed. ShowArgs registers the opening hook that takes no arguments.
ENGINE_REFLECT(PersonalBoard) {
    Engine::Class<PersonalBoard, ZUI::UIBehaviour>("PersonalBoard")
        .ShowArgs(&PersonalBoard::OnUIShowArgs)
        .Method("RefreshImg", &PersonalBoard::RefreshImg)
        .Method("OnCarBtnClick", &PersonalBoard::OnCarBtnClick)
        .Method("OnParkBtnClick", &PersonalBoard::OnParkBtnClick)
        .Method("OnBGBtnClick", &PersonalBoard::OnBGBtnClick)
        .Method("OnBuyBtnClick", &PersonalBoard::OnBuyBtnClick);
}
