// The UI drawn by the OpenGL back end: a camera canvas with a panel and a Chinese title, whose
// glyph pixels must show on the panel. The same screen, with every widget, is what the
// screenshot in docs/ shows: set PARKING_UI_SCREENSHOT to a file name to write it.
//
// Without a display the test runs itself again under `xvfb-run`; leak checking is off in that
// child, since the GL driver keeps allocations until exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/recycling_grid_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_module.h"
#include "tests/engine/ui/gl/gl_window.h"
#include "tests/engine/ui/gl/xvfb_child.h"

namespace Engine::UI {
namespace {

// Builds one demo screen out of nested rects, lets the world step so layout settles, renders a
// frame and reads the captured pixels back. Panel and Label both go through Rect, so a widget is
// placed relative to the centre of its parent. The order matters: the display and font checks end
// the test before a window is opened, the window and its runner must exist before scene objects
// are created, and the capture follows RenderFrame. The flag named here is set in the environment
// of the xvfb-run child, and finding it set stops a child from starting another one.
constexpr const char* kChild = "PARKING_UI_GL_CHILD";

// Both anchors sit at the parent's centre, so the position is an offset from that centre and
// sizeDelta is the size itself: {0, 480} with {600, 160} is a 600 x 160 rect whose offset is 480
// units up. A caller that wants a stretched rect must change the anchors afterwards.
RectTransform& Rect(const std::string& name, Transform& parent, Vector2 at, Vector2 size) {
    RectTransform& rt = *SceneObject::Create(name, parent, true)->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
}

Image* Panel(const std::string& name, Transform& parent, Vector2 at, Vector2 size, Color c) {
    Image* i = Rect(name, parent, at, size).sceneObject().AddComponent<Image>();
    i->SetColor(c);
    return i;
}

// Labels take no raycasts, so a press on the text of a button reaches the graphic beneath it. The
// text is centred both ways in the given size.
Text* Label(const std::string& name, Transform& parent, Vector2 at, Vector2 size,
            const std::string& text, int fontSize, Color c = Color::White()) {
    Text* t = Rect(name, parent, at, size).sceneObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(c);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->raycastTarget = false;
    return t;
}

TEST(UIGlTest, ChineseTextOnACameraCanvas) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        // A child that still sees no display fails here; without this check it would start
        // xvfb-run again, and so on without end.
        ASSERT_EQ(std::getenv(kChild), nullptr) << "xvfb-run gave no display";
        // The filter matches the whole UIGlTest suite, so the overlay test runs in the same child.
        // A status of -1, when the child could not be started or did not exit normally, fails here
        // as well.
        ASSERT_EQ(Testing::RunUnderXvfb(kChild, "UIGlTest.*"), 0)
            << "the UI GL test failed under xvfb-run";
        return;
    }
    // In the child a skip still exits with 0, so a missing font does not fail the parent run.
    if (!InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    Testing::GlWindow gl;
    HeadlessRunner& runner = gl.runner;

    auto* camObj = SceneObject::Create("Main Camera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->backgroundColor = Color(0.1f, 0.1f, 0.12f, 1);

    SceneObject* root = SceneObject::Create("Canvas", true);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    // The camera is at z -10 and looks along +z, so the canvas plane lies at z -5.
    canvas->planeDistance = 5;
    root->AddComponent<CanvasScaler>();
    Transform& top = root->transform();

    // The demo screen: every widget, with Chinese text.
    Panel("Background", top, {0, 0}, {1080, 1920}, Color(0.16f, 0.45f, 0.75f, 1));
    Image* titleBar = Panel("TitleBar", top, {0, 760}, {1000, 200}, Color(0.05f, 0.2f, 0.45f, 1));
    Text* title =
        Label("Title", titleBar->transform(), {0, 0}, {1000, 200}, "停车大师 Parking", 96);

    Image* button = Panel("Button", top, {0, 480}, {600, 160}, Color(0.95f, 0.6f, 0.1f, 1));
    button->sceneObject().AddComponent<Button>();
    Label("ButtonLabel", button->transform(), {0, 0}, {600, 160}, "开始游戏", 72);

    Image* toggleBox = Panel("Toggle", top, {-300, 260}, {100, 100}, Color::White());
    Image* check =
        Panel("Check", toggleBox->transform(), {0, 0}, {60, 60}, Color(0.1f, 0.7f, 0.2f, 1));
    auto* toggle = toggleBox->sceneObject().AddComponent<Toggle>();
    // The check mark is a child of the box, so it is drawn over it, and the toggle is given it as
    // the graphic to show or hide.
    toggle->graphic = check;
    Label("ToggleLabel", top, {80, 260}, {600, 100}, "音效开关 Sound", 56);

    Image* sliderBg = Panel("Slider", top, {0, 80}, {800, 40}, Color(0.85f, 0.85f, 0.85f, 1));
    auto* slider = sliderBg->sceneObject().AddComponent<Slider>();
    // Rect centres the anchors, so they are spread to the corners here. With a zero sizeDelta the
    // area then equals the slider's own 800 x 40 rect, and fill and handle are placed inside it.
    RectTransform& fillArea = Rect("FillArea", sliderBg->transform(), {0, 0}, {0, 0});
    fillArea.anchorMin = {0, 0};
    fillArea.anchorMax = {1, 1};
    Image* fill = Panel("Fill", fillArea, {0, 0}, {0, 0}, Color(0.1f, 0.7f, 0.2f, 1));
    Image* handle = Panel("Handle", fillArea, {0, 0}, {60, 80}, Color::White());
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    slider->SetValue(0.65f);

    Image* field = Panel("InputField", top, {0, -100}, {800, 120}, Color::White());
    auto* input = field->sceneObject().AddComponent<InputField>();
    // Text and placeholder share one rect, 20 units in from each side of the 800 wide field.
    input->textComponent =
        Label("InputText", field->transform(), {0, 0}, {760, 120}, "", 56, Color::Black());
    input->placeholder = Label("Placeholder", field->transform(), {0, 0}, {760, 120}, "请输入昵称",
                               56, Color(0.5f, 0.5f, 0.5f, 1));

    Image* view = Panel("LevelList", top, {0, -560}, {900, 620}, Color(0.05f, 0.2f, 0.45f, 1));
    view->sceneObject().AddComponent<RectMask2D>();
    auto* scroll = view->sceneObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform& content = Rect("Content", view->transform(), {0, 0}, {0, 0});
    scroll->content = &content;
    // The cell is the list's template, and its label must stay its first child because the bind
    // callback looks it up with GetChild(0).
    Image* cell = Panel("Cell", content, {0, 0}, {10, 10}, Color(0.95f, 0.95f, 0.95f, 1));
    Label("CellLabel", cell->transform(), {0, 0}, {280, 180}, "", 56, Color::Black());
    auto* list = view->sceneObject().AddComponent<RecyclingGridList>();
    list->itemTemplate = &cell->rectTransform();
    // Three columns fit the 900 wide view: 10 of padding, 3 x 280 of cells and 2 x 20 of spacing
    // make 890.
    list->columns = 3;
    list->cellSize = {280, 180};
    list->spacing = {20, 20};
    list->paddingLeft = 10;
    list->paddingTop = 20;
    // Item indices start at 0 and the shown numbers at 1, so item 0 reads 关卡 1. The callback is
    // set before ResetItems, so it is in place when items are first bound.
    list->onBindItem = [](int i, RectTransform& v) {
        v.GetChild(0).sceneObject().GetComponent<Text>()->SetText("关卡 " + std::to_string(i + 1));
    };
    runner.Step();
    list->ResetItems(200);
    runner.StepFrames(2);
    Graphics::RenderFrame();
    auto shot = Graphics::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), 540);

