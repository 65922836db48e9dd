// A shipped level drawn through the OpenGL back end: a road that runs under a car lies on the
// ground, so the car's body hides it (every pixel of the car keeps the colour it had without the
// road), while the same road shows on the open ground beside it.
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/asset_store.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "framework/resources/res_manager.h"
#include "game/roads/road_base.h"
#include "tests/game/level_replay.h"
#include "ui/sprite/pot_sprite.h"

namespace Game::Testing {
namespace {

constexpr const char* kChild = "PARKING_LEVEL_GL_CHILD";

bool InXvfbChild() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    EXPECT_EQ(std::getenv(kChild), nullptr) << "xvfb-run gave no display";
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    EXPECT_GT(n, 0);
    const std::string command = std::string("env ") + kChild +
                                "=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
                                "640x1024x24' '" +
                                self + "' '--gtest_filter=LevelGl.*'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the level GL test failed under xvfb-run";
    return false;
}

TEST(LevelGl, ARoadUnderACarLiesUnderItsBody) {
    if (!InXvfbChild()) return;
    constexpr int kW = 270, kH = 480;
    Harness h(kW, kH);
    Engine::AssetStore shipped{kRepoRoot / "assets/Resources"};
    ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
    Engine::SetAssetResolver([&](const std::string& path, const Engine::AssetType& type) {
        return shipped.Load(path, type);
    });
    Engine::SdlWindow::Options options;
    options.width = kW;
    options.height = kH;
    options.vsync = false;
    Engine::SdlWindow window(options);
    Engine::Graphics::SetBackend(std::make_unique<Engine::GlRenderBackend>());

    GameManager* gm = LoadLevelScene(h, kRepoRoot / "assets/Scenes", "Level_10");
    ASSERT_NE(gm, nullptr);
    // The asphalt background, as the player's first skin shows it.
    Engine::SceneObject* plane = Engine::SceneObject::FindWithTag("VariableBG");
    ASSERT_NE(plane, nullptr);
    plane->GetComponent<ZPlugin::PotSprite>()->SetTexture(
        shipped.Load<Engine::Texture2D>("BG/Skin1"));
    h.Frames(3);
    // The red car stands still; the blue car's road runs under it along its length and on
    // over the open ground.
    Car::CarBase* red = nullptr;
    Car::CarBase* blue = nullptr;
    float y = gm->roadHeight;  // the blue road's height: a hundredth up for each earlier car
    for (std::size_t i = 0; i < gm->carBases.size(); ++i) {
        Car::CarBase* c = gm->carBases[i].Get();
        if (c->name() == "RedCar") red = c;
        if (c->name() == "BuleCar") {
            blue = c;
            y += 0.01f * static_cast<float>(i);
        }
    }
    ASSERT_TRUE(red && blue && blue->roadBase);
    const Vector3 at = red->transform().position();
    auto shot = [] {
        Engine::Graphics::RenderFrame();
        return Engine::Graphics::CaptureScreen();
    };
    const auto before = shot();
    ASSERT_NE(before, nullptr);
    for (float dz : {-3.0f, -1.0f, 1.0f, 3.0f, 4.5f})
        blue->roadBase->AddPosition({at.x, y, at.z + dz});
    h.Frames(1);
    const auto after = shot();
    ASSERT_NE(after, nullptr);

    // Points inside the car's body, from its boot to its hood, and its roof.
    int checked = 0;
    for (float dz : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f})
        for (float up : {0.25f, 0.45f}) {
            const Vector3 s = h.camera->WorldToScreenPoint(
                {at.x, static_cast<float>(LevelTool::kGroundTop) + up, at.z + dz});
            const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
            const Engine::Color32 was = before->GetPixel32(px, py), is = after->GetPixel32(px, py);
            EXPECT_NEAR(is.r, was.r, 2) << "car pixel " << px << ", " << py;
            EXPECT_NEAR(is.g, was.g, 2) << "car pixel " << px << ", " << py;
            EXPECT_NEAR(is.b, was.b, 2) << "car pixel " << px << ", " << py;
            ++checked;
        }
    EXPECT_EQ(checked, 10);
    // On the open ground in front of the car the road shows: paler than the asphalt was.
    const Vector3 g = h.camera->WorldToScreenPoint(
        {at.x, static_cast<float>(LevelTool::kGroundTop), at.z + 3.8f});
    const Engine::Color32 ground = before->GetPixel32(static_cast<int>(g.x), static_cast<int>(g.y));
    const Engine::Color32 road = after->GetPixel32(static_cast<int>(g.x), static_cast<int>(g.y));
    EXPECT_GT(road.r + road.g + road.b, ground.r + ground.g + ground.b + 150) << "no road drawn";

    Engine::Graphics::SetBackend(nullptr);
    Engine::SetAssetResolver([](const std::string& path, const Engine::AssetType& type) {
        return Engine::AssetStore::Main().Load(path, type);
    });
}

}  // namespace
}  // namespace Game::Testing
