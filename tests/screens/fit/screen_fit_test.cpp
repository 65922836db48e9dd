// Screen fitting on a headless UI frame: the game area and bars for the shapes the game meets
// (tall phones, tablets, a landscape desktop window), refits on a window resize, the safe area
// with insets and the bottom margin, the bad set-ups, and full-screen elements cut at the safe
// area.
#include "screens/fit/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_layout.h"
#include "screens/fit/full_screen.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIFrame;

/// The start scene's fitting set-up: a game area with a safe area inside, and four bars anchored
/// to the canvas's sides.
struct FitScene {
    std::optional<UIFrame> frame;
    ScreenFit* fit = nullptr;
    RectTransform* gameArea = nullptr;
    RectTransform* safeArea = nullptr;
    RectTransform *left = nullptr, *right = nullptr, *top = nullptr, *bottom = nullptr;
    std::vector<std::string> infos, errors;
    Engine::Log::Sink previous;

    FitScene(int w, int h, std::optional<Rect> safe = std::nullopt, bool bottomMargin = true) {
        Engine::Screen::SetSafeAreaOverride(safe);
        previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            (e.level == Engine::LogLevel::Info ? infos : errors).push_back(e.text);
        });
        frame.emplace(w, h);
        auto& canvas = *frame->canvas;
        gameArea = &UIFrame::Rect("GameArea", canvas, {0, 0}, {1080, 1920});
        safeArea = &UIFrame::Rect("SafeArea", *gameArea, {0, 0}, {1080, 1920});
        left = &Edge("LeftEdge", {0, 0}, {0, 1}, {0, 0.5f});
        right = &Edge("RightEdge", {1, 0}, {1, 1}, {1, 0.5f});
        top = &Edge("TopEdge", {0, 1}, {1, 1}, {0.5f, 1});
        bottom = &Edge("BottomEdge", {0, 0}, {1, 0}, {0.5f, 0});
        fit = canvas.sceneObject().AddComponent<ScreenFit>();
        fit->BottomMargin = bottomMargin;
        fit->Canvas = &canvas;
        fit->GameArea = gameArea;
        fit->SafeArea = safeArea;
        fit->LeftEdge = left;
        fit->RightEdge = right;
        fit->TopEdge = top;
        fit->BottomEdge = bottom;
        frame->Step(2);
    }
    ~FitScene() {
        frame.reset();
        Engine::Screen::SetSafeAreaOverride(std::nullopt);
        Engine::Log::SetSink(previous);
    }

    RectTransform& Edge(const std::string& name, Vector2 min, Vector2 max, Vector2 pivot) {
        RectTransform& rt = UIFrame::Rect(name, *frame->canvas, {0, 0}, {0, 0});
        rt.anchorMin = min;
        rt.anchorMax = max;
        rt.pivot = pivot;
        rt.sceneObject().SetActive(false);
        return rt;
    }

    int Fits() const {
        int n = 0;
        for (const std::string& s : infos)
            n += s.rfind("ScreenFit: ", 0) == 0;
        return n;
    }
};

struct ShapeCase {
    int w, h;
    float topBar, sideBar;  // 0: no bars
    Vector2 area;
};

TEST(ScreenFitTest, GameAreaAndBarsFollowTheScreenShape) {
    const ShapeCase cases[] = {
        {1080, 1920, 0, 0, {1080, 1920}},       // the reference
        {1080, 2520, 91, 0, {1080, 2338.56f}},  // taller than Tall: ceil(90.72)
        {1536, 2048, 0, 0, {1440, 1920}},       // exactly Wide: no bar
        {1920, 1080, 0, 987, {1440, 1920}},     // landscape window: ceil(986.67)
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        FitScene s(c.w, c.h);
        ASSERT_TRUE(s.fit->fited);
        EXPECT_EQ(s.Fits(), 1);
        EXPECT_EQ(s.infos.front(),
                  "ScreenFit: " + std::to_string(c.w) + " x " + std::to_string(c.h));
        Engine::UI::ExpectNear2(s.gameArea->rect().size(), c.area, 0.01f);
        // A bar that shows is as thick as it must be; at the limits it may be active at 0.
        for (RectTransform* bar : {s.top, s.bottom})
            EXPECT_FLOAT_EQ(bar->sceneObject().activeSelf() ? bar->rect().height : 0, c.topBar);
        for (RectTransform* bar : {s.left, s.right})
            EXPECT_FLOAT_EQ(bar->sceneObject().activeSelf() ? bar->rect().width : 0, c.sideBar);
        // The whole screen is safe: the safe area is the game area, at its own scale.
        Engine::UI::ExpectNear2(s.safeArea->rect().size(), c.area, 0.01f);
        Engine::UI::ExpectNear3(s.safeArea->localScale(), Vector3(1, 1, 1));
        EXPECT_TRUE(s.errors.empty());
    }
}

