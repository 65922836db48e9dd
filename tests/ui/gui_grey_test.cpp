/*
 * Checks greying of UI images by one shared material, and a raw image's switch to a fixed size.
 * Images are built on a UIFrame canvas, changed through GuiGrey or a script, then read back with
 * IsGrey and the material they hold. The first test lets a scene load create the grey material;
 * the fixture's tests create it through Init. Frames are stepped where a scene load, input or
 * layout has to take effect.
 */
#include "ui/sprite/gui_grey.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/gui/gui.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/framework/support/temp_dir.h"
#include "ui/sprite/raw_image_pot.h"
#include "ui/sprite/test_gui_grey.h"

namespace {

using Engine::Vector2;
using Engine::UI::Image;
using Engine::UI::UIFrame;

// Init runs before each body because no scene is loaded here, and one test dereferences the grey
// material directly.
struct GuiGreyTest : ::testing::Test {
    UIFrame ui;
    void SetUp() override { GuiGrey::Init(); }
};

// A plain TEST, since the fixture's SetUp would call Init before the expectations about the time
// without a material.
TEST(GuiGreyInit, MadeOnceTheFirstSceneHasLoaded) {
    UIFrame ui;
    FrameworkTest::TempDir dir;
    std::ofstream(dir.Path() / "Empty.json") << R"({"schema": 1, "objects": []})";
    Engine::SceneManager::Get().SetSceneFolder(dir.Path());

    // Before any scene: greying sets no material and nothing reads as grey.
    Image* img = UIFrame::MakeImage("Img", *ui.canvas, {0, 0}, {10, 10});
    GuiGrey::SetGreyMaterail(*img, true, nullptr);
    EXPECT_FALSE(img->hasCustomMaterial());
    EXPECT_FALSE(GuiGrey::IsGrey(*img));

    Engine::SceneManager::Get().LoadScene("Empty");
    ui.Step();
    const auto made = GuiGrey::UI_Default_Grey_Mat;
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->shader()->name(), "UI/Default-Grey");
    // Later loads keep the one material.
    Engine::SceneManager::Get().LoadScene("Empty");
    ui.Step();
    // Compares pointers, so a second material with the same shader would fail here.
    EXPECT_EQ(GuiGrey::UI_Default_Grey_Mat, made);
    // The scene manager outlives this test, so it must not keep pointing at the temporary folder.
    Engine::SceneManager::Get().SetSceneFolder({});
}

TEST_F(GuiGreyTest, GreyIsTheSharedMaterialItselfNotALookAlike) {
    Image* img = UIFrame::MakeImage("Img", *ui.canvas, {0, 0}, {10, 10});
    auto custom = std::make_shared<Engine::Material>(Engine::Shader::Find("UI/Default"));
    GuiGrey::SetGreyMaterail(*img, true, custom);
    EXPECT_TRUE(GuiGrey::IsGrey(*img));
    GuiGrey::SetGreyMaterail(*img, false, custom);
    EXPECT_EQ(img->material(), custom);
    EXPECT_FALSE(GuiGrey::IsGrey(*img));

    // A copy has the same shader but another address. IsGrey must go by identity, or any
    // look-alike would count as grey.
    img->SetMaterial(std::make_shared<Engine::Material>(*GuiGrey::UI_Default_Grey_Mat));
    EXPECT_FALSE(GuiGrey::IsGrey(*img));
}

// The four images cover the button's own object, an active child, an inactive child and a sibling
// outside the button. Only the first two may turn grey.
TEST_F(GuiGreyTest, DisabledButtonGreysItsActiveImagesAndReenablingRestoresDefaults) {
    Image* face = UIFrame::MakeImage("Button", *ui.canvas, {0, 0}, {200, 80});
    auto* btn = face->sceneObject().AddComponent<Engine::UI::Button>();
    Image* icon = UIFrame::MakeImage("Icon", *face, {0, 0}, {40, 40});
    auto custom = std::make_shared<Engine::Material>(Engine::Shader::Find("UI/Default"));
    icon->SetMaterial(custom);
    Image* hidden = UIFrame::MakeImage("Hidden", *face, {0, 0}, {40, 40});
    hidden->sceneObject().SetActive(false);
    Image* outside = UIFrame::MakeImage("Outside", *ui.canvas, {300, 0}, {40, 40});

    GuiGrey::SetBtnDisableGrey(*btn, false, Engine::Color::Gray());
    EXPECT_FALSE(btn->interactable());
    EXPECT_TRUE(GuiGrey::IsGrey(*face));
    EXPECT_TRUE(GuiGrey::IsGrey(*icon));
    EXPECT_FALSE(GuiGrey::IsGrey(*hidden));
    EXPECT_FALSE(GuiGrey::IsGrey(*outside));

    GuiGrey::SetBtnDisableGrey(*btn, true);
    EXPECT_TRUE(btn->interactable());
    // Back to the default material, the icon's own one included.
    for (Image* i : {face, icon}) {
        EXPECT_FALSE(i->hasCustomMaterial()) << i->name();
        EXPECT_EQ(i->material(), Engine::UI::Graphic::defaultGraphicMaterial());
    }
}

TEST_F(GuiGreyTest, ToggleScriptFlipsItsGraphicFromTheGuiButton) {
    Image* img = UIFrame::MakeImage("Img", *ui.canvas, {0, 0}, {10, 10});
    Engine::Gui::Install(ui.runner.app());
    auto* t = img->sceneObject().AddComponent<TestGuiGrey>();
    ui.Step();
    const auto& list = Engine::Gui::DrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "Toggle");

    const Engine::Rect r = list[0].rect;  // top-left pixels
    // The draw list measures y down from the top, the pointer up from the bottom. On a screen 600
    // high, a button at y 10 with height 20 has its centre at 600 - 20 = 580.
    const Vector2 at(r.x + r.width / 2, float(Engine::Screen::Height()) - (r.y + r.height / 2));
    ui.input->PointerDown(at);
    // Press and release fall in separate frames, and the step below runs as many frames as the
    // script has pending.
    ui.input->NextFrame().PointerUp();
    ui.input->NextFrame();
    ui.Step(static_cast<int>(ui.input->pendingFrames()));
    EXPECT_TRUE(GuiGrey::IsGrey(*img));
    t->Toggle();
    EXPECT_FALSE(GuiGrey::IsGrey(*img));
    EXPECT_FALSE(img->hasCustomMaterial());
}

TEST(RawImagePot, OriginSizeStopsStretchingAndSetsTheSize) {
    UIFrame ui;
    Engine::SceneObject* o = Engine::SceneObject::Create("Raw", ui.canvas->transform(), true);
    auto* raw = o->AddComponent<RawImagePot>();
    Engine::RectTransform& rt = *o->rectTransform();
    rt.anchorMin = {0.25f, 0.5f};
    rt.anchorMax = {1, 1};
    raw->OriginSize = {320, 180};
    raw->SetOriginSize();
    // The upper anchor drops onto the lower one. With no span between anchors, sizeDelta is the
    // whole size; left stretched, the width would be 320 plus three quarters of the parent's.
    EXPECT_EQ(rt.anchorMax, Vector2(0.25f, 0.5f));
    EXPECT_EQ(rt.sizeDelta, Vector2(320, 180));
    ui.Step();
    EXPECT_NEAR(rt.rect().width, 320, 1e-3f);
    EXPECT_NEAR(rt.rect().height, 180, 1e-3f);
}

}  // namespace
