// The account form in the real game, drawn through the OpenGL back end in a 540 x 960 window over
// the HUD of level 1: the login page with a stored account (Chinese and English), a registration
// check's tip, the card page, and on a television the agreement page with the remote's highlight
// and the find-password page with its QR code. When PARKING_SCREENSHOT_DIR names a folder the
// pictures are written there (docs/account-*.png:
// PARKING_SCREENSHOT_DIR=docs build/default/tests/parking_game_tests
// --gtest_filter='AccountFormGl.*').
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "client/client.h"
#include "client/client_config.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "framework/prefs/user_prefs_aes.h"
#include "screens/account/wicket_ui.h"
#include "services/account/wicket_login.h"
#include "services/service_settings.h"
#include "tests/screens/gl/game_window.h"
#include "tests/ui/demo_gl_window.h"
#include "ui/focus/focus_manager.h"

namespace ScreensTest {
namespace {

using GameClient::WicketLogin;

constexpr const char* kChild = "PARKING_ACCOUNT_GL_CHILD";

struct FormInWindow : GameWindow {
    using GameWindow::GameWindow;

    GameClient::ClientConfig& Config() { return *GameClient::Client::Ins()->Config; }
    WicketUI* Form(bool showBindCard = false) {
        WicketUI::Show("app-7", nullptr, showBindCard);
        Seconds(0.5);
        auto forms = Engine::SceneObject::FindObjectsOfType<WicketUI>();
        return forms.empty() ? nullptr : forms.front();
    }
};

// The share of the rectangle's sampled pixels that are near black (the QR code's modules).
float DarkShare(const Engine::Texture2D& t, int x0, int y0, int x1, int y1) {
    int dark = 0, n = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4, ++n) {
            const Engine::Color c = t.GetPixel(x, y);
            dark += (c.r + c.g + c.b) < 0.6f;
        }
    }
    return n == 0 ? 0.0f : float(dark) / float(n);
}

TEST(AccountFormGl, LoginPagesInBothLanguagesAndTheCardPage) {
    if (UiDemoGl::RanUnderXvfb(kChild)) return;
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        FormInWindow game(lang);
        ASSERT_NE(game.Start(1), nullptr);
        WicketLogin::SetUsername("driver_2027");
        WicketLogin::SetPassword("secret99");
        WicketUI* form = game.Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->inpLoginUserName->text(), "driver_2027");
        EXPECT_TRUE(game.Picture(std::string("account-login") + (lang[1] == 'n' ? "-en" : "")));
        if (lang[1] != 'h') continue;
        form->ShowRegister();
        form->inpRegisterUserName->SetText("abc");
        form->inpRegisterPassword->SetText("secret99");
        form->inpRegisterCheck->SetText("secret99");
        form->DoRegister();
        game.Seconds(0.4);
        EXPECT_TRUE(game.Picture("account-register-tip"));
        ModMenu::Ins()->Back(true);
        game.Seconds(2.2);  // the tip has gone
        form = game.Form(true);
        ASSERT_NE(form, nullptr);
        form->inpCardName->SetText("张三丰");
        game.Seconds(0.1);
        EXPECT_TRUE(game.Picture("account-bind-card"));
    }
}

TEST(AccountFormGl, TelevisionPagesWithTheHighlightAndTheQrCode) {
    if (UiDemoGl::RanUnderXvfb(kChild)) return;
    Services::ServiceSettings::SetEnvironment("PARKING_ACCOUNT_BASE_URL",
                                              "https://account.example.test");
    FormInWindow game("zh");
    ASSERT_NE(game.Start(1), nullptr);
    game.Config().TVMode = true;
    game.Config().SupportQRCode = true;
    ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    WicketUI* form = game.Form();
    ASSERT_NE(form, nullptr);
    game.Seconds(0.5);
    EXPECT_TRUE(form->txtTip->sceneObject().activeInHierarchy());
    EXPECT_TRUE(game.Picture("account-agreement-tv"));
    form->DoAgreeUserAgreement();
    form->ShowFindPassword();
    game.Seconds(0.5);
    auto shot = game.Picture("account-find-password-tv");
    ASSERT_TRUE(shot);
    // The code's modules darken about half of its square.
    const Engine::Vector2 c = PlayedGame::ScreenCentre(*form->imgQRCode);
    const float dark =
        DarkShare(*shot, int(c.x) - 100, int(c.y) - 100, int(c.x) + 100, int(c.y) + 100);
    EXPECT_GT(dark, 0.25f);
    EXPECT_LT(dark, 0.75f);
    Services::ServiceSettings::SetEnvironment("PARKING_ACCOUNT_BASE_URL", std::nullopt);
}

}  // namespace
}  // namespace ScreensTest
