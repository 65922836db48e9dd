/*
 * Exercises the screen stack and the pool from on-screen buttons and logs what their callbacks
 * receive. A click runs a UIStackTest action, which calls Cover, Overlay, Back or BackTo on the
 * stack it inherits from; the resulting callbacks reach ActivePanelDialog and MsgTest, which write
 * them to the log. The dialog finds its stack by searching the scene, so it needs a UIStackTest
 * there. UIPoolTest talks to a pool directly, with no pages or groups involved. Buttons are laid
 * out only while a DemoButtonArea is alive.
 */
#include "ui/stack/demo/stack_demo.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/gui/gui.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/text.h"
#include "json/number_culture.h"

// Buttons in the bottom left corner, clear of the panels, sized to the screen as the canvas
// is (the reference height is 1920).
struct DemoButtonArea {
    // Members are initialised in declaration order, so the scale must stay ahead of the style and
    // sizes computed from it. At a screen height of 960 it is 0.5, giving font size 15 and buttons
    // of 190 by 36.
    float scale = static_cast<float>(Engine::Screen::Height()) / 1920.0f;
    // Adding 0.5 before the cast rounds to the nearest size, and 12 is the floor: at height 640
    // the scaled size comes to 10 and is raised to 12.
    Engine::GuiStyle style{std::max(12, static_cast<int>(30 * scale + 0.5f)),
                           Engine::Color::White()};
    float width = 380 * scale, height = 72 * scale;

    explicit DemoButtonArea(int buttons) {
        // Each button counts one spacing, the last one included, and the spacing itself is not
        // scaled. A count lower than the number of buttons drawn makes the area too short for
        // them.
        const float h = buttons * (height + Engine::GuiLayout::kSpacing);
        const float margin = 24 * scale;
        Engine::GuiLayout::BeginArea(Engine::Rect(
            margin, static_cast<float>(Engine::Screen::Height()) - h - margin, width, h));
    }
    // Ending the area in the destructor keeps Begin and End paired on every way out of the GUI
    // pass.
    ~DemoButtonArea() { Engine::GuiLayout::EndArea(); }
    bool Button(std::string_view text) const {
        return Engine::GuiLayout::Button(text, style, width, height);
    }
};

// The pointer form of any_cast matches the exact stored type and yields null otherwise, so each
// test simply falls through to the next. A handle to a type other than the three listed ends up as
// its type name.
std::string DemoArgText(const std::any& v) {
    const auto& culture = Engine::NumberCulture::Current();
    if (const bool* b = std::any_cast<bool>(&v)) return *b ? "True" : "False";
    if (const int* i = std::any_cast<int>(&v)) return std::to_string(*i);
    if (const long long* l = std::any_cast<long long>(&v)) return std::to_string(*l);
    if (const float* f = std::any_cast<float>(&v)) return culture.FormatGeneral(*f, 7);
    if (const double* d = std::any_cast<double>(&v)) return culture.FormatGeneral(*d, 15);
    if (const std::string* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* o = std::any_cast<Engine::Ref<Engine::Object>>(&v)) return o->ToString();
    if (const auto* o = std::any_cast<Engine::Ref<Engine::SceneObject>>(&v)) return o->ToString();
    if (const auto* o = std::any_cast<Engine::Ref<Engine::Component>>(&v)) return o->ToString();
    // An empty value fails all the casts above without harm, so it can be tested this late, but it
    // must come before the type name lookup.
    if (!v.has_value()) return "null";
    return Engine::TypeDisplayName(v.type());
}

// --- UIStackTest -------------------------------------------------------------------------------

void UIStackTest::ShowMain() {
    // The returned group is kept as the target for GoMain. Each click opens another page and
    // replaces the handle, so GoMain returns to the newest one.
    MainBoardGroup =
        Cover({TopPanel, MainBoard}, false,
              Engine::PackArgs("this is args", 12, 45.0f,
                               Engine::Ref<Engine::Object>(static_cast<Object*>(this))));
}

void UIStackTest::ShowDialog() {
    ActivePanelDialog::Show(123, "args", &sceneObject());
}

void UIStackTest::ShowOther() {
    Cover({TopPanel, OtherBoard}, false, {});
}

void UIStackTest::GoBack() {
    Back(true);
}

void UIStackTest::GoMain() {
    BackTo(MainBoardGroup, true);
}

void UIStackTest::OnGUI() {
    // The count must match the number of entries in the table below, because it fixes the height
    // of the area.
    const DemoButtonArea area(5);
    const std::pair<const char*, void (UIStackTest::*)()> buttons[] = {
        {"主界面", &UIStackTest::ShowMain},      {"叠加对话框并传参", &UIStackTest::ShowDialog},
        {"覆盖新界面", &UIStackTest::ShowOther}, {"回到上一层界面", &UIStackTest::GoBack},
        {"回到主界面", &UIStackTest::GoMain},
    };
    for (const auto& [text, action] : buttons) {
        // The action runs in the middle of the pass, with the area still open; the remaining
        // buttons are drawn after it.
        if (area.Button(text)) (this->*action)();
    }
}

// --- ActivePanelDialog -------------------------------------------------------------------------

