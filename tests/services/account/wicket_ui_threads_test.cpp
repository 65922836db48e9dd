// The account form on the boot stack, against the local account service: its first page, what
// it shows by package and mode, the registration and card checks, one result per opening, and
// the login, registration and binding flows clicked and typed through the real event system.
#include "screens/account/wicket_ui.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/input/key_code.h"
#include "engine/platform/file_system.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "framework/localization/localized_util.h"
#include "screens/dialogs/qr_code_dialog.h"
#include "tests/screens/hud/level_screens_fixture.h"
#include "tests/services/account/account_fixture.h"
#include "tests/ui/qr/zbar_decode.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_manager.h"

namespace AccountTest {
namespace {

using Json = ZPlugin::Data::Json::JObjectPtr;

// The app side's configuration layer of the account edition.
constexpr const char* kAccountEdition = R"({"UseQuill":true,"QuillAppID":"app-7"})";

class WicketUITest : public AccountWorld<ScreensTest::LevelScreens> {
protected:
    WicketUITest() {
        Start(kAccountEdition);
        // Recorded on their way to the real tip layer.
        auto shown = GameClient::Seams::ShowTip;
        GameClient::Seams::ShowTip = [this, shown](const std::string& text) {
            tips.push_back(text);
            if (shown) shown(text);
        };
        // Addresses recorded on their way to the real QR dialog.
        auto qr = GameClient::Seams::ShowQRCodeDialog;
        GameClient::Seams::ShowQRCodeDialog = [this, qr](const std::string& url) {
            qrCodes.push_back(url);
            if (qr) qr(url);
        };
    }

    GameClient::ClientConfig& Config() { return *GameClient::Client::Ins()->Config; }

