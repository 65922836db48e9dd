// A key-chest cell: its click spends a key and opens the box on its prize
// (coins, or a car not yet owned drawn uniformly at random).
#pragma once

#include "client/reward_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class SceneObject;
}

namespace GameClient {

class RewardItem : public Engine::Behaviour {
public:
    RewardType type = RewardType::Coin;
    int Count = 0;
    Engine::Ref<Engine::SceneObject> BoxIcon;
    Engine::Ref<Engine::SceneObject> CoinCountText;
    Engine::Ref<Engine::SceneObject> EffPot;

    /// Takes a prize of the chest's list.
    void Set(const RewardItemData& prize) {
        type = prize.type;
        Count = prize.Count;
    }
    /// The click: without a key a tip; else one key for the prize.
    void Filp();
};

/// A key icon that pulses once each time it is shown.
class KeyItem : public Engine::Behaviour {
protected:
    void OnEnable() override;
};

}  // namespace GameClient
