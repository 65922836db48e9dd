// The account form: the user agreement, user-name and visitor logins, registration, the
// find-password page and the identity-card binding, as one dialog on the boot stack with five
// pages, exactly one shown at a time. It hands its opener one login result (or null) per
// opening. Every input is emptied when it closes; answers that arrive after it closed are
// dropped; while one of its requests runs, its request buttons do nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/regex/regex.h"
#include "json/jtoken.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class SceneObject;
}
namespace Engine::UI {
class InputField;
class RawImage;
class Text;
}  // namespace Engine::UI

class WicketUI : public ZUI::UIBehaviour {
public:
    using LoginCallback = std::function<void(ZPlugin::Data::Json::JObjectPtr)>;

    static constexpr std::string_view ITEM_NAME = "UI/Wicket";

    // Set by the template.
    Engine::Ref<Engine::SceneObject> goUserAgreement;
    Engine::Ref<Engine::SceneObject> goLogin;
    Engine::Ref<Engine::SceneObject> goRegister;
    Engine::Ref<Engine::SceneObject> goFindPassword;
    Engine::Ref<Engine::SceneObject> goBindCard;
    Engine::Ref<Engine::SceneObject> goFindPasswordButton;
    Engine::Ref<Engine::SceneObject> goArgeementTip;
    Engine::Ref<Engine::UI::InputField> inpLoginUserName;
    Engine::Ref<Engine::UI::InputField> inpLoginPassword;
    Engine::Ref<Engine::UI::InputField> inpRegisterUserName;
    Engine::Ref<Engine::UI::InputField> inpRegisterPassword;
    Engine::Ref<Engine::UI::InputField> inpRegisterCheck;
    Engine::Ref<Engine::UI::InputField> inpCardName;
    Engine::Ref<Engine::UI::InputField> inpCardID;
    Engine::Ref<Engine::UI::RawImage> imgQRCode;
    Engine::Ref<Engine::UI::Text> txtTip;

    // Set by code.
    LoginCallback OnLogin;
    ZPlugin::Data::Json::JObjectPtr loginData;
    bool isShowBindCard = false;
    std::string username;
    std::string password;
    Engine::Regex regCard;
    Engine::Regex regName;

    WicketUI();

    /// Opens the form over the boot stack's top page.
    static void Show(const std::string& quillAppID, LoginCallback onLogin, bool showBindCard);
    void OnUIShowArgs(std::string quillAppID, LoginCallback onLogin, bool showBindCard);
    void OnUIClose() override;
    void SetData();

    void ShowUserAgreement();
    void ShowLogin();
    void ShowRegister();
    void ShowFindPassword();
    void ShowBindCard();

    void DoUserAgreement();
    void DoAgreeUserAgreement();
    void DoDisagreeUserAgreement();
    void DoLogin();
    void DoQuickLogin();
    void DoRegister();
    void DoFindPassword();
    void DoBindCard();
    void DoClose();
    void ReqCallback(ZPlugin::Data::Json::JObjectPtr data);

    /// The registration patterns (whole input, by code point).
    static const Engine::Regex& UserNamePattern();
    static const Engine::Regex& PasswordPattern();

    /// Whether one of the form's requests is running (its request buttons wait).
    bool Busy() const { return busy_; }

private:
    void ShowOnly(Engine::SceneObject* page);
    void ClearInputs();
    /// A completion that does nothing once this opening has closed.
    template <class Fn>
    auto WhileOpen(Fn fn);

    std::shared_ptr<bool> open_;
    bool busy_ = false;
};