    /// The form opened as the login module opens it; its result lands in `results`.
    WicketUI* Open(bool showBindCard = false) {
        WicketUI::Show(
            "app-7", [this](Json r) { results.push_back(r); }, showBindCard);
        Step(2);
        return Top<WicketUI>();
    }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& o) {
        return o.Get() != nullptr && o->activeInHierarchy();
    }
    static std::string Page(WicketUI& form) {
        std::string shown;
        const std::pair<const char*, const Engine::Ref<Engine::SceneObject>*> pages[] = {
            {"agreement", &form.goUserAgreement},
            {"login", &form.goLogin},
            {"register", &form.goRegister},
            {"find", &form.goFindPassword},
            {"card", &form.goBindCard}};
        for (const auto& [name, node] : pages)
            if (Shown(*node)) shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    /// Clicks a field, types into it and leaves it.
    void Type(Engine::UI::InputField& field, const std::string& text) {
        Click(field);
        input->Text(text);
        input->NextFrame();
        Step(2);
    }
    Engine::Component& Button(WicketUI& form, const std::string& path) {
        Engine::Transform* t = form.sceneObject().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->sceneObject().GetComponent<Engine::UI::Button>();
    }

    /// A key pressed and released on the next two frames.
    void Press(Engine::KeyCode key) {
        input->KeyDown(key);
        Step();
        input->KeyUp(key);
        Step();
    }
    /// Frames for the focus choice and the OK key's debounce.
    void Settle() { Step(30); }
    static std::string Focused() {
        auto* m = ZPlugin::Focus::FocusManager::Existing();
        auto* f = m != nullptr ? m->CurrentFocusItem.Get() : nullptr;
        return f != nullptr ? f->name() : "-";
    }

    std::vector<Json> results;
};

TEST_F(WicketUITest, FirstPageByBindingModeAndAgreement) {
    struct Row {
        bool bindCard, tv, agreed;
        std::string page;
    };
    const std::vector<Row> rows = {
        {true, true, false, "card"},    {true, false, true, "card"},
        {false, false, false, "login"}, {false, true, false, "agreement"},
        {false, true, true, "login"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.page);
        Config().TVMode = r.tv;
        WicketLogin::SetUserAgree(r.agreed);
        WicketUI* form = Open(r.bindCard);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Page(*form), r.page);
        EXPECT_EQ(form->txtTip->sceneObject().activeSelf(), r.tv);
        menu->Back(true);
        Step();
    }
}

TEST_F(WicketUITest, FindPasswordAndAgreementNoteFollowThePackage) {
    struct Row {
        bool qr;
        std::string type;
        bool button, note;
    };
    const std::vector<Row> rows = {{true, "test", true, true},
                                   {true, "cn_base", false, false},
                                   {true, "google_play", false, false},
                                   {false, "test", false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        Config().SupportQRCode = r.qr;
        Config().TypeName = r.type;
        WicketUI* form = Open();
        EXPECT_EQ(Shown(form->goFindPasswordButton), r.button);
        form->ShowRegister();
        EXPECT_EQ(Shown(form->goArgeementTip), r.note);
        menu->Back(true);
        Step();
    }
}

TEST_F(WicketUITest, RegistrationChecksInOrder) {
    WicketUI* form = Open();
    form->ShowRegister();
    struct Row {
        std::string name, pwd, check, tip;
    };
    const std::vector<Row> rows = {
        {"", "", "", "UI_WICKETUI_DOLOGIN"},
        {"driver01", "", "", "UI_WICKETUI_DOLOGIN_1"},
        {"driver01", "secret1", "", "UI_WICKETUI_DOREGISTER"},
        {"abc", "secret1", "secret1", "UI_WICKETUI_DOREGISTER_1"},
        {"driver01", "sec-ret1", "sec-ret1", "UI_WICKETUI_DOREGISTER_2"},
        {"driver01", "secret1", "secret2", "UI_WICKETUI_DOREGISTER_3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tip);
        tips.clear();
        form->inpRegisterUserName->SetText(r.name);
        form->inpRegisterPassword->SetText(r.pwd);
        form->inpRegisterCheck->SetText(r.check);
        form->DoRegister();
        EXPECT_EQ(tips, std::vector<std::string>{ZPlugin::Localization::LocalizedUtil::T(r.tip)});
    }
    EXPECT_EQ(peer.RequestCount(), 0u);
    // 17 characters cannot be typed (the field's limit) and fail the pattern too; "@", "[", "^"
    // lie in the range "=".."_" and pass.
    EXPECT_FALSE(WicketUI::PasswordPattern().IsMatch("abcdefghijklmnopq"));
    EXPECT_TRUE(WicketUI::PasswordPattern().IsMatch("ab@[^_12"));
    EXPECT_FALSE(WicketUI::UserNamePattern().IsMatch("driver01\n"));
}

TEST_F(WicketUITest, CardChecks) {
    WicketUI* form = Open(true);
    struct Row {
        std::string name, id, tip;  // tip "" = the checks pass and the binding is sent
    };
    const std::vector<Row> rows = {
        {"", "11010519491231002X", "请输入姓名"},
        {"张", "11010519491231002X", "您输入的姓名不正确"},
        {"张San", "11010519491231002X", "您输入的姓名不正确"},
        {"张三", "", "请输入身份证号"},
        {"张三", "11010519491231002", "您输入的身份证号不正确"},
        {"张三", "11010519491231002Y", "您输入的身份证号不正确"},
        {"张三", "11010519491231", "您输入的身份证号不正确"},
        {"张三", "11010549123100", "您输入的身份证号不正确"},
        {"张三", "11010519491231002X", ""},
        {"张s", "11010519491231002x", ""},
        {"阿·张三", "110105194912310021", ""},
        {"张三", "110105491231002", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name + " " + r.id);
        tips.clear();
        const std::size_t sent = peer.RequestCount();
        form->inpCardName->SetText(r.name);
        form->inpCardID->SetText(r.id);
        form->DoBindCard();
        if (r.tip.empty()) {
            EXPECT_TRUE(tips.empty());
            ASSERT_TRUE(Until([&] { return !form->Busy(); }));
            EXPECT_EQ(peer.RequestCount(), sent + 1);
        } else {
            EXPECT_EQ(tips, std::vector<std::string>{r.tip});
            EXPECT_EQ(peer.RequestCount(), sent);
        }
    }
}

TEST_F(WicketUITest, AgreementAcceptStoresAndDeclineQuits) {
    Config().TVMode = true;
    WicketUI* form = Open();
    ASSERT_EQ(Page(*form), "agreement");
    form->DoUserAgreement();
    EXPECT_EQ(qrCodes, std::vector<std::string>{peer.Base() + "/ucenter/user/license.html"});
    Step(2);
    // The page shows as a QR code over the form, which decodes to its address; the stack's back
    // closes it.
    QRCodeDialog* dialog = Top<QRCodeDialog>();
    ASSERT_NE(dialog, nullptr);
    auto code = std::dynamic_pointer_cast<const Engine::Texture2D>(dialog->imgQRCode->texture());
    ASSERT_NE(code, nullptr);
    const std::string file = (dir_ / "agreement-qr.png").string();
    Engine::FileSystem::WriteAllBytes(file, code->EncodeToPNG());
    EXPECT_EQ(QRTest::Decode(file).value_or("<not decoded>"),
              peer.Base() + "/ucenter/user/license.html");
    menu->Back(true);
    Step(2);
    EXPECT_EQ(Top<QRCodeDialog>(), nullptr);
    form->DoAgreeUserAgreement();
    EXPECT_TRUE(WicketLogin::UserAgree());
    EXPECT_EQ(Page(*form), "login");
    form->ShowUserAgreement();
    form->DoDisagreeUserAgreement();
    EXPECT_TRUE(Engine::Application::Current()->quitRequested());
}

TEST_F(WicketUITest, OneResultPerOpening) {
    // Closed by the stack before any login: null, once.
    Open();
    menu->Back(true);
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], nullptr);

    // A late answer after the close: nothing more, the busy indicator's request forgotten.
    peer.AddUser("driver01", "secret1", true);
    peer.SetFault(AccountPeer::Fault::Hold);
    WicketUI* form = Open();
    form->inpLoginUserName->SetText("driver01");
    form->inpLoginPassword->SetText("secret1");
    form->DoLogin();
    form->DoLogin();  // a second press while the first runs sends nothing
    ASSERT_TRUE(Until([&] { return peer.RequestCount() == 1; }));
    menu->Back(true);
    Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], nullptr);
    peer.Release();
    Until([] { return false; }, 30);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(peer.RequestCount(), 1u);
    EXPECT_TRUE(menu->Pages.empty() || Top<WicketUI>() == nullptr);
}

