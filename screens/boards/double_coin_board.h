// The double-coin board: after a run that picked up more than 20 coins, a rewarded video adds five
// times the run's coins and sends a burst of coins flying to the counter. Closes 2 s after the
// reward (the coins land in 1 s), or at once on not-now.
#pragma once

#include <memory>
#include <vector>

#include "client/client_event.h"
#include "engine/core/math/vector3.h"
#include "engine/core/routine.h"
#include "engine/scene/scene_template.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class SceneObject;
class Transform;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

class DoubleCoinBoard : public ZUI::UIBehaviour {
public:
    /// Seconds of game time per curve unit of a coin's flight (a flight is 0.4 units: 1 s).
    static constexpr float kFlightDivisor = 2.5f;
    static constexpr float kFlightEnd = 0.4f;

    /// The run's coins, as given to Show; 0 when absent.
    int coinNum = 0;
    /// The flying-coin template, loaded when the coins fly.
    std::shared_ptr<const Engine::SceneTemplate> goEff;

    Engine::Ref<Engine::UI::Text> txtCoinIconText;
    Engine::Ref<Engine::UI::Text> txtCoinCount;
    Engine::Ref<Engine::UI::Image> imgCoinIcon;
    Engine::Ref<Engine::UI::Image> imgCoinIconShadow;
    Engine::Ref<Engine::UI::Image> imgCoinIconTop;
    Engine::Ref<Engine::UI::Button> btnGetReward;
    Engine::Ref<Engine::UI::Button> btnNotNow;

    /// Opens the board over the current page of the menu stack with the run's coins.
    static void Show(int coinNum);
    /// The video button: five times the run's coins.
    void AddCoin();
    void RefreshCoinCount();
    /// Sends 15 to 19 coins from a world position to the coin counter, above every screen.
    void GetCurrencyEff(Engine::Vector3 posSpawn);

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRefreshEvent(const GameClient::ClientEvent&, const GameClient::EventArgs&);
    void OnVideoWatched();
    Engine::Routine Fly(Engine::Ref<Engine::SceneObject> coin, Engine::Vector3 start,
                        Engine::Vector3 target, float dx, float dy);
    // Coins still in flight; they go with the board.
    std::vector<Engine::Ref<Engine::SceneObject>> flying_;
};
