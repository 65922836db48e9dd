/*
 * Drives the account form: user agreement, sign-in, registration, password recovery and identity
 * card binding, with ShowOnly keeping one page visible. Show opens the form through ModMenu,
 * OnUIShowArgs resets the state and SetData picks the first page. The Do methods check the input
 * and send requests to WicketLogin; answers return through WhileOpen, which drops those that
 * outlive their showing. busy_ holds back a second request until the first is answered. OnLogin is
 * called at most once per showing, by DoClose with the login data or by OnUIClose with null.
 */
#include "screens/account/wicket_ui.h"

#include <utility>
#include <vector>

#include "client/client.h"
#include "client/client_config.h"
#include "client/client_seams.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/device.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_util.h"
#include "screens/boot/mod_menu.h"
#include "screens/common/wait_tip.h"
#include "services/account/wicket_login.h"
#include "ui/qr/qr_generator.h"

namespace {

namespace Json = ZPlugin::Data::Json;
using GameClient::WicketLogin;
using ZPlugin::Localization::LocalizedUtil;

// The identity number: the 18-character form (final digit, x or X) and the old 15-digit form
// (six digits of place, a two-digit year, month, day, three digits).
constexpr std::string_view kCardPattern =
    R"(^[1-9]\d{5}(18|19|([23]\d))\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\d{3}[0-9Xx]$|^[1-9]\d{5}\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\d{3}$)";
// 2 to 20 ideographs, the middle dot and the letter s (as the service's own check has it).
constexpr std::string_view kNamePattern = R"(^[\u4E00-\u9FA5\uf900-\ufa2d·s]{2,20}$)";
constexpr std::string_view kUserNamePattern = R"(^[a-zA-Z0-9_]{6,16}$)";
// "=-_" is the range from "=" to "_": no hyphen, but "@[\]^" (the service's rule, kept).
constexpr std::string_view kPasswordPattern = R"(^[A-Za-z0-9+=-_.,<>?]{6,16}$)";

// Null without a client or its configuration; TVMode then answers false and PlainPackage true.
const GameClient::ClientConfig* Config() {
    const GameClient::Client* client = GameClient::Client::Ins();
    return client != nullptr ? client->Config.get() : nullptr;
}

bool TVMode() {
    const GameClient::ClientConfig* c = Config();
    return c != nullptr && c->TVMode;
}

// Packages whose type name holds "base" or "google" show no agreement note or find-password.
bool PlainPackage() {
    const GameClient::ClientConfig* c = Config();
    const std::string type = c != nullptr ? c->TypeName : std::string();
    return type.find("base") == std::string::npos && type.find("google") == std::string::npos;
}

void Tip(const std::string& text) {
    GameClient::Seams::Call(GameClient::Seams::ShowTip, text);
}
void TipKey(std::string_view key) {
    Tip(LocalizedUtil::T(key));
}

// An unset field reads as empty text, so the Do methods treat it as one the user left blank.
std::string TextOf(const Engine::Ref<Engine::UI::InputField>& field) {
    const Engine::UI::InputField* f = field.Get();
    return f != nullptr ? f->text() : std::string();
}

void SetActive(const Engine::Ref<Engine::SceneObject>& node, bool on) {
    if (Engine::SceneObject* o = node.Get()) o->SetActive(on);
}

// The page's address: a QR code on a television, the browser elsewhere.
void OpenPage(const std::string& url) {
    if (url.empty()) return;
    if (TVMode())
        GameClient::Seams::Call(GameClient::Seams::ShowQRCodeDialog, url);
    else
        Engine::Device::OpenURL(url);
}

}  // namespace

WicketUI::WicketUI() : regCard(kCardPattern), regName(kNamePattern) {}

const Engine::Regex& WicketUI::UserNamePattern() {
    static const Engine::Regex pattern(kUserNamePattern);
    return pattern;
}

const Engine::Regex& WicketUI::PasswordPattern() {
    static const Engine::Regex pattern(kPasswordPattern);
    return pattern;
}