TEST_F(WicketUITest, LogInThenBindACardByClicksAndTyping) {
    peer.AddUser("driver01", "secret1", false);
    WicketUI* form = Open();
    Type(*form->inpLoginUserName, "driver01");
    Type(*form->inpLoginPassword, "secret1");
    Click(Button(*form, "Window/goLogin/btnLogin"));
    ASSERT_TRUE(Until([&] { return Page(*form) == "card"; }));
    EXPECT_TRUE(results.empty());
    Type(*form->inpCardName, "张三丰");
    Type(*form->inpCardID, "11010519491231002X");
    // A handle: the form may be gone once it closes.
    const Engine::Ref<Engine::UI::InputField> cardID = form->inpCardID;
    Click(Button(*form, "Window/goBindCard/btnBind"));
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(results[0]->Get("token")->OptString(), peer.LastToken());
    EXPECT_EQ(tips, std::vector<std::string>{"实名注册成功"});
    EXPECT_EQ(Top<WicketUI>(), nullptr);
    // Nothing typed stays in the closed form.
    EXPECT_EQ(cardID.Get() ? cardID->text() : "", "");
}

TEST_F(WicketUITest, RegisterByClicksAndTyping) {
    WicketUI* form = Open();
    Click(Button(*form, "Window/goLogin/btnRegister"));
    ASSERT_EQ(Page(*form), "register");
    Type(*form->inpRegisterUserName, "new_driver");
    Type(*form->inpRegisterPassword, "pa55word");
    Type(*form->inpRegisterCheck, "pa55word");
    Click(Button(*form, "Window/goRegister/btnRegister"));
    ASSERT_TRUE(Until([&] { return Page(*form) == "card"; }));
    EXPECT_EQ(WicketLogin::Username(), "new_driver");
    EXPECT_EQ(peer.Requests().back().Field("pwd"), "pa55word");
    // The corner button of the registration page goes back to the login page; of the card page
    // it closes the form, handing the login made here.
    Click(Button(*form, "Window/goBindCard/btnClose"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0], nullptr);
}