    // The title's glyphs: light pixels on the dark title bar, within the text's own line.
    const Color32 bar(13, 51, 115, 255);
    // The bar colour above is the panel's (0.05, 0.2, 0.45) times 255, rounded. A pixel blended
    // between glyph and bar may count as neither, so the two counts need not add up to the number
    // of pixels sampled.
    int light = 0, barPixels = 0;
    for (int y = 960 - 140 - 25; y < 960 - 140 + 25; ++y) {
        for (int x = 40; x < 500; ++x) {
            const Color32 p = shot->GetPixel32(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
            if (std::abs(p.r - bar.r) < 8 && std::abs(p.g - bar.g) < 8 && std::abs(p.b - bar.b) < 8)
                ++barPixels;
        }
    }
    EXPECT_GT(light, 400) << "glyph strokes show";
    EXPECT_GT(barPixels, 4000) << "the bar shows between them";
    EXPECT_FALSE(title->layout().glyphs.empty());
    // Above the bar: the background's blue, no text.
    const Color32 bg = shot->GetPixel32(270, 955);
    // The background's blue is 0.75 x 255 = 191.25 and its red 0.16 x 255 = 40.8; the tolerance
    // leaves room for rounding in the driver.
    EXPECT_NEAR(bg.b, 191, 6);
    EXPECT_NEAR(bg.r, 41, 6);

    // The xvfb-run child inherits this variable, so the file is written without a display too. A
    // failed EXPECT above does not prevent it, but a failed ASSERT returns first. Binary mode
    // keeps the PNG bytes unchanged.
    if (const char* path = std::getenv("PARKING_UI_SCREENSHOT")) {
        std::ofstream out(path, std::ios::binary);
        const std::string png = shot->EncodeToPNG();
        out.write(png.data(), std::streamsize(png.size()));
    }
}

}  // namespace
}  // namespace Engine::UI
