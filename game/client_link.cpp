#include "game/client_link.h"

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "engine/platform/device.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"
#include "game/game_seams.h"

namespace Game {

namespace {
GameClient::GameModule* Progress() {
    GameClient::Client* c = GameClient::Client::Ins();
    return c == nullptr ? nullptr : c->Game;
}
}  // namespace

void LinkClient() {
    GameSeams::HasClient = [] { return GameClient::Client::Ins() != nullptr; };
    GameSeams::GetTempCoin = [] {
        if (auto* g = Progress()) g->GetTempCoin();
    };
    GameSeams::GetTempKey = [] {
        if (auto* g = Progress()) g->GetTempKey();
    };
    GameSeams::ResetTempCoin = [] {
        if (auto* g = Progress()) g->ResetTempCoin();
    };
    GameSeams::ResetTempKey = [] {
        if (auto* g = Progress()) g->ResetTempKey();
    };
    GameSeams::NowCarIndex = [] { return GameClient::RewardsModule::nowCarIndex(); };
    GameSeams::Vibrate = [] { Engine::Device::Vibrate(); };

    GameClient::Seams::RefreshCarModels = [] {
        if (GameManager* gm = GameManager::Ins()) gm->RefreshMod();
    };
    GameClient::Seams::PlayEffect = [](const std::string& name, Engine::Vector3 position,
                                       Engine::Transform* parent) {
        if (FX::EffectManager* fx = FX::EffectManager::Ins())
            fx->PlayEffect(name, position, parent);
    };
}

}  // namespace Game
