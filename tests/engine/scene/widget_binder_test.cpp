// Screens bind widgets through an explicit table; each missing widget is logged, the rest bind.
#include "engine/scene/widget_binder.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;
using SceneTest::Probe;

// Holds the three kinds of reference a table can fill: a component, an object and a transform. The
// last two fields are there to fail, one through a path that leads nowhere, the other through an
// object that has no Probe.
class Board : public Behaviour {
public:
    Ref<Probe> btnClose;
    Ref<SceneObject> panel;
    Ref<Transform> anchor;
    Ref<Probe> txtMissing;
    Ref<Probe> wrongType;
};

// Paths are relative to the object that carries the Board, and an empty path means that object
// itself.
const WidgetTable<Board> kWidgets = WidgetTable<Board>()
                                        .Add("btnClose", &Board::btnClose, "Panel/Close")
                                        .Add("panel", &Board::panel, "Panel")
                                        .Add("anchor", &Board::anchor, "")
                                        .Add("txtMissing", &Board::txtMissing, "Panel/Title")
                                        .Add("wrongType", &Board::wrongType, "Panel");

TEST(WidgetBinder, BindsThroughTheTableAndLogsEachMissingWidget) {
    SceneTest::SceneFixture fixture;
    SceneObject* root = SceneObject::Create("Board");
    SceneObject* panel = SceneObject::Create("Panel", root->transform());
    panel->SetActive(false);  // inactive widgets are still found
    SceneObject* close = SceneObject::Create("Close", panel->transform());
    Probe* closeProbe = close->AddComponent<Probe>();
    Board* board = root->AddComponent<Board>();

    Log::Capture log;
    // The result counts the widgets that failed, not those bound: of five entries three bind and
    // two do not.
    EXPECT_EQ(kWidgets.Bind(*board), 2);
    EXPECT_EQ(board->btnClose.Get(), closeProbe);
    EXPECT_EQ(board->panel.Get(), panel);
    EXPECT_EQ(board->anchor.Get(), &root->transform());
    EXPECT_EQ(board->txtMissing.Get(), nullptr);
    // The Panel object exists but carries no Probe, so the entry counts as missing just as a bad
    // path does.
    EXPECT_EQ(board->wrongType.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "txtMissing (SceneTest.Probe) missing at \"Panel/Title\""))
        << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "wrongType")) << log.Text();
}

}  // namespace
