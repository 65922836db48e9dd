/*
 * Opens a key-chest cell and gives its prize, and pulses a key icon when that is enabled. The
 * cell's type and Count must be set before the click reaches Filp. Coins are paid straight from
 * Count, while a car is drawn from the entries not yet owned, marked as owned and counted as a
 * purchase. Both kinds then share the effect and the sound at the end.
 */
#include "client/reward_item.h"

#include <string>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/random_pick.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/tween/tween.h"
#include "framework/localization/localized_util.h"

namespace GameClient {

namespace {

void ShowBox(Engine::SceneObject* box, const std::string& sprite, bool nativeSize) {
    // An unset reference is skipped, so a cell without this object still pays its prize.
    if (box == nullptr) return;
    auto image = Seams::LoadSprite ? Seams::LoadSprite("UI", sprite) : nullptr;
    Seams::Call(Seams::SetImageSprite, *box, image, nativeSize);
}

void ShowText(Engine::SceneObject* label, const std::string& text) {
    if (label) Seams::Call(Seams::SetText, *label, text);
}

}  // namespace

void RewardItem::Filp() {
    Client* client = Client::Ins();
    GameModule* game = client ? client->Game : nullptr;
    RewardsModule* rewards = client ? client->Rewards : nullptr;
    // Checked before UseKey, so that no key is spent when the prize could not be given.
    if (game == nullptr || rewards == nullptr) return;
    if (!game->UseKey()) {
        Seams::Call(Seams::ShowTip, ZPlugin::Localization::LocalizedUtil::T("UI_REWARDITEM_FILP"));
        return;
    }
    // Done only once the key is paid: after a failed attempt the cell stays clickable, and after a
    // paid one a further click should not spend another key.
    Seams::Call(Seams::SetInteractable, sceneObject(), false);
    switch (type) {
        case RewardType::Coin:
            game->AddCoin(Count);
            ShowBox(BoxIcon.Get(), "Icon_Main_13", true);
            ShowText(CoinCountText.Get(), std::to_string(Count));
            break;
        case RewardType::Car: {
            // This is a separate copy, and won points into it. That keeps won->path valid below,
            // although RefreshList clears and refills the module's own list.
            const auto candidates = rewards->NotOwned(RewardType::Car);
            const PersonalItemData* won = RandomPick::From(candidates);
            // With no car left to win, the cell pays 300 coins instead, as much as the chest's
            // largest coin prize.
            if (won == nullptr) {
                ShowBox(BoxIcon.Get(), "Icon_Main_13", true);
                ShowText(CoinCountText.Get(), "300");
                game->AddCoin(300);
                break;
            }
            RewardsModule::SetOwned(won->name, true);
            // Without this the next car cell could draw the same car again, since NotOwned reads
            // the list and not the flags.
            rewards->RefreshList();
            ShowBox(BoxIcon.Get(), won->path, false);
            // A won car raises the shop price like a bought one: from count 3 to 4, the next car
            // goes from 400 to 500.
            RewardsModule::SetBuyCarNum(RewardsModule::buyCarNum() + 1);
            break;
        }
        default:
            Engine::Log::Error("抽奖类型错误");
            break;
    }
    Engine::SceneObject* anchor = EffPot.Get();
    Seams::Call(Seams::PlayEffect, std::string("Effect_BoxOpen"),
                anchor ? anchor->transform().position() : Engine::Vector3::Zero(),
                anchor ? &anchor->transform() : static_cast<Engine::Transform*>(nullptr));
    Seams::Call(Seams::PlaySound, std::string("Audio/BigRewardGet"));
}

void KeyItem::OnEnable() {
    Behaviour::OnEnable();
    Engine::Sequence pulse = Engine::Sequence::Create();
    // The two steps run one after the other, half a second up to 1.2 and half a second back to 1,
    // so the icon ends at its normal size.
    pulse.Append(Engine::Tween::Scale(transform(), Engine::Vector3{1.2f, 1.2f, 1.0f}, 0.5f));
    pulse.Append(Engine::Tween::Scale(transform(), Engine::Vector3{1.0f, 1.0f, 1.0f}, 0.5f));
}

ENGINE_REFLECT(RewardItem) {
    Engine::Class<RewardItem, Engine::Behaviour>("GameClient.RewardItem")
        .Field("type", &RewardItem::type)
        .Field("Count", &RewardItem::Count)
        .Field("BoxIcon", &RewardItem::BoxIcon)
        .Field("CoinCountText", &RewardItem::CoinCountText)
        .Field("EffPot", &RewardItem::EffPot)
        .Method("Filp", &RewardItem::Filp);
    Engine::Class<KeyItem, Engine::Behaviour>("GameClient.KeyItem");
}

}  // namespace GameClient
