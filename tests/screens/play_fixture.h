// The shipped game played as a player plays it, headless: the start scene boots, roads are drawn
// with the pointer through the level camera (as in the replay proof), and the screens' buttons are
// clicked through the real event system at their rectangles on the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/selectable.h"
#include "framework/prefs/user_prefs_aes.h"
#include "game/game_manager.h"
#include "screens/hud/game_board.h"
#include "tests/game/level_replay.h"
#include "tests/screens/boot/menu_fixture.h"

namespace ScreensTest {

struct PlayedGame : MenuGame {
    using MenuGame::MenuGame;

    /// The app side's stand-in with no rewarded video ready.
    void NoVideoReady() {
        Engine::DesktopNativeSettings settings;
        settings.videoAdsReady = false;
        native = std::make_shared<Engine::DesktopNativeSide>(
            std::string(Engine::DataPaths::kApplicationId), settings);
        Engine::NativeSide::Install(native);
    }

    /// Boots with `level` stored and waits for the HUD (and its fade-in) over it.
    GameBoard* Start(int level) {
        ZPlugin::Security::UserPrefsAES::SetInt("Level", level);
        if (Open() == nullptr) return nullptr;
        return UntilHud("Level_" + std::to_string(level));
    }
    /// Waits until `scene` is loaded and the HUD shows over it, then for the fade-in.
    GameBoard* UntilHud(const std::string& scene) {
        if (!UntilLevel(scene, 1200)) return nullptr;
        if (!runner.StepUntil([] { return Hud() != nullptr; }, 600)) return nullptr;
        Seconds(0.6);
        Game::GameManager* gm = Game::GameManager::Ins();
        camera = gm != nullptr ? gm->gameCamera.Get() : nullptr;
        return Hud();
    }
    static GameBoard* Hud() {
        auto boards = Engine::SceneObject::FindObjectsOfType<GameBoard>();
        return boards.empty() ? nullptr : boards.front();
    }

    /// The screen point at the centre of a UI element, through its canvas's camera.
    static Engine::Vector2 ScreenCentre(Engine::Component& widget) {
        Engine::RectTransform& rt = *widget.sceneObject().rectTransform();
        const auto corners = Engine::UI::RectLayout::WorldCorners(rt);
        const Engine::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        auto* canvas = widget.sceneObject().GetComponentInParent<Engine::UI::Canvas>();
        if (canvas != nullptr) canvas = canvas->rootCanvas();
        Engine::Camera* cam = canvas != nullptr ? canvas->worldCamera.Get() : nullptr;
        if (cam == nullptr) return {mid.x, mid.y};
        const Engine::Vector3 s = cam->WorldToScreenPoint(mid);
        return {s.x, s.y};
    }
    /// A press and release at the widget's centre.
    void Click(Engine::Component& widget) {
        input->PointerDown(ScreenCentre(widget));
        input->NextFrame().PointerUp();
        input->NextFrame();
        Frames(static_cast<int>(input->pendingFrames()) + 1);
    }

    /// Draws the level's solution (or its first `roads` roads); true when the level was won.
    bool Solve(int level, int roads = -1) {
        Game::GameManager* gm = Game::GameManager::Ins();
        if (gm == nullptr || camera == nullptr) return false;
        LevelTool::LevelSource source = Game::Testing::ReadLevel(
            Game::Testing::kRepoRoot / "levels" / (std::to_string(level) + ".json"));
        std::vector<LevelTool::PathSource> drawn = source.solution;
        if (roads >= 0) drawn.resize(static_cast<std::size_t>(roads));
        const auto runs = LevelTool::PlayRoads(*this, *gm, source, drawn);
        return !runs.empty() && runs.back().won;
    }
};

}  // namespace ScreensTest
