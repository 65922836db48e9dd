// FocusDemo drawn by the OpenGL back end and walked with scripted keys: the frame on a grid
// button, the list scrolled with its focused cell mid-view, the settings dialog open with the
// frame on one of its buttons. When PARKING_SCREENSHOT_DIR names a folder the pictures are
// written there (the ones in docs/: PARKING_SCREENSHOT_DIR=docs
// build/default/tests/ui/parking_ui_tests --gtest_filter='FocusDemoGl.*').
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_layout.h"
#include "tests/ui/demo_gl_window.h"
#include "ui/focus/focus_manager.h"
#include "ui/focus/focus_scroller_item.h"

namespace {

using Engine::KeyCode;
using ZPlugin::Focus::FocusManager;

constexpr const char* kChildFlag = "PARKING_FOCUS_DEMO_GL_CHILD";

class DemoWindow : public UiDemoGl::DemoGlWindow {
public:
    DemoWindow() : DemoGlWindow("FocusDemo", 30) {}
    void Press(KeyCode key) {
        input().KeyDown(key);
        Frames(1);
        input().KeyUp(key);
        Frames(1);
    }
    static std::string Focused() {
        FocusManager* m = FocusManager::Existing();
        auto* f = m ? m->CurrentFocusItem.Get() : nullptr;
        return f ? f->name() : "-";
    }
};

TEST(FocusDemoGl, GridListAndDialog) {
    if (UiDemoGl::RanUnderXvfb(kChildFlag)) return;
    if (!Engine::UI::InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    DemoWindow w;
    w.Press(KeyCode::RightArrow);
    w.Press(KeyCode::DownArrow);
    ASSERT_EQ(DemoWindow::Focused(), "Level5");
    w.Frames(30);
    ASSERT_TRUE(w.Picture("focus-grid"));

    // Down into the list, to its 13th cell.
    auto cell = [] {
        return dynamic_cast<FocusScrollerItem*>(FocusManager::Existing()->CurrentFocusItem.Get());
    };
    for (int i = 0; i < 30 && !(cell() && cell()->index == 12); ++i) {
        w.Press(KeyCode::DownArrow);
        w.Frames(4);  // the list's second scroll request lands a frame after the focus
    }
    ASSERT_TRUE(cell());
    ASSERT_EQ(cell()->index, 12);
    w.Frames(40);
    auto* list = Engine::SceneObject::Find("List");
    ASSERT_TRUE(list);
    const auto view = Engine::UI::RectLayout::WorldCorners(*list->rectTransform());
    const auto c = Engine::UI::RectLayout::WorldCorners(*cell()->sceneObject().rectTransform());
    EXPECT_GT(c[0].y, view[0].y);
    EXPECT_LT(c[2].y, view[2].y);
    ASSERT_TRUE(w.Picture("focus-list"));

    for (int i = 0; i < 40 && DemoWindow::Focused() != "Settings"; ++i)
        w.Press(KeyCode::DownArrow);
    ASSERT_EQ(DemoWindow::Focused(), "Settings");
    w.Frames(20);
    w.Press(KeyCode::Return);
    w.Frames(30);
    ASSERT_TRUE(Engine::SceneObject::Find("Dialog"));
    ASSERT_EQ(DemoWindow::Focused(), "Ok");
    ASSERT_TRUE(w.Picture("focus-dialog"));
    w.Press(KeyCode::Escape);
    w.Frames(3);
    EXPECT_FALSE(Engine::SceneObject::Find("Dialog"));
}

}  // namespace
