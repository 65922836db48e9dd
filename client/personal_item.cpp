/*
 * Draws one shop cell and reacts to its click, while ownership and the current choice live in the
 * stored values of RewardsModule. Init has to run first, since name is the key of the ownership
 * flag and index decides what a missing flag means. Refresh, SetIsUnlock and Filp all lead to
 * ShowImg, which is reached only for an owned item.
 */
#include "client/personal_item.h"

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"

namespace GameClient {

bool PersonalItem::isUnlock() const {
    return RewardsModule::IsOwned(name, index == 1);
}

void PersonalItem::SetIsUnlock(bool value) {
    RewardsModule::SetOwned(name, value);
    Refresh();
}

void PersonalItem::Init(int index_, RewardType type_, const std::string& path_,
                        const std::string& name_) {
    index = index_;
    type = type_;
    path = path_;
    name = name_;
    // The sprite is loaded for a locked item too, because Filp later shows Img without loading it.
    // If no loader is set, Img stays null.
    Img = Seams::LoadSprite ? Seams::LoadSprite("UI", path) : nullptr;
    Refresh();
}

void PersonalItem::ShowImg() {
    Engine::SceneObject* icon = Icon.Get();
    if (icon == nullptr) return;
    const bool skin = type == RewardType::Skin;
    // Skins do not take the sprite's native size; they keep the cell's size and are stretched
    // below.
    Seams::Call(Seams::SetImageSprite, *icon, Img, !skin);
    if (skin) icon->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    // At 0.75 a marking of 144 x 192 takes 108 x 144 and fits the cell.
    if (type == RewardType::Park) {
        Seams::Call(Seams::SetImageColor, *icon, kParkMarkingTint);
        icon->transform().SetLocalScale({kParkCellScale, kParkCellScale, 1.0f});
    }
}

void PersonalItem::Refresh() {
    if (isUnlock()) ShowImg();
}

void PersonalItem::OnPointerClick() {
    if (!isUnlock()) return;
    Client* client = Client::Ins();
    GameModule* game = client ? client->Game : nullptr;
    // Each case stores the index before it calls the hooks, so what they redraw can already read
    // the new choice. If there is no game module, the choice is still stored and the shop images
    // are still refreshed.
    switch (type) {
        case RewardType::Skin:
            RewardsModule::SetNowSkinIndex(index);
            if (game) game->ChangeVariable(RewardType::Skin, path);
            Seams::Call(Seams::RefreshShopImages);
            return;
        case RewardType::Park:
            RewardsModule::SetNowParkIndex(index);
            if (game) game->ChangeVariable(RewardType::Park, path);
            Seams::Call(Seams::RefreshShopImages);
            return;
        case RewardType::Car:
            // Clicking the car already in use stops here, which spares a rebuild of the car
            // models.
            if (RewardsModule::nowCarIndex() == index) return;
            RewardsModule::SetNowCarIndex(index);
            Seams::Call(Seams::RefreshCarModels);
            Seams::Call(Seams::RefreshShopImages);
            return;
        // Coin and Line have no chosen index to store.
        default:
            Engine::Log::Error("对应类型错误");
            return;
    }
}

void PersonalItem::Filp() {
    // An item that is already owned gets no second sound or effect.
    if (isUnlock()) return;
    Seams::Call(Seams::PlaySound, std::string("Audio/BigRewardGet"));
    RewardsModule::SetOwned(name, true);
    ShowImg();
    if (type != RewardType::Skin) {
        // If the anchor is not set, the effect plays at the origin.
        const Engine::SceneObject* anchor = EffPot.Get();
        Seams::Call(Seams::PlayEffect, std::string("Effect_BoxOpen"),
                    anchor ? anchor->transform().position() : Engine::Vector3::Zero(),
                    static_cast<Engine::Transform*>(nullptr));
    }
}

// Only the two template references are registered as fields; index, type, path, name and Img are
// filled by Init.
ENGINE_REFLECT(PersonalItem) {
    Engine::Enum<RewardType>("GameClient.RewardType")
        .Value("Coin", RewardType::Coin)
        .Value("Skin", RewardType::Skin)
        .Value("Car", RewardType::Car)
        .Value("Park", RewardType::Park)
        .Value("Line", RewardType::Line);
    Engine::Class<PersonalItem, Engine::Behaviour>("GameClient.PersonalItem")
        .Field("Icon", &PersonalItem::Icon)
        .Field("EffPot", &PersonalItem::EffPot)
        .Method("OnPointerClick", &PersonalItem::OnPointerClick)
        .Method("Filp", &PersonalItem::Filp);
}

}  // namespace GameClient
