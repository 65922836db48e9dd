// The three desktop ads drawn through the OpenGL back end over level 1, in Chinese: the video
// darkens the board round its card, the banner covers the bottom strip only. With
// PARKING_SCREENSHOT_DIR set the frames are written as ad-video.png (mid-countdown),
// ad-interstitial.png (close shown) and ad-banner.png.
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_module.h"
#include "tests/engine/ui/gl/xvfb_child.h"
#include "tests/services/desktop_ad_fixture.h"

namespace GameClient {
namespace {

constexpr const char* kChild = "PARKING_AD_GL_CHILD";
constexpr int kW = 540, kH = 960;

bool InXvfbChild() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    EXPECT_EQ(std::getenv(kChild), nullptr) << "xvfb-run gave no display";
    EXPECT_EQ(Engine::UI::Testing::RunUnderXvfb(kChild, "DesktopAdOverlayGl.*"), 0)
        << "the ads' GL test failed under xvfb-run";
    return false;
}

std::shared_ptr<Engine::Texture2D> Picture(const char* name) {
    Engine::Graphics::RenderFrame();
    auto shot = Engine::Graphics::CaptureScreen();
    const char* dir = std::getenv("PARKING_SCREENSHOT_DIR");
    if (shot && dir && *dir)
        std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
            << shot->EncodeToPNG();
    return shot;
}

float Brightness(const Engine::Texture2D& t, int x, int y) {
    const Engine::Color c = t.GetPixel(x, y);
    return (c.r + c.g + c.b) / 3;
}

TEST(DesktopAdOverlayGl, TheThreeAdsOverLevelOne) {
    if (!InXvfbChild()) return;
    Engine::SdlWindow window({.width = kW, .height = kH, .vsync = false});
    Engine::Graphics::SetBackend(std::make_unique<Engine::GlRenderBackend>());
    {
        Testing::AdPlay h({}, kW, kH);
        ASSERT_TRUE(Engine::UI::InstallDefaultFonts());
        h.Frames(2);
        auto board = Picture("level");
        ASSERT_TRUE(board);

        h.WatchVideo();
        h.Seconds(2.2);
        ASSERT_NE(DesktopAdOverlay::Video(), nullptr);
        auto video = Picture("ad-video");
        ASSERT_TRUE(video);
        // Round the card the board lies under the dark backdrop.
        EXPECT_LT(Brightness(*video, 8, kH / 2), Brightness(*board, 8, kH / 2) * 0.5f);
        DesktopAdOverlay::Video()->Skip();
        h.Frames(3);

        GameModule::ShowInter("", nullptr, nullptr);
        h.Seconds(3.2);
        ASSERT_NE(DesktopAdOverlay::Inter(), nullptr);
        ASSERT_TRUE(DesktopAdOverlay::Inter()->CanClose());
        ASSERT_TRUE(Picture("ad-interstitial"));
        DesktopAdOverlay::Inter()->Close();
        h.Frames(3);

        GameModule::Ads_ShowBannerAds();
        h.Frames(3);
        auto banner = Picture("ad-banner");
        ASSERT_TRUE(banner);
        // The strip is white; above it the board is as it was (row 0 is the bottom).
        EXPECT_GT(Brightness(*banner, kW / 3, 4), 0.9f);
        EXPECT_NEAR(Brightness(*banner, 8, kH / 2), Brightness(*board, 8, kH / 2), 0.05f);
    }
    Engine::Graphics::SetBackend(nullptr);
}

}  // namespace
}  // namespace GameClient
