// A showcase of the reward look: a turning light behind the prize, the get button growing in
// after two seconds, and the banner ad while it shows. No game flow opens it.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/stack/ui_behaviour.h"

class ShowRewardBoard : public ZUI::UIBehaviour {
public:
    static constexpr const char* ITEM_NAME = "UI/ShowRewardBoard";

    Engine::Ref<Engine::UI::Image> imgLight;
    Engine::Ref<Engine::UI::Button> btnGetReward;
    Engine::Ref<Engine::UI::Image> imgLider;
    Engine::Ref<Engine::UI::Text> txtTitle;
    Engine::Ref<Engine::UI::Image> imgParkItem;

    /// Covers the main stack with the showcase, keeping the page below.
    static void Show();
    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;
    /// The get button: a showcase gives nothing.
    void OnGetRewardBtnClick();
    /// The not-now button: closes the showcase.
    void OnNotNowBtnClick();

    std::string TypeName() const override { return "ShowRewardBoard"; }

protected:
    void Awake() override;
};