// With the remote alone (focus navigation on, as on a television): OK on a field starts typing,
// an arrow leaves it with the text kept, OK on a button presses it.
TEST_F(WicketUITest, LogInRegisterBindAndCloseByTheRemote) {
    peer.AddUser("driver01", "secret1", false);
    Config().TVMode = true;
    WicketLogin::SetUserAgree(true);
    ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    WicketUI* form = Open();
    auto type = [&](const std::string& text) {
        Settle();
        Press(Engine::KeyCode::Return);
        input->Text(text);
        input->NextFrame();
        Step();
        Press(Engine::KeyCode::DownArrow);
    };
    auto ok = [&] {
        Settle();
        Press(Engine::KeyCode::Return);
    };
    Settle();
    ASSERT_EQ(Focused(), "inpLoginUserName");
    type("driver01");
    EXPECT_EQ(form->inpLoginUserName->text(), "driver01");
    type("secret1");
    ASSERT_EQ(Focused(), "btnLogin");
    ok();
    ASSERT_TRUE(Until([&] { return Page(*form) == "card"; }));
    Settle();
    ASSERT_EQ(Focused(), "inpCardName");
    type("张三丰");
    type("11010519491231002X");
    ASSERT_EQ(Focused(), "btnBind");
    ok();
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(Top<WicketUI>(), nullptr);

    // A second opening: to the registration page and its account, then closed with Back.
    form = Open();
    Settle();
    for (const char* next : {"inpLoginPassword", "btnLogin", "btnQuickLogin"}) {
        Press(Engine::KeyCode::DownArrow);
        ASSERT_EQ(Focused(), next);
    }
    Press(Engine::KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "btnRegister");
    ok();
    ASSERT_EQ(Page(*form), "register");
    Settle();
    ASSERT_EQ(Focused(), "inpRegisterUserName");
    type("remote_driver");
    type("pa55word");
    type("pa55word");
    ASSERT_EQ(Focused(), "btnRegister");
    ok();
    ASSERT_TRUE(Until([&] { return Page(*form) == "card"; }));
    EXPECT_EQ(WicketLogin::Username(), "remote_driver");
    Settle();
    Press(Engine::KeyCode::Escape);
    Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[1], nullptr) << "closing the card page hands the login made in the form";
}

TEST_F(WicketUITest, BackOnTheRegistrationPageReturnsToLoginThenClosesTheForm) {
    Config().TVMode = true;
    WicketLogin::SetUserAgree(true);
    ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    WicketUI* form = Open();
    form->ShowRegister();
    Step(30);
    Press(Engine::KeyCode::Escape);
    EXPECT_EQ(Page(*form), "login");
    Step(30);
    Press(Engine::KeyCode::Escape);
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], nullptr);
    EXPECT_FALSE(Engine::Application::Current()->quitRequested());
}

class CardPageAtStartTest : public AccountWorld<ScreensTest::LevelScreens> {};

// A stored account without a bound card: the start-up goes on after its login, and the card page
// opens over the HUD once the boot has covered the stack with it (before, it would be covered for
// good).
TEST_F(CardPageAtStartTest, OpensOverTheHudAfterTheCover) {
    peer.AddUser("driver01", "secret1", false);
    WicketLogin::SetUsername("driver01");
    WicketLogin::SetPassword("secret1");
    // The boot as Start() does it, waiting on the service's answer between frames.
    Engine::SceneManager::Get().LoadScene("Menu");
    ASSERT_TRUE(Until([&] { return !fake->CallsOf("jinit").empty(); }, 10));
    fake->Answer(InitId(), "{}");
    ASSERT_TRUE(Until([] { return GameClient::Client::IsInited(); }));
    ASSERT_NE(Login().LoginData, nullptr);
    menu = ModMenu::Ins();
    ASSERT_TRUE(Until([&] { return Top<GameBoard>() != nullptr; }, 600));
    ASSERT_TRUE(Until([&] { return Top<WicketUI>() != nullptr; }, 10));
    WicketUI* form = Top<WicketUI>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->goBindCard->activeInHierarchy());
    EXPECT_NE(Top<GameBoard>(), nullptr) << "the form lies over the HUD's page";
}

}  // namespace
}  // namespace AccountTest