// Wraps an answer handler so that it runs only during the showing that sent the request. The weak
// pointer expires when open_ is reset or replaced, so after a close and reopen an old answer
// cannot touch the new showing's busy_; the Ref covers the form object itself.
template <class Fn>
auto WicketUI::WhileOpen(Fn fn) {
    return [alive = std::weak_ptr<bool>(open_), self = Engine::Ref<WicketUI>(this),
            fn = std::move(fn)](auto&&... args) {
        WicketUI* form = self.Get();
        if (alive.expired() || form == nullptr) return;
        fn(*form, std::forward<decltype(args)>(args)...);
    };
}

// The app id goes to WicketLogin first, which is why OnUIShowArgs ignores its copy. Without a
// ModMenu nothing opens and onLogin is not called.
void WicketUI::Show(const std::string& quillAppID, LoginCallback onLogin, bool showBindCard) {
    WicketLogin::SetAppID(quillAppID);
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("WicketUI.Show: no ModMenu to open the form on");
        return;
    }
    menu->Overlay(std::vector<std::string>{std::string(ITEM_NAME)},
                  Engine::PackArgs(quillAppID, std::move(onLogin), showBindCard));
}

void WicketUI::OnUIShowArgs(std::string /*quillAppID*/, LoginCallback onLogin, bool showBindCard) {
    // A fresh token for each showing; handlers made by WhileOpen hold it only weakly.
    open_ = std::make_shared<bool>(true);
    busy_ = false;
    OnLogin = std::move(onLogin);
    loginData = nullptr;
    isShowBindCard = showBindCard;
    SetData();
}

void WicketUI::OnUIClose() {
    UIBehaviour::OnUIClose();
    // Answers still under way find the form gone; the busy indicator they showed goes with it.
    if (busy_) WaitTip::Hide();
    busy_ = false;
    open_.reset();
    ClearInputs();
    // OnLogin is still set only if DoClose has not used it, so the caller learns here that no
    // login came. It is moved out and cleared before the call, so a callback that leads back to
    // this form cannot fire it twice.
    if (OnLogin) {
        LoginCallback cb = std::move(OnLogin);
        OnLogin = nullptr;
        cb(nullptr);
    }
}

void WicketUI::SetData() {
    SetActive(goUserAgreement, false);
    SetActive(goLogin, false);
    SetActive(goRegister, false);
    SetActive(goFindPassword, false);
    const GameClient::ClientConfig* config = Config();
    SetActive(goFindPasswordButton, config != nullptr && config->SupportQRCode && PlainPackage());
    if (Engine::UI::Text* tip = txtTip.Get()) {
        tip->sceneObject().SetActive(TVMode());
        if (TVMode()) tip->SetText(std::string(WicketLogin::LoginTip));
    }
    username = WicketLogin::Username();
    password = WicketLogin::Password();
    if (auto* f = inpLoginUserName.Get()) f->SetText(username);
    if (auto* f = inpLoginPassword.Get()) f->SetText(password);
    // Card binding comes first when asked for. Otherwise the agreement page appears only on a
    // television where the user has not yet agreed; elsewhere the form goes straight to login.
    if (isShowBindCard)
        ShowBindCard();
    else if (WicketLogin::UserAgree() || !TVMode())
        ShowLogin();
    else
        ShowUserAgreement();
}

// Pages are compared by address. A null page, from an unset Ref, matches none and hides them all.
void WicketUI::ShowOnly(Engine::SceneObject* page) {
    for (const auto* node :
         {&goUserAgreement, &goLogin, &goRegister, &goFindPassword, &goBindCard}) {
        if (Engine::SceneObject* o = node->Get()) o->SetActive(o == page);
    }
}

void WicketUI::ShowUserAgreement() {
    ShowOnly(goUserAgreement.Get());
}
void WicketUI::ShowLogin() {
    ShowOnly(goLogin.Get());
}

void WicketUI::ShowRegister() {
    ShowOnly(goRegister.Get());
    SetActive(goArgeementTip, PlainPackage());
}

void WicketUI::ShowFindPassword() {
    ShowOnly(goFindPassword.Get());
    Engine::UI::RawImage* image = imgQRCode.Get();
    if (image == nullptr) return;
    try {
        image->SetTexture(ZPlugin::QR::QRGenerator::EncodeString(WicketLogin::FindPassword()));
    } catch (const ZPlugin::QR::QRCodeException& e) {
        Engine::Log::Error(std::string("WicketUI: the find-password code cannot be drawn: ") +
                           e.what());
        // Clears any code drawn earlier, so the page does not show a stale one.
        image->SetTexture(nullptr);
    }
}

