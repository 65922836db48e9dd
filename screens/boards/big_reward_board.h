// The gift box: every few level passes a box floats on the board and a rewarded video opens it
// for a random prize, coins or a car not yet owned. The board closes at once after the prize, or
// on not-now.
#pragma once

#include "engine/core/routine.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
namespace UI {
class Button;
class Image;
}  // namespace UI
}  // namespace Engine

class BigRewardBoard : public ZUI::UIBehaviour {
public:
    Engine::Ref<Engine::UI::Image> imgIconBox;
    Engine::Ref<Engine::UI::Image> imgIconBoxShadow;
    Engine::Ref<Engine::UI::Button> btnGetReward;
    Engine::Ref<Engine::UI::Button> btnNotNow;

    /// Opens the board over the current page of the menu stack.
    static void Show();
    /// The typed opening hook; the board takes no arguments.
    void OnUIShowArgs() {}
    /// The video button.
    void GetReward();
    /// Grants the prize of a roll in [0, 100]: coins by band, above 90 a car not yet owned (or 300
    /// coins when every car is owned).
    static void GrantPrize(float roll);

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;

private:
    Engine::Routine ShowBannerLater();
};
