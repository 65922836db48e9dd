/*
 * Fills two sets of function slots through which level code and client modules call each other.
 * The lambdas capture nothing and look up the client, the level controller or the effect manager
 * when called, so LinkClient can run before any of them exists. Counter, model and effect calls do
 * nothing while their target is absent. The two skin functions work on the object and asset they
 * are given and leave the old look in place when a check fails.
 */
#include "game/client_link.h"

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "framework/resources/atlas.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "ui/sprite/pot_sprite.h"

namespace Game {

namespace {
// Null when there is no client or it has no game module, which is why each counter call tests the
// result.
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

    // The background skin: the texture goes onto the background's quad sprite.
    GameClient::Seams::SetBackgroundTexture = [](Engine::SceneObject& background,
                                                 std::shared_ptr<const Engine::Asset> asset) {
        auto* sprite = background.GetComponent<ZPlugin::PotSprite>();
        if (sprite == nullptr) {
            Engine::Log::Error("background '" + background.name() + "' has no PotSprite");
            return;
        }
        // The type can only be asked of an asset that exists, so a null one is not rejected here.
        if (asset && !asset->Type().IsA(Engine::AssetTypeOf<Engine::Texture>())) {
            Engine::Log::Error("background skin '" + asset->Name() + "' is not a texture");
            return;
        }
        sprite->SetTexture(Engine::AssetCast<Engine::Texture>(asset));
    };
    // A park skin on an end's marking: the sprite changes, the tint (the end's colour) stays.
    GameClient::Seams::SetRendererSprite = [](Engine::SceneObject& target,
                                              std::shared_ptr<const Engine::Asset> atlas,
                                              const std::string& spriteName) {
        auto* renderer = target.GetComponent<Engine::SpriteRenderer>();
        // A missing renderer or atlas is passed over in silence; only a failed lookup further down
        // is logged.
        if (renderer == nullptr || !atlas) return;
        std::shared_ptr<const Engine::Sprite> sprite;
        // Two atlas kinds are accepted, and both look the sprite up by name. Any other asset type
        // leaves the sprite null and ends in the same error as an unknown name.
        if (atlas->Type().IsA(Engine::AssetTypeOf<ZPlugin::Update::Atlas>())) {
            sprite = Engine::AssetCast<ZPlugin::Update::Atlas>(atlas)->GetSprite(spriteName);
        } else if (atlas->Type().IsA(Engine::AssetTypeOf<Engine::SpriteAtlas>())) {
            sprite = Engine::AssetCast<Engine::SpriteAtlas>(atlas)->GetSprite(spriteName);
        }
        if (sprite == nullptr) {
            Engine::Log::Error("no sprite '" + spriteName + "' in atlas '" + atlas->Name() + "'");
            return;
        }
        // Reached only with a sprite in hand, so a failed lookup leaves the old one showing.
        renderer->sprite = std::move(sprite);
    };
}

}  // namespace Game