void WicketUI::ShowBindCard() {
    ShowOnly(goBindCard.Get());
}

void WicketUI::DoUserAgreement() {
    OpenPage(WicketLogin::UserAgreement());
}

void WicketUI::DoAgreeUserAgreement() {
    WicketLogin::SetUserAgree(true);
    ShowLogin();
}

void WicketUI::DoDisagreeUserAgreement() {
    if (Engine::Application* app = Engine::Application::Current()) app->RequestQuit();
}

// Only emptiness is checked here; the name and password patterns are applied in DoRegister.
void WicketUI::DoLogin() {
    if (busy_) return;
    username = TextOf(inpLoginUserName);
    password = TextOf(inpLoginPassword);
    if (username.empty()) {
        TipKey("UI_WICKETUI_DOLOGIN");
        ShowLogin();
        return;
    }
    if (password.empty()) {
        TipKey("UI_WICKETUI_DOLOGIN_1");
        ShowLogin();
        return;
    }
    // Set before the request, because ReqCallback clears it: were the answer to arrive inside the
    // call, setting it afterwards would leave the form locked.
    busy_ = true;
    WaitTip::Show();
    WicketLogin::Login(username, password, WhileOpen([](WicketUI& form, Json::JObjectPtr data) {
                           form.ReqCallback(data);
                       }));
}

void WicketUI::DoQuickLogin() {
    if (busy_) return;
    busy_ = true;
    WaitTip::Show();
    WicketLogin::QuickLogin(
        WhileOpen([](WicketUI& form, Json::JObjectPtr data) { form.ReqCallback(data); }));
}

void WicketUI::DoRegister() {
    if (busy_) return;
    const std::string name = TextOf(inpRegisterUserName);
    const std::string pwd = TextOf(inpRegisterPassword);
    const std::string check = TextOf(inpRegisterCheck);
    // The first failed check decides the tip: empty fields, then the patterns, then the repeated
    // password. Each return happens before busy_ is set, so the user can correct the input and
    // retry.
    if (name.empty()) return TipKey("UI_WICKETUI_DOLOGIN");
    if (pwd.empty()) return TipKey("UI_WICKETUI_DOLOGIN_1");
    if (check.empty()) return TipKey("UI_WICKETUI_DOREGISTER");
    if (!UserNamePattern().IsMatch(name)) return TipKey("UI_WICKETUI_DOREGISTER_1");
    if (!PasswordPattern().IsMatch(pwd)) return TipKey("UI_WICKETUI_DOREGISTER_2");
    if (check != pwd) return TipKey("UI_WICKETUI_DOREGISTER_3");
    busy_ = true;
    WaitTip::Show();
    WicketLogin::Register(name, pwd, WhileOpen([](WicketUI& form, Json::JObjectPtr data) {
                              form.ReqCallback(data);
                          }));
}

// The television gets the form's own page with the code in it, not the dialog OpenPage would show
// there.
void WicketUI::DoFindPassword() {
    if (TVMode())
        ShowFindPassword();
    else
        OpenPage(WicketLogin::FindPassword());
}

void WicketUI::DoBindCard() {
    if (busy_) return;
    const std::string name = TextOf(inpCardName);
    const std::string id = TextOf(inpCardID);
    if (name.empty()) return Tip("请输入姓名");
    // Name and number are matched as typed, with no trimming, so a stray space at either end is
    // refused.
    if (!regName.IsMatch(name)) return Tip("您输入的姓名不正确");
    if (id.empty()) return Tip("请输入身份证号");
    if (!regCard.IsMatch(id)) return Tip("您输入的身份证号不正确");
    busy_ = true;
    WicketLogin::BindCard(name, id, WhileOpen([](WicketUI& form, bool bound) {
                              // Cleared on failure too, so a refused binding leaves the form open
                              // with its input for another try.
                              form.busy_ = false;
                              if (!bound) return;
                              Tip("实名注册成功");
                              // What was typed is not kept once it has been sent.
                              if (auto* f = form.inpCardName.Get()) f->SetText({});
                              if (auto* f = form.inpCardID.Get()) f->SetText({});
                              // Hands over the data of the login that led here, or null when the
                              // form was opened directly for binding.
                              form.DoClose();
                          }));
}

