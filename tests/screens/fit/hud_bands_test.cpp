// The HUD fitted to the level tool's device views: the start scene's fitting set-up with the main
// stack in the safe area and the shipped "UI/GameBoard" on it. On every view the safe area's
// bands are where the level tool keeps the board out of, and every control of the HUD (the
// settings panel, which opens over the board, aside) lies in one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/selectable.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/resources/res_manager.h"
#include "screens/boot/mod_menu.h"
#include "screens/fit/screen_fit.h"
#include "screens/hud/game_board.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/framework/support/temp_dir.h"
#include "tools/level/level_source.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Engine::UI::RectLayout;
using Engine::UI::UIFrame;

/// The main stack without the boot that its start runs in the game.
class StackOnlyMenu : public ModMenu {
protected:
    void Start() override { UIModOf::Start(); }
};

/// Bottom and top of a rect on the screen, in pixels.
struct Span {
    float y0, y1;
};
Span OnScreen(RectTransform& rt) {
    const auto c = RectLayout::WorldCorners(rt);
    return {std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
}

struct HudOnView {
    FrameworkTest::TempDir temp;
    Engine::AssetStore shipped{"assets/Resources"};
    std::optional<UIFrame> frame;
    RectTransform* safeArea = nullptr;
    ModMenu* menu = nullptr;
    std::vector<std::string> errors;
    Engine::Log::Sink previous;

    explicit HudOnView(const LevelTool::DeviceView& v) {
        previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level != Engine::LogLevel::Info) errors.push_back(e.text);
        });
        Engine::DataPaths::SetPersistentDataPath(temp / "data");
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        ZPlugin::Localization::Localization::Init(ZPlugin::Localization::LanguageEnum::en);
        for (const char* table : {"QuillText", "ScriptText", "UIPrefabText"})
            ZPlugin::Localization::LocalizedDict::Load(table);
        Engine::Screen::SetSafeAreaOverride(
            Engine::Rect(0, static_cast<float>(v.insetBottom), static_cast<float>(v.width),
                         static_cast<float>(v.height - v.insetTop - v.insetBottom)));
        frame.emplace(v.width, v.height);

        // As the start scene holds them: the game area with the safe area and the stack in it,
        // and the four bars on the canvas.
        auto& canvas = *frame->canvas;
        RectTransform& area = UIFrame::Rect("GameArea", canvas, {0, 0}, {1080, 1920});
        safeArea = &UIFrame::Rect("SafeArea", area, {0, 0}, {1080, 1920});
        menu = UIFrame::MakeCanvas("ModMenu", 0, safeArea)
                   ->sceneObject()
                   .AddComponent<StackOnlyMenu>();
        auto* fit = canvas.sceneObject().AddComponent<ScreenFit>();
        fit->Canvas = &canvas;
        fit->GameArea = &area;
        fit->SafeArea = safeArea;
        fit->LeftEdge = &UIFrame::Rect("LeftEdge", canvas, {0, 0}, {0, 0});
        fit->RightEdge = &UIFrame::Rect("RightEdge", canvas, {0, 0}, {0, 0});
        fit->TopEdge = &UIFrame::Rect("TopEdge", canvas, {0, 0}, {0, 0});
        fit->BottomEdge = &UIFrame::Rect("BottomEdge", canvas, {0, 0}, {0, 0});
        frame->Step(2);
        GameBoard::Show();
        frame->Step(2);
    }
    ~HudOnView() {
        frame.reset();
        ZPlugin::Localization::LocalizedDict::UnLoad();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Engine::Screen::SetSafeAreaOverride(std::nullopt);
        Engine::Log::SetSink(previous);
    }
};

TEST(HudBandsTest, EveryControlLiesInTheBandsOfEveryDeviceView) {
    for (const LevelTool::DeviceView& v : LevelTool::CheckedViews()) {
        SCOPED_TRACE(v.name);
        HudOnView hud(v);
        ASSERT_NE(hud.menu->TopPage(), nullptr);
        Engine::SceneObject* board =
            hud.menu->TopPage()->Groups.front()->Items.front().Instance.Get();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->GetComponent<GameBoard>(), nullptr);

        // Where the level tool's limits put the bands' inner edges, in pixels.
        const LevelTool::ViewLimits limits = LevelTool::Limits(v);
        const double pixelsPerUnit =
            v.height / (2 * LevelTool::OrthographicSize(v.width, v.height));
        const float topInner = static_cast<float>(v.height / 2.0 + limits.top * pixelsPerUnit);
        const float bottomInner =
            static_cast<float>(v.height / 2.0 - limits.bottom * pixelsPerUnit);

        // The fitted safe area agrees: its bands are 300 and 360 of its own units deep.
        const Span safe = OnScreen(*hud.safeArea);
        const float pixelsPerSafeUnit = (safe.y1 - safe.y0) / hud.safeArea->rect().height;
        EXPECT_NEAR(safe.y1 - topInner, LevelTool::kHudTopPixels * pixelsPerSafeUnit, 1.0f);
        EXPECT_NEAR(bottomInner - safe.y0, LevelTool::kHudBottomPixels * pixelsPerSafeUnit, 1.0f);

        int checked = 0;
        for (Engine::UI::Selectable* control :
             board->GetComponentsInChildren<Engine::UI::Selectable>(true)) {
            const std::string name = control->sceneObject().name();
            bool inPanel = false;
            for (Engine::Transform* t = &control->transform(); t; t = t->parent())
                inPanel |= t->sceneObject().name() == "imgFrame1";
            if (inPanel) continue;
            const Span s = OnScreen(*control->sceneObject().rectTransform());
            const bool inTop = s.y0 >= topInner - 0.5f && s.y1 <= safe.y1 + 0.5f;
            const bool inBottom = s.y1 <= bottomInner + 0.5f && s.y0 >= safe.y0 - 0.5f;
            EXPECT_TRUE(inTop || inBottom)
                << name << " spans " << s.y0 << ".." << s.y1 << "; bands " << safe.y0 << ".."
                << bottomInner << " and " << topInner << ".." << safe.y1;
            ++checked;
        }
        EXPECT_GT(checked, 0);
        EXPECT_TRUE(hud.errors.empty()) << hud.errors.front();
    }
}

}  // namespace