TEST(ScreenFitTest, AWindowResizeRefitsOnceAndAMinimisedWindowIsSkipped) {
    FitScene s(1080, 1920);
    ASSERT_EQ(s.Fits(), 1);

    Engine::Screen::SetSize(1080, 2520);
    s.frame->Step();
    EXPECT_EQ(s.Fits(), 2);
    Engine::UI::ExpectNear2(s.gameArea->rect().size(), {1080, 2338.56f}, 0.01f);
    EXPECT_TRUE(s.top->sceneObject().activeSelf());

    // The same size reported again fits nothing.
    s.fit->Resize();
    s.fit->OnRectTransformDimensionsChange();
    EXPECT_EQ(s.Fits(), 2);

    // Minimised: no fit, no division by zero, the last fit kept.
    Engine::Screen::SetSize(0, 0);
    s.frame->Step(2);
    EXPECT_EQ(s.Fits(), 2);
    Engine::UI::ExpectNear2(s.fit->lastSize, {1080, 2520});
    Engine::UI::ExpectNear2(s.gameArea->rect().size(), {1080, 2338.56f}, 0.01f);

    Engine::Screen::SetSize(1920, 1080);
    s.frame->Step();
    EXPECT_EQ(s.Fits(), 3);
    EXPECT_FALSE(s.top->sceneObject().activeSelf());
    EXPECT_TRUE(s.left->sceneObject().activeSelf());
    Engine::UI::ExpectNear2(s.gameArea->rect().size(), {1440, 1920}, 0.01f);
    EXPECT_TRUE(s.errors.empty());
}

struct SafeCase {
    const char* name;
    int w, h;
    Rect safe;  // pixels, origin bottom left
    bool bottomMargin;
    Vector2 centre, size;
    float scale;
};

TEST(ScreenFitTest, SafeAreaAvoidsInsetsAndShrinksBelowTheReference) {
    const SafeCase cases[] = {
        // A notch of 100 px on a tall phone: cut at the top, still holds the reference.
        {"top inset, tall", 1080, 2520, {0, 0, 1080, 2420}, true, {0, -4.64f}, {1080, 2329.28f}, 1},
        // The same notch on the reference shape: shrunk to keep 1920 units of height.
        {"top inset",
         1080,
         1920,
         {0, 0, 1080, 1820},
         true,
         {0, -50},
         {1080 / (1820.f / 1920), 1920},
         1820.f / 1920},
        {"bottom inset",
         1080,
         1920,
         {0, 80, 1080, 1840},
         true,
         {0, 40},
         {1080 / (1840.f / 1920), 1920},
         1840.f / 1920},
        {"bottom inset ignored", 1080, 1920, {0, 80, 1080, 1840}, false, {0, 0}, {1080, 1920}, 1},
        // Side insets in landscape: the game area is already inside them.
        {"landscape sides", 1920, 1080, {100, 0, 1720, 1080}, true, {0, 0}, {1440, 1920}, 1},
    };
    for (const SafeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FitScene s(c.w, c.h, c.safe, c.bottomMargin);
        ASSERT_TRUE(s.fit->fited);
        Engine::UI::ExpectNear2(s.safeArea->anchoredPosition, c.centre, 0.01f);
        Engine::UI::ExpectNear2(s.safeArea->rect().size(), c.size, 0.05f);
        Engine::UI::ExpectNear3(s.safeArea->localScale(), Vector3(c.scale, c.scale, 1), 1e-4f);
        bool logged = false;
        for (const std::string& line : s.infos)
            logged |= line.rfind("SafeArea: (x:", 0) == 0;
        EXPECT_TRUE(logged);
    }
}

