// The TV edition drawn by the OpenGL back end in a 540 x 960 window, the game booted in TV mode
// over a local house-ad service: the QR dialog, the house-ad dialog (the install variant in its
// first seconds, the view variant after them with the remote's highlight on its reward, after a
// failed picture, and its already-rewarded tip), the HUD, the key chest and the shop with the
// highlight, and the busy indicator during a fetch, each in zh and en. Every QR code on the
// screen decodes (zbar, from the capture) to its address. When PARKING_SCREENSHOT_DIR names a
// folder the pictures are written there as <name>-<lang>.png (docs/tv/ holds them).
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "screens/boards/reward_board.h"
#include "screens/shop/personal_board.h"
#include "tests/screens/boards/remote_keys.h"
#include "tests/screens/gl/game_window.h"
#include "tests/services/ads/quill_fixture.h"
#include "tests/ui/demo_gl_window.h"
#include "ui/focus/focus_item.h"

namespace QuillTest {
namespace {

using Engine::KeyCode;

constexpr const char* kChild = "PARKING_TV_GL_CHILD";
constexpr const char* kAdUrl = "https://ads.example.test/parking?from=tv&id=7";
constexpr const char* kQrUrl = "https://example.test/agreement?lang=zh#terms";

class TvGl : public QuillDialogTest {
protected:
    /// The window, then the game booted in `lang` in TV mode, the HUD over level 1.
    void OpenWindow(const std::string& lang) {
        lang_ = lang;
        gl_ = std::make_unique<ScreensTest::GlWindow>();
        ZPlugin::Security::UserPrefsAES::SetString("lang", lang);
        Boot();
        Settle();
        Step(10);
    }

    std::shared_ptr<Engine::Texture2D> Capture() {
        Step(1);
        Engine::Graphics::RenderFrame();
        return Engine::Graphics::CaptureScreen();
    }
    /// Draws the frame and writes it as <name>-<lang>.png when the screenshot folder is set.
    std::shared_ptr<Engine::Texture2D> Shot(const std::string& name) {
        auto shot = Capture();
        EXPECT_NE(shot, nullptr) << name;
        const char* dir = std::getenv("PARKING_SCREENSHOT_DIR");
        if (shot && dir && *dir)
            std::ofstream(std::string(dir) + "/" + name + "-" + lang_ + ".png", std::ios::binary)
                << shot->EncodeToPNG();
        return shot;
    }
    /// What zbar reads from the whole frame.
    std::string Scan(const Engine::Texture2D& shot) {
        return Decoded(shot, (dir_ / "capture.png").string());
    }
    /// A landscape cut of the board as it is drawn now: the house ad's picture.
    std::string Promo() {
        auto frame = Capture();
        const int w = 480, h = 270, x0 = (frame->width() - w) / 2, y0 = frame->height() / 2 - 40;
        Engine::Texture2D cut(w, h);
        std::vector<Engine::Color32> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px.push_back(frame->GetPixel32(x0 + x, y0 + y));
        cut.SetPixels32(px);
        return cut.EncodeToPNG();
    }
    static bool FocusedOn(Engine::Component& widget) {
        return Focused() == widget.sceneObject().name();
    }
    static std::string Focused() { return RemoteTest::Remote::Focused(); }
    /// The house ad `id` of `type` with the picture `pic` made current, and its dialog opened
    /// with the picture's download through.
    QuillAdDialog* ShowAd(int id, int type, const std::string& pic) {
        quill.SetRecord("{\"id\":" + std::to_string(id) + ",\"type\":" + std::to_string(type) +
                        ",\"url\":\"" + kAdUrl + "\",\"img\":\"" + quill.Pic(pic) + "\"}");
        EXPECT_TRUE(Fetch().ok);
        QuillAdDialog* d = Open();
        Settle();
        return d;
    }
    /// Every shot of the edition, in the language the game was opened in.
    void Shots();

