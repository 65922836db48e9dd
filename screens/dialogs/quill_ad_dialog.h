// The house-ad dialog (TV edition): the current house ad's picture, the QR code of its address,
// an install or a view variant, and a button that claims the ad's reward once. The close button
// appears after 3 s. While a claim is under way the reward button takes no press; an answer that
// arrives after the dialog closed still reaches the opener's callback but closes nothing. Every
// close has the ads module fetch the next ad. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class Button;
class RawImage;
}  // namespace Engine::UI
namespace GameClient {
class QuillAdInfo;
}

class QuillAdDialog : public ZUI::UIBehaviour {
public:
    static constexpr std::string_view ITEM_NAME = "UI/QuillAdDialog";
    /// Seconds of game time before the close button shows.
    static constexpr float BACK_BUTTON_SECONDS = 3;
    /// The tip of a press on an ad already rewarded.
    static constexpr std::string_view REWARDED_TIP = "UI_QUILLADDIALOG_REWARDED";

    // --- widgets (set by the template) -----------------------------------------------------
    Engine::Ref<Engine::UI::RawImage> img;
    Engine::Ref<Engine::UI::RawImage> QRCode;
    Engine::Ref<Engine::UI::Button> btnBack;
    Engine::Ref<Engine::RectTransform> goInstall;
    Engine::Ref<Engine::RectTransform> goView;
    Engine::Ref<Engine::UI::Button> btnReward;

    // --- set by code ------------------------------------------------------------------------
    std::shared_ptr<GameClient::QuillAdInfo> info;
    std::function<void(bool)> onReward;

    /// Opens the dialog over "UI/AlphaBGBlock" when the ads module has a current house ad;
    /// otherwise nothing.
    static void Show(std::function<void(bool)> onReward);
    void OnUIShowArgs(std::function<void(bool)> reward);
    void ShowBackBtn();
    /// The reward button's handler.
    void GetReward();
    /// The close button's handler.
    void OnCloseClick();
    void OnUIClose() override;

private:
    void ShowPicture();
    void SetRewardInteractable(bool on);

    // Alive from opening to closing: late answers test it.
    std::shared_ptr<bool> open_;
    bool claiming_ = false;
    std::uint64_t backInvoke_ = 0;
    // The picture's box as the template made it; the picture is fitted into it.
    bool boxKnown_ = false;
    float boxWidth_ = 0;
    float boxHeight_ = 0;
};