// Reports to the caller before going back. OnLogin is emptied first, so OnUIClose does not follow
// with a null. loginData is null if no login succeeded in this showing.
void WicketUI::DoClose() {
    if (OnLogin) {
        LoginCallback cb = std::move(OnLogin);
        OnLogin = nullptr;
        cb(loginData);
    }
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void WicketUI::ReqCallback(Json::JObjectPtr data) {
    busy_ = false;
    WaitTip::Hide();
    if (!data) return;
    // Kept because card binding may come in between; DoClose delivers it once that is done.
    loginData = data;
    if (WicketLogin::isBindCard)
        DoClose();
    else
        ShowBindCard();
}

// Runs at each close, so typed passwords and identity numbers do not stay in the fields for the
// next showing; unset fields are skipped.
void WicketUI::ClearInputs() {
    for (const auto* field : {&inpLoginUserName, &inpLoginPassword, &inpRegisterUserName,
                              &inpRegisterPassword, &inpRegisterCheck, &inpCardName, &inpCardID}) {
        if (Engine::UI::InputField* f = field->Get()) f->SetTextWithoutNotify({});
    }
}

// The compiler does not tie these strings to the members they name. A renamed member needs its old
// string kept, or whatever looks it up by that name changed too. The ShowArgs names follow the
// parameter order of OnUIShowArgs, as do the arguments packed in Show.
ENGINE_REFLECT(WicketUI) {
    Engine::Class<WicketUI, ZUI::UIBehaviour>("WicketUI")
        .Field("goUserAgreement", &WicketUI::goUserAgreement)
        .Field("goLogin", &WicketUI::goLogin)
        .Field("goRegister", &WicketUI::goRegister)
        .Field("goFindPassword", &WicketUI::goFindPassword)
        .Field("goBindCard", &WicketUI::goBindCard)
        .Field("goFindPasswordButton", &WicketUI::goFindPasswordButton)
        .Field("goArgeementTip", &WicketUI::goArgeementTip)
        .Field("inpLoginUserName", &WicketUI::inpLoginUserName)
        .Field("inpLoginPassword", &WicketUI::inpLoginPassword)
        .Field("inpRegisterUserName", &WicketUI::inpRegisterUserName)
        .Field("inpRegisterPassword", &WicketUI::inpRegisterPassword)
        .Field("inpRegisterCheck", &WicketUI::inpRegisterCheck)
        .Field("inpCardName", &WicketUI::inpCardName)
        .Field("inpCardID", &WicketUI::inpCardID)
        .Field("imgQRCode", &WicketUI::imgQRCode)
        .Field("txtTip", &WicketUI::txtTip)
        .ShowArgs(&WicketUI::OnUIShowArgs, {"quillAppID", "onLogin", "showBindCard"})
        .Method("ShowUserAgreement", &WicketUI::ShowUserAgreement)
        .Method("ShowLogin", &WicketUI::ShowLogin)
        .Method("ShowRegister", &WicketUI::ShowRegister)
        .Method("ShowFindPassword", &WicketUI::ShowFindPassword)
        .Method("ShowBindCard", &WicketUI::ShowBindCard)
        .Method("DoUserAgreement", &WicketUI::DoUserAgreement)
        .Method("DoAgreeUserAgreement", &WicketUI::DoAgreeUserAgreement)
        .Method("DoDisagreeUserAgreement", &WicketUI::DoDisagreeUserAgreement)
        .Method("DoLogin", &WicketUI::DoLogin)
        .Method("DoQuickLogin", &WicketUI::DoQuickLogin)
        .Method("DoRegister", &WicketUI::DoRegister)
        .Method("DoFindPassword", &WicketUI::DoFindPassword)
        .Method("DoBindCard", &WicketUI::DoBindCard)
        .Method("DoClose", &WicketUI::DoClose);
}