void ActivePanelDialog::Show(int score, std::string playerName, Engine::SceneObject* go) {
    auto* stack = Engine::SceneObject::FindObjectOfType<UIStackTest>();
    if (!stack) {
        Engine::Log::Error("ActivePanelDialog.Show: the scene has no UIStackTest");
        return;
    }
    // The backdrop comes first in the list and is therefore spawned and notified before the
    // dialog. Both templates get the same three values, whose order must follow the parameters of
    // OnUIShowArgs.
    stack->Overlay(
        {stack->Black, stack->Dialog},
        Engine::PackArgs(score, std::move(playerName), Engine::Ref<Engine::SceneObject>(go)));
}

void ActivePanelDialog::Awake() {
    UIBehaviour::Awake();
    if (auto* text = GetComponentInChildren<Engine::UI::Text>(true)) {
        text->SetText("id:" + std::to_string(Engine::Random::Cosmetic().Range(0, 100)));
    }
}

void ActivePanelDialog::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    int score = 0;
    // The size check guards args[0]: opened without arguments, the dialog logs a score of 0.
    // Opened through ShowDialog it logs 123.
    if (!args.empty()) Engine::TryAnyTo(args[0], score);
    Engine::Log::Info("对话款出现了,得分是" + std::to_string(score), this);
}

void ActivePanelDialog::OnUIShowArgs(int score, std::string playerName,
                                     Engine::Ref<Engine::SceneObject> go) {
    // The typed values arrive through the ShowArgs registration at the end, right after OnUIShow
    // has seen the same list. They are joined without separators, so 123 and "args" read
    // "123args".
    Engine::Log::Warning(
        " 活动对话框显示了 参数是 " + std::to_string(score) + playerName + go.ToString(), this);
}

void ActivePanelDialog::OnUIPause(bool cover) {
    UIBehaviour::OnUIPause(cover);
    Engine::Log::Warning(cover ? "活动界面被覆盖了" : "活动界面被叠加了", this);
}

// --- MsgTest -----------------------------------------------------------------------------------

void MsgTest::Say(const std::string& what) const {
    Engine::Log::Info(sceneObject().ToString() + what, this);
}

void MsgTest::OnUIShow(const ZUI::UIArgs& args) {
    // Arguments are appended with nothing between them: 12 followed by 45.0 shows as "1245".
    std::string text = " OnUIShow : ";
    for (const std::any& a : args)
        text += DemoArgText(a);
    Say(text);
}
void MsgTest::OnUIClose() {
    Say(" OnUIClose");
}
void MsgTest::OnUIPause(bool cover) {
    Say(std::string(" OnUIPause ") + (cover ? "True" : "False"));
}
void MsgTest::OnUIResume(bool fromCover) {
    Say(std::string(" OnUIResume") + (fromCover ? "True" : "False"));
}
void MsgTest::OnUISpawned() {
    Say(" OnUISpawned");
}
void MsgTest::OnUIDespawn() {
    Say(" OnUIDespawn");
}

// --- UIPoolTest --------------------------------------------------------------------------------

void UIPoolTest::LayoutButton(std::string_view text, const std::function<void()>& action) {
    // Outside OnGUI the area pointer is null, so the call neither draws a button nor runs the
    // action.
    if (area_ && area_->Button(text)) action();
}

void UIPoolTest::OnGUI() {
    const DemoButtonArea area(3);
    // This points at a local of the current pass, so it has to be reset before the function
    // returns and the area is gone.
    area_ = &area;
    LayoutButton("ins", [this] {
        // A second click overwrites the handle; the earlier instance stays handed out, but the
        // other two buttons no longer reach it.
        if (ZUI::UIPool* p = pool.Get()) ins = p->Spawn(template1);
    });
    LayoutButton("despawn", [this] {
        // Repeated clicks do nothing: the pool ignores null and any instance it no longer lists as
        // handed out.
        if (ZUI::UIPool* p = pool.Get()) p->Despawn(ins.Get(), false);
    });
    LayoutButton("destroy", [this] {
        if (ZUI::UIPool* p = pool.Get()) p->Despawn(ins.Get(), true);
    });
    area_ = nullptr;
}

ENGINE_REFLECT(StackDemo) {
    Engine::Class<UIStackTest, ZUI::UIStack>("UIStackTest")
        .Field("TopPanel", &UIStackTest::TopPanel)
        .Field("MainBoard", &UIStackTest::MainBoard)
        .Field("Black", &UIStackTest::Black)
        .Field("Dialog", &UIStackTest::Dialog)
        .Field("OtherBoard", &UIStackTest::OtherBoard);
    // The names are listed in the parameter order of the handler, so a changed signature needs the
    // same change here.
    Engine::Class<ActivePanelDialog, ZUI::UIBehaviour>("ActivePanelDialog")
        .ShowArgs(&ActivePanelDialog::OnUIShowArgs, {"score", "playerName", "go"});
    Engine::Class<MsgTest, Engine::Behaviour>("MsgTest");
    Engine::Class<UIPoolTest, Engine::Behaviour>("UIPoolTest")
        .Field("pool", &UIPoolTest::pool)
        .Field("template1", &UIPoolTest::template1);
}
