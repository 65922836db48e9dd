// The keeper of the player's progress: level, replay count, coin and key
// purses, the coins and keys of the current run, the chosen background skin and
// car-park look, and the pass counter of the gift box. Stored values go through
// the encrypted preferences on every access (no cache). It also wraps the ads
// module for the screens and owns the pool that car models are returned to. An
// engine script on the client's object, with no engine callbacks of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/base_module.h"
#include "client/client_event.h"
#include "client/reward_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace BraeUtility {
class Pool;
}
namespace Engine {
class SceneObject;
}

namespace GameClient {

class GameModule : public Engine::Behaviour, public BaseModule {
public:
    static constexpr int KEY_LIMIT = 3;
    static constexpr int KEY_ADS = 3;
    static constexpr int LEVEL_MAX = 200;

    /// Raised with no arguments whenever a purse or a run counter changes.
    static inline ClientEvent EventOnRefreshCoinKey;
    static inline ClientEvent EventOnRefreshRemoveAds;

    // --- stored values -------------------------------------------------------------------
    int Level() const;
    void SetLevel(int value);
    int RePlayNum() const;
    void SetRePlayNum(int value);
    int Coin() const;
    /// Stores, then raises EventOnRefreshCoinKey.
    void SetCoin(int value);
    int Key() const;
    /// A value above KEY_LIMIT is stored as KEY_LIMIT (logged); then the event.
    void SetKey(int value);
    std::string variableSkinPath() const;
    void SetVariableSkinPath(const std::string& value);
    /// Empty until a car park is chosen.
    std::string variableEndPath() const;
    void SetVariableEndPath(const std::string& value);
    bool IsRemoveAds() const;
    void SetIsRemoveAds(bool value);

    // --- level -----------------------------------------------------------------------------
    /// Level + 1; past LEVEL_MAX the replay count grows and the level is 1 again.
    void EnterNextLevel();

    // --- coins and keys ----------------------------------------------------------------------
    /// A negative amount is logged and changes nothing; sums saturate.
    void AddCoin(int num);
    void AddCoin() { AddCoin(2); }
    bool UseCoin(int num);
    void AddKey(int num);
    void AddKey() { AddKey(1); }
    bool UseKey();
    bool UseKey(int num);

    // --- run counters ----------------------------------------------------------------------
    void GetTempCoin();
    void GetTempKey();
    void ResetTempCoin();
    void ResetTempKey();
    /// Banks the run's coins (the counters stay; the level-complete dialog clears them).
    void RealGetCoin();
    void RealGetKey();

    // --- gift box --------------------------------------------------------------------------
    /// Counts a pass; past the configured BigRewardShow the gift box opens and the count restarts.
    void CheckGift();

    // --- ads -------------------------------------------------------------------------------
    static void Ads_ShowBannerAds();
    static void Ads_HideBannerAds();
    static void ShowInter(const std::string& placement, Action startCb, Action finishCb);
    /// A rewarded video; `finishCb` runs only when the answer says it was watched.
    static void Ads_ShowVideo(Action finishCb, const std::string& placement = {},
                              Action startCb = {});
    /// Raises EventOnRefreshRemoveAds (no instance needed, like the other ads wrappers).
    static void RemoveAds();

    // --- cosmetics in the level scene -------------------------------------------------------
    /// Finds the tagged objects of the loaded scene and applies the chosen park and skin.
    void RefreshVariableObj();
    /// Applies (and stores) a cosmetic choice.
    void ChangeVariable(RewardType type, const std::string& path);

    Engine::SceneObject* VariableBG() const { return variableBG.Get(); }
    void SetVariableBG(Engine::SceneObject* o) { variableBG = o; }
    Engine::SceneObject* VariableCar() const { return variableCar.Get(); }
    void SetVariableCar(Engine::SceneObject* o) { variableCar = o; }
    Engine::SceneObject* VariableEnd() const { return variableEnd.Get(); }
    void SetVariableEnd(Engine::SceneObject* o) { variableEnd = o; }

    // --- module ----------------------------------------------------------------------------
    /// Makes the persistent "CarPool" object, then calls `cb`.
    void Init(Action cb) override;
    void Ready() override {}
    void Destroy() override {}

    int playerTimes = 0;
    int coinGetLastGame = 0;
    int keyGetLastGame = 0;
    bool IsNoADS = false;
    Engine::Ref<BraeUtility::Pool> carPool;
    Engine::Ref<Engine::SceneObject> variableBG;
    Engine::Ref<Engine::SceneObject> variableCar;
    Engine::Ref<Engine::SceneObject> variableEnd;
};

}  // namespace GameClient
