// The in-level HUD: the page under every other screen while levels are played. It shows the
// level number, the coins and the keys (banked plus picked up in the current run) and carries the
// undo, hint, shop, sound, social-connect and more-games buttons, some of them on a panel that
// slides out. Level scenes change under it; it is made once by the boot and never rebuilt per
// level. Main thread only.
#pragma once

#include "client/client_event.h"
#include "engine/core/object.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

class GameBoard : public ZUI::UIBehaviour {
public:
    /// Covers the boot stack with "UI/GameBoard" (the page below kept), no arguments.
    static void Show();

    /// Whether the sliding button panel is out.
    static inline bool isOthersOpen = false;

    /// The stored "isNoSound" (default false).
    static bool isNoSound();
    static void SetIsNoSound(bool value);
    /// The stored "SettingDialog.showFacebook" (default true): false once a social-network
    /// connection has succeeded.
    static bool showFacebook();
    static void SetShowFacebook(bool value);

    // --- widgets -------------------------------------------------------------------------
    Engine::Ref<Engine::UI::Text> txtLevel;
    Engine::Ref<Engine::UI::Text> txtCoinCount;
    Engine::Ref<Engine::UI::Image> imgCoinbg;
    Engine::Ref<Engine::UI::Image> imgCoinIcon;
    Engine::Ref<Engine::UI::Image> imgKey1;
    Engine::Ref<Engine::UI::Image> imgKey2;
    Engine::Ref<Engine::UI::Image> imgKey3;
    Engine::Ref<Engine::UI::Image> imgFrame1;
    Engine::Ref<Engine::UI::Image> imgFrame2;
    Engine::Ref<Engine::UI::Button> btnSetting;
    Engine::Ref<Engine::UI::Button> btnSetting1;
    Engine::Ref<Engine::UI::Image> imgHaveSound;
    Engine::Ref<Engine::UI::Image> imgNoSound;
    Engine::Ref<Engine::UI::Button> btnSetting2;
    Engine::Ref<Engine::UI::Button> btnPersonality;
    Engine::Ref<Engine::UI::Button> btnTips;
    Engine::Ref<Engine::UI::Button> btnUndo;
    /// The more-games button; set by the template.
    Engine::Ref<Engine::UI::Button> moreButton;

    /// Redraws the level, the coins and the keys.
    void RefreshCoinAndKeyCount();
    /// Opens the key chest when three keys are banked (a control may be bound to it).
    void CheckKey();

    void OnUIClose() override;

protected:
    void Awake() override;

private:
    void OnUndoBtnClick();
    void BtnOthers();
    void TipsAwake();
    void OnSettingSoundBtnClick();
    void OnPersonalBtnClick();
    void OnConnectSNSBtnClick();
    void ShowSoundIcons();
    /// The two-argument form registered on the coin-and-key event.
    void OnRefreshCoinKey(const GameClient::ClientEvent& e, const GameClient::EventArgs& args);
};