TEST(ScreenFitTest, ASafeAreaOutsideTheGameAreaIsEmptyWithoutBreakingTheLayout) {
    // Landscape, safe only in the far left 200 px: beyond the left bar.
    FitScene s(1920, 1080, Rect(0, 0, 200, 1080));
    ASSERT_TRUE(s.fit->fited);
    EXPECT_EQ(s.fit->GetSafeAreaRect(1920.f / 1080, s.gameArea->rect()), Rect());
    const Vector2 size = s.safeArea->rect().size();
    const Vector3 scale = s.safeArea->localScale();
    EXPECT_FALSE(std::isnan(size.x) || std::isnan(size.y) || std::isnan(scale.x));
    EXPECT_EQ(size, Vector2(0, 0));
}

TEST(ScreenFitTest, BadSetUpsDoNotFit) {
    {
        SCOPED_TRACE("Tall flatter than Wide");
        FitScene s(1080, 1920);
        s.fit->fited = false;
        s.fit->lastSize = Vector2();
        s.fit->Tall = Vector2(3, 4);
        s.fit->Wide = Vector2(1125, 2436);
        s.errors.clear();
        s.frame->Step(3);
        EXPECT_FALSE(s.fit->fited);
        ASSERT_EQ(s.errors.size(), 3u);  // every frame
        EXPECT_EQ(s.errors[0], "ScreenFit: Tall rate < Wide rate!");
    }
    {
        SCOPED_TRACE("a missing bar");
        FitScene s(1080, 1920);
        s.fit->fited = false;
        s.fit->TopEdge = nullptr;
        s.frame->Step(2);
        EXPECT_FALSE(s.fit->fited);
        EXPECT_FALSE(s.fit->Check());
        EXPECT_TRUE(s.errors.empty());
    }
}

TEST(ScreenFitTest, InsIsTheLiveInstance) {
    FitScene s(1080, 1920);
    EXPECT_EQ(ScreenFit::Ins(), s.fit);
    Engine::UI::ExpectNear2(s.fit->GetMainGameViewSize(), {1080, 1920});
    Engine::Destroy(s.fit);
    s.frame->Step();
    EXPECT_EQ(ScreenFit::Ins(), nullptr);
}

TEST(FullScreenTest, CoversTheGameAreaOrStopsAtTheSafeEdge) {
    struct Case {
        bool extendToTop, extendToLeft;
        Rect expected;  // in the game area's space
    };
    // 1080 x 1920 with a 100 px notch: the safe area is 1080 x 1820 around y -50, at scale 0.948.
    const Case cases[] = {
        {true, true, Rect::MinMax(-540, -960, 540, 960)},
        {false, true, Rect::MinMax(-540, -960, 540, 860)},
        {false, false, Rect::MinMax(-540, -960, 540, 860)},  // no side inset: left edge the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("top ") + (c.extendToTop ? "on" : "off"));
        FitScene s(1080, 1920, Rect(0, 0, 1080, 1820));
        // Under the safe area, stretched like a dim in a screen template.
        RectTransform& dim = UIFrame::Rect("Dim", *s.safeArea, {0, 0}, {0, 0});
        dim.anchorMin = Vector2(0, 0);
        dim.anchorMax = Vector2(1, 1);
        dim.sceneObject().SetActive(false);
        auto* full = dim.sceneObject().AddComponent<FullScreen>();
        full->ExtendToTop = c.extendToTop;
        full->ExtendToLeft = c.extendToLeft;
        dim.sceneObject().SetActive(true);
        s.frame->Step(2);
        const auto corners = Engine::UI::RectLayout::WorldCorners(dim);
        const Vector3 lo = s.gameArea->InverseTransformPoint(corners[0]);
        const Vector3 hi = s.gameArea->InverseTransformPoint(corners[2]);
        EXPECT_NEAR(lo.x, c.expected.xMin(), 0.05f);
        EXPECT_NEAR(lo.y, c.expected.yMin(), 0.05f);
        EXPECT_NEAR(hi.x, c.expected.xMax(), 0.05f);
        EXPECT_NEAR(hi.y, c.expected.yMax(), 0.05f);
    }
}

TEST(FullScreenTest, DoesNothingWithoutAScreenFit) {
    UIFrame frame;
    RectTransform& dim = UIFrame::Rect("Dim", *frame.canvas, {10, 20}, {30, 40});
    dim.sceneObject().AddComponent<FullScreen>();
    frame.Step();
    Engine::UI::ExpectNear2(dim.anchoredPosition, {10, 20});
    Engine::UI::ExpectNear2(dim.sizeDelta, {30, 40});
}

}  // namespace