    std::unique_ptr<ScreensTest::GlWindow> gl_;
    RemoteTest::Remote remote{runner_->app(), *input, [this](int n) { Step(n); }};
    std::string lang_;
};

void TvGl::Shots() {
    // The HUD: the highlight on undo.
    ASSERT_NE(Top<GameBoard>(), nullptr);
    EXPECT_EQ(Focused(), "btnUndo");
    const std::string promo = Promo();
    Shot("hud");

    // The QR dialog: its code scans from the screen.
    GameClient::Seams::ShowQRCodeDialog(kQrUrl);
    Seconds(0.6);
    ASSERT_NE(Top<QRCodeDialog>(), nullptr);
    EXPECT_EQ(Scan(*Shot("qr-dialog")), kQrUrl);
    menu->Back(true);
    Seconds(0.5);

    // The house-ad dialog, the install variant in its first seconds: no close button yet.
    quill.AddPicture("promo.png", promo);
    QuillAdDialog* d = ShowAd(7, 1, "promo.png");
    ASSERT_NE(d, nullptr);
    Seconds(1);
    EXPECT_FALSE(d->btnBack->sceneObject().activeInHierarchy());
    ASSERT_NE(d->img->texture(), nullptr);
    EXPECT_EQ(Scan(*Shot("housead-install")), kAdUrl);
    menu->Back(true);
    Settle();
    Seconds(0.5);

    // The view variant after the first seconds: the close button is up, the focus on the reward.
    d = ShowAd(8, 2, "promo.png");
    ASSERT_NE(d, nullptr);
    Seconds(3.5);
    EXPECT_TRUE(d->btnBack->sceneObject().activeInHierarchy());
    EXPECT_TRUE(FocusedOn(*d->btnReward));
    Shot("housead-view");

    // Already rewarded: OK on the reward shows the tip and asks nothing.
    d->info->IsRewarded = true;
    const int claims = Claims();
    remote.Ok();
    Seconds(0.4);
    EXPECT_EQ(Claims(), claims);
    EXPECT_FALSE(TipText().empty());
    Shot("housead-rewarded");
    menu->Back(true);
    Settle();
    Seconds(2.5);  // the tip runs out

    // A picture that fails: the dialog without it, and without a code, still works.
    d = ShowAd(9, 1, "missing.png");
    ASSERT_NE(d, nullptr);
    Seconds(3.5);
    EXPECT_EQ(d->img->texture(), nullptr);
    Shot("housead-nopicture");
    menu->Back(true);
    Settle();
    Seconds(0.5);

    // The busy indicator while a fetch runs (a rewarded ad is fetched again before it shows).
    Client().AdInfo->IsRewarded = true;
    quill.SetFault(QuillPeer::Fault::Hold);
    Ads().ShowQuillAd([this](bool r) { rewards.push_back(r); });
    Seconds(1.5);
    EXPECT_TRUE(WaitTip::Ins()->sceneObject().activeSelf());
    EXPECT_EQ(Focused(), "Dim");
    Shot("busy");
    quill.SetFault(QuillPeer::Fault::None);
    quill.Release();
    Settle();
    Seconds(0.5);
    if (Top<QuillAdDialog>() != nullptr) menu->Back(true);
    Settle();
    Seconds(0.5);

    // The key chest and the shop with the highlight.
    client->Game->SetKey(3);
    RewardBoard::Show();
    Seconds(1.5);
    EXPECT_EQ(Focused(), "gGroupRewardsView[0]") << "the first prize";
    Shot("keychest");
    menu->Back(true);
    Seconds(0.5);
    PersonalBoard::Show();
    Seconds(1.5);
    EXPECT_EQ(Focused(), "btnGetReward") << "buy";
    Shot("shop");
    menu->Back(true);
    Seconds(0.5);
}

TEST_F(TvGl, TheEditionsScreensInChinese) {
    if (UiDemoGl::RanUnderXvfb(kChild)) return;
    OpenWindow("zh");
    Shots();
}

TEST_F(TvGl, TheEditionsScreensInEnglish) {
    if (UiDemoGl::RanUnderXvfb(kChild)) return;
    OpenWindow("en");
    Shots();
}

}  // namespace
}  // namespace QuillTest
