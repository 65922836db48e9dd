// OK, Back, Menu and Home through the real key path: clicks, the debounce, dialogs over pages,
// the cancel, shield, menu and home lists, press-and-hold, the name field, and the switch.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "tests/framework/support/temp_dir.h"

#include <fstream>
#include "engine/ui/input_field.h"
#include "tests/ui/focus/focus_fixture.h"

namespace FocusTests {
namespace {

using ZPlugin::Focus::DisableOnFocusable;
using ZPlugin::Focus::EnableOnFocusable;
using ZPlugin::Focus::FocusCancelItem;
using ZPlugin::Focus::FocusHomeItem;
using ZPlugin::Focus::FocusInputItem;
using ZPlugin::Focus::FocusInputListener;
using ZPlugin::Focus::FocusItemPress;
using ZPlugin::Focus::FocusMenuItem;
using ZPlugin::Focus::FocusShieldCancelItem;

/// Which listener events a frame raised, in order ("Right PointerDown").
struct EventLog {
    std::string frame;
    explicit EventLog(FocusInputListener& l) {
        const std::pair<Engine::Delegate<>*, const char*> events[] = {
            {&l.OnLeft, "Left"},
            {&l.OnRight, "Right"},
            {&l.OnUp, "Up"},
            {&l.OnDown, "Down"},
            {&l.OnPointerDown, "PointerDown"},
            {&l.OnPointerUp, "PointerUp"},
            {&l.OnBackDown, "BackDown"},
            {&l.OnBackUp, "BackUp"},
            {&l.OnMenu, "Menu"},
            {&l.OnHome, "Home"}};
        for (const auto& [e, name] : events) {
            std::string n = name;
            e->Add([this, n] { frame += (frame.empty() ? "" : " ") + n; });
        }
    }
};

TEST(FocusListener, KeyScriptsAgainstTheEventsOfEachFrame) {
    struct Step {
        int code;
        bool down;
        const char* events;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    constexpr int R = 275, L = 276, U = 273, D = 274;
    const Row rows[] = {
        {"arrows act on release",
         {{R, true, ""},
          {R, false, "Right"},
          {L, true, ""},
          {L, false, "Left"},
          {U, true, ""},
          {U, false, "Up"},
          {D, true, ""},
          {D, false, "Down"}}},
        {"OK press and release", {{13, true, "PointerDown"}, {13, false, "PointerUp"}}},
        {"line feed and pad A are OK",
         {{10, true, "PointerDown"},
          {10, false, "PointerUp"},
          {330, true, "PointerDown"},
          {330, false, "PointerUp"}}},
        {"the four Back keys",
         {{27, true, "BackDown"},
          {27, false, "BackUp"},
          {19, true, "BackDown"},
          {19, false, "BackUp"},
          {341, true, "BackDown"},
          {341, false, "BackUp"},
          {331, true, "BackDown"},
          {331, false, "BackUp"}}},
        {"Menu, Right Ctrl, Home on release",
         {{319, true, ""},
          {319, false, "Menu"},
          {305, true, ""},
          {305, false, "Menu"},
          {278, true, ""},
          {278, false, "Home"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FocusFrame f;
        FocusInputListener* l = FocusFrame::M().GetComponent<FocusInputListener>();
        ASSERT_TRUE(l);
        EventLog log(*l);
        f.Step(30);  // past the debounce of the listener's creation
        int i = 0;
        for (const Step& s : r.steps) {
            if (s.down) {
                f.input->KeyDown(s.code);
            } else {
                f.input->KeyUp(s.code);
            }
            log.frame.clear();
            f.Step();
            EXPECT_EQ(log.frame, s.events) << "step " << i++;
            f.Step(30);
        }
    }
}

TEST(FocusListener, OkReleaseDebounce) {
    FocusFrame f;
    EventLog log(*FocusFrame::M().GetComponent<FocusInputListener>());
    f.input->KeyDown(13);
    f.Step();
    log.frame.clear();
    f.input->KeyUp(13);
    f.Step();
    EXPECT_EQ(log.frame, "") << "the first release within 0.3 s of the listener's creation";
    f.Step(20);
    f.input->KeyDown(13);
    f.Step();
    log.frame.clear();
    f.input->KeyUp(13);
    f.Step();
    EXPECT_EQ(log.frame, "PointerUp");
    f.Step(11);  // 0.2 s later
    log.frame.clear();
    f.input->KeyDown(13);
    f.Step();
    f.input->KeyUp(13);
    f.Step();
    EXPECT_EQ(log.frame, "PointerDown") << "its press raised, the release dropped";
}

/// A HUD with a Settings button that opens a dialog (level 1) with a close button.
struct Screens : FocusFrame {
    FocusRoot* hud;
    FocusItem* settings;
    FocusRoot* dialog = nullptr;
    Screens() {
        hud = Root("HUD");
        for (int i = 0; i < 3; ++i)
            Button("H" + std::to_string(i), *hud, {-300.0f + 300.0f * i, 800});
        settings = Button("Settings", *hud, {0, -800});
        settings->sceneObject().GetComponent<Engine::UI::Button>()->onClick.AddListener(
            [this] { Open(); });
    }
    void Open() {
        dialog = Root("Dialog", 1);
        MakeImage("Backdrop", *dialog, {0, 0}, {1080, 1920});
        auto& panel = Rect("Panel", *dialog, {0, 0}, {800, 600});
        Button("D1", panel, {-150, 0});
        Button("D2", panel, {150, 0});
        FocusItem* close = Button("Close", panel, {300, 220}, {100, 100});
        close->sceneObject().AddComponent<FocusCancelItem>();
        close->sceneObject().GetComponent<Engine::UI::Button>()->onClick.AddListener(
            [this] { dialog->sceneObject().SetActive(false); });
    }
};

TEST(FocusKeys, EnterClicksOnReleaseOnceWithinTheDebounce) {
    Screens f;
    f.Enable();
    f.Settle();
    ASSERT_EQ(FocusFrame::Focused(), "H0");
    f.input->KeyDown(KeyCode::Return);
    f.Step();
    EXPECT_EQ(f.clicks["H0"], 0);
    f.input->KeyUp(KeyCode::Return);
    f.Step();
    EXPECT_EQ(f.clicks["H0"], 1);
    EXPECT_TRUE(FocusFrame::M().CurrentFocusItem->FirstFocus);
    f.Press(KeyCode::Return);  // within 0.3 s of the last accepted release
    EXPECT_EQ(f.clicks["H0"], 1);
    f.Step(20);
    f.Press(KeyCode::Return);
    EXPECT_EQ(f.clicks["H0"], 2);
    // IsShowEffect false: no click, but the mark.
    f.Press(KeyCode::RightArrow);
    FocusItem* h1 = FocusFrame::M().CurrentFocusItem.Get();
    h1->IsShowEffect = false;
    f.Step(20);
    f.Press(KeyCode::Return);
    EXPECT_EQ(f.clicks["H1"], 0);
    EXPECT_TRUE(h1->FirstFocus);
}

TEST(FocusKeys, DialogTakesTheFocusAndEscReturnsItToSettings) {
    Screens f;
    f.Enable();
    f.settings->ForceFirstFocus = true;
    f.Settle();
    f.settings->ForceFirstFocus = false;
    ASSERT_EQ(FocusFrame::Focused(), "Settings");
    f.input->KeyDown(KeyCode::Return);
    f.Step();
    f.input->KeyUp(KeyCode::Return);
    f.Step();  // the click opens the dialog in this frame
    ASSERT_TRUE(f.dialog);
    f.Step(2);
    EXPECT_EQ(FocusFrame::Focused(), "Settings");
    f.Step();
    EXPECT_EQ(FocusFrame::Focused(), "D1") << "in the third frame after it opened";
    // Arrows stay in the dialog: nothing of it below D1, the HUD out of reach.
    const std::pair<KeyCode, const char*> walk[] = {{KeyCode::DownArrow, "D1"},
                                                    {KeyCode::RightArrow, "D2"},
                                                    {KeyCode::UpArrow, "Close"},
                                                    {KeyCode::LeftArrow, "D1"}};
    for (const auto& [key, expect] : walk) {
        f.Press(key);
        EXPECT_EQ(FocusFrame::Focused(), expect);
    }
    f.Step(20);
    f.Press(KeyCode::Return);  // on D1: nothing under the backdrop is clicked
    EXPECT_EQ(f.clicks["D1"], 1);
    EXPECT_EQ(f.clicks["Settings"], 1);
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.clicks["Close"], 1);
    EXPECT_FALSE(f.dialog->sceneObject().activeSelf());
    f.Settle();
    EXPECT_EQ(FocusFrame::Focused(), "Settings");
}

TEST(FocusKeys, BackClicksTheCancelElementEnabledLastUnlessShieldedOrHidden) {
    Screens f;
    f.Enable();
    FocusItem* back = f.Button("HudBack", *f.hud, {400, -800}, {100, 100});
    back->sceneObject().AddComponent<FocusCancelItem>();
    f.Settle();
    f.Open();
    f.Settle();
    auto& m = FocusFrame::M();
    ASSERT_EQ(m.CancelItems.size(), 2u);
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.clicks["Close"], 1);
    EXPECT_EQ(f.clicks["HudBack"], 0);
    f.Settle();
    f.Press(KeyCode::Escape);  // the dialog's element is disabled: the earlier one again
    EXPECT_EQ(f.clicks["HudBack"], 1);

    // A shield in the dialog: Back only when the last cancel element is the owning root's.
    f.dialog->sceneObject().SetActive(true);
    f.dialog->sceneObject().AddComponent<FocusShieldCancelItem>();
    f.Settle();
    back->sceneObject().SetActive(false);
    back->sceneObject().SetActive(true);  // the HUD's element is now the last one
    f.Settle();
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.clicks["HudBack"], 1);
    EXPECT_EQ(f.clicks["Close"], 1);
    FocusItem* close =
        f.dialog->sceneObject().transform().Find("Panel/Close")->GetComponent<FocusItem>();
    close->sceneObject().SetActive(false);
    close->sceneObject().SetActive(true);
    f.Settle();
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.clicks["Close"], 2);

    // The last cancel element under a parent of scale 0 clicks nothing.
    f.Settle();
    back->sceneObject().SetActive(false);
    back->sceneObject().SetActive(true);
    f.hud->transform().SetLocalScale({0, 0, 0});
    auto* shield = f.dialog->GetComponent<FocusShieldCancelItem>();
    shield->SetEnabled(false);
    f.Settle();
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.clicks["HudBack"], 1);
}

TEST(FocusKeys, ACoveringPageTakesTheFocusAndBackReturnsToTheLastClicked) {
    for (bool anew : {false, true}) {
        SCOPED_TRACE(anew ? "the HUD made anew, by path" : "the same HUD, by mark");
        Screens f;
        f.Enable();
        f.Settle();
        f.Press(KeyCode::RightArrow);
        f.Press(KeyCode::RightArrow);
        ASSERT_EQ(FocusFrame::Focused(), "H2");
        FocusFrame::M().CurrentFocusItem->TraceFirstFocus = anew;
        f.Step(20);
        f.Press(KeyCode::Return);
        ASSERT_EQ(f.clicks["H2"], 1);

        f.hud->sceneObject().SetActive(false);  // covered
        EXPECT_TRUE(FocusFrame::M().Containers.empty()) << "the HUD's items leave at once";
        FocusRoot* page = f.Root("Page", 10);
        f.Button("P1", *page, {0, 0});
        f.Button("P2", *page, {0, -300});
        f.Settle();
        EXPECT_EQ(FocusFrame::Focused(), "P1");
        f.Press(KeyCode::DownArrow);
        EXPECT_EQ(FocusFrame::Focused(), "P2");

        Engine::Destroy(&page->sceneObject());  // Back
        if (anew) {
            Engine::Destroy(&f.hud->sceneObject());
            f.Step();
            f.hud = f.Root("HUD");
            for (int i = 0; i < 3; ++i)
                f.Button("H" + std::to_string(i), *f.hud, {-300.0f + 300.0f * i, 800});
        } else {
            f.hud->sceneObject().SetActive(true);
        }
        f.Settle();
        EXPECT_EQ(FocusFrame::Focused(), "H2");
    }
}

TEST(FocusKeys, SidePanelsSharingALayer) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        FocusFrame f;
        f.Enable();
        FocusRoot* left = f.Root("LeftPanel", 0, 2, nullptr, {-270, 0}, {540, 1920});
        f.Button("L0", *left, {0, 0});
        f.Step();
        FocusRoot* right = f.Root("RightPanel", level, 2, nullptr, {270, 0}, {540, 1920});
        f.Button("R0", *right, {0, 0});
        f.Settle();
        EXPECT_EQ(FocusFrame::Focused(), level == 0 ? "L0" : "R0");
        f.Press(level == 0 ? KeyCode::RightArrow : KeyCode::LeftArrow);
        EXPECT_EQ(FocusFrame::Focused(), level == 0 ? "R0" : "L0") << "arrows cross the layer";
    }
}

TEST(FocusKeys, PressAndHoldRepeats) {
    FocusFrame f;
    f.Enable();
    FocusRoot* root = f.Root("Root");
    auto* plus = f.Button<FocusItemPress>("Plus", *root, {0, 0});
    FocusItem* other = f.Button("Other", *root, {300, 0});
    plus->ForceFirstFocus = true;
    f.Settle();
    ASSERT_EQ(FocusFrame::Focused(), "Plus");
    // Held for 1 s: a click at 0.3 s, then 15 a second, none on release.
    f.input->KeyDown(KeyCode::Return);
    f.Step(17);
    EXPECT_EQ(f.clicks["Plus"], 0);
    f.Step(4);
    EXPECT_EQ(f.clicks["Plus"], 1);
    f.Step(39);
    EXPECT_GE(f.clicks["Plus"], 10);
    EXPECT_LE(f.clicks["Plus"], 12);
    const int held = f.clicks["Plus"];
    f.input->KeyUp(KeyCode::Return);
    f.Step(30);
    EXPECT_EQ(f.clicks["Plus"], held);
    // A short press: one click on release.
    f.input->KeyDown(KeyCode::Return);
    f.Step(3);
    EXPECT_EQ(f.clicks["Plus"], held);
    f.input->KeyUp(KeyCode::Return);
    f.Step();
    EXPECT_EQ(f.clicks["Plus"], held + 1);
    f.Step(30);
    // Focus lost mid-hold: no more clicks.
    f.input->KeyDown(KeyCode::Return);
    f.Step(25);
    const int before = f.clicks["Plus"];
    EXPECT_GT(before, held + 1);
    FocusFrame::M().Focus(other);
    f.Step(30);
    EXPECT_EQ(f.clicks["Plus"], before);
    // No repeat rate: one click at the hold time.
    plus->perSec = 0;
    FocusFrame::M().Focus(plus);
    f.input->KeyUp(KeyCode::Return);
    f.Step(30);
    const int once = f.clicks["Plus"];
    f.input->KeyDown(KeyCode::Return);
    f.Step(60);
    EXPECT_EQ(f.clicks["Plus"], once + 1);
}

TEST(FocusKeys, NameFieldKeepsTypedTextAndUndoesOtherChanges) {
    FocusFrame f;
    f.Enable();
    FocusRoot* root = f.Root("Root");
    auto& rt = f.Rect("Name", *root, {0, 0}, {600, 120});
    rt.sceneObject().AddComponent<Engine::UI::Image>();
    auto* field = rt.sceneObject().AddComponent<Engine::UI::InputField>();
    field->SetText("Ann");
    rt.sceneObject().AddComponent<FocusInputItem>();
    f.Settle();
    ASSERT_EQ(FocusFrame::Focused(), "Name");
    field->SetText("changed");
    f.Step();
    EXPECT_EQ(field->text(), "Ann");
    field->ActivateInputField();
    f.Step();
    field->SetText("Bob");
    f.Step(2);
    field->DeactivateInputField();
    f.Step(2);
    EXPECT_EQ(field->text(), "Bob");
}

TEST(FocusKeys, MenuAndHomeClickWithoutClickEnableBackDoesNot) {
    Screens f;
    f.Enable();
    FocusItem* menu = f.Button("MenuBtn", *f.hud, {-400, -600}, {100, 100});
    menu->sceneObject().AddComponent<FocusMenuItem>();
    FocusItem* home = f.Button("HomeBtn", *f.hud, {400, -600}, {100, 100});
    home->sceneObject().AddComponent<FocusHomeItem>();
    FocusItem* back = f.Button("HudBack", *f.hud, {400, -800}, {100, 100});
    back->sceneObject().AddComponent<FocusCancelItem>();
    f.Settle();
    FocusFrame::M().SetClickEnable(false);
    f.Press(KeyCode::Menu);
    f.Press(KeyCode::RightControl);
    f.Press(KeyCode::Home);
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.clicks["MenuBtn"], 2);
    EXPECT_EQ(f.clicks["HomeBtn"], 1);
    EXPECT_EQ(f.clicks["HudBack"], 0);
}

TEST(FocusSwitch, NeverSetNothingIsFocusedButTheListsFollow) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Screens f;
        if (on) f.Enable();
        FocusItem* back = f.Button("HudBack", *f.hud, {400, -800}, {100, 100});
        back->sceneObject().AddComponent<FocusCancelItem>();
        f.settings->sceneObject().AddComponent<FocusMenuItem>();
        f.settings->sceneObject().AddComponent<FocusHomeItem>();
        f.hud->sceneObject().AddComponent<FocusShieldCancelItem>();
        auto& shown = f.Rect("OnlyWithRemote", *f.hud, {0, 0}, {10, 10});
        shown.sceneObject().AddComponent<EnableOnFocusable>();
        auto& hidden = f.Rect("OnlyWithTouch", *f.hud, {0, 0}, {10, 10});
        hidden.sceneObject().AddComponent<DisableOnFocusable>();
        f.Settle();
        auto& m = FocusFrame::M();
        EXPECT_EQ(m.CancelItems.size(), 1u);
        EXPECT_EQ(m.MenuItems.size(), 1u);
        EXPECT_EQ(m.HomeItems.size(), 1u);
        EXPECT_EQ(m.ShieldCancelItems.size(), 1u);
        EXPECT_EQ(shown.sceneObject().activeSelf(), on);
        EXPECT_EQ(hidden.sceneObject().activeSelf(), !on);
        f.Press(KeyCode::RightArrow);
        f.Press(KeyCode::Return);
        f.Press(KeyCode::Menu);
        EXPECT_EQ(FocusFrame::Focused(), on ? "H1" : "-");
        EXPECT_EQ(f.clicks["Settings"], on ? 1 : 0);
        back->sceneObject().SetActive(false);
        // With navigation on, Menu clicked Settings, whose dialog brought its own.
        EXPECT_EQ(m.CancelItems.size(), on ? 1u : 0u);
        EXPECT_EQ(m.Containers.empty(), !on);
    }
}

TEST(FocusSwitch, SetTwiceMovesOnceAndOffMeansOff) {
    Screens f;
    f.Enable();
    f.Enable();
    f.Settle();
    f.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusFrame::Focused(), "H1");
    FocusFrame::M().SetEnable(false);
    f.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusFrame::Focused(), "H1");
    FocusFrame::M().SetEnable(true);
    f.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusFrame::Focused(), "H2");
}

TEST(FocusSwitch, ADialogClosedDuringItsRegistrationWaitLeavesNavigationFree) {
    Screens f;
    f.Enable();
    f.Settle();
    f.Open();
    f.Step();
    f.dialog->sceneObject().SetActive(false);
    f.Settle();
    EXPECT_TRUE(FocusFrame::M().CanUpdate());
    FocusItem* late = f.Button("Late", *f.hud, {0, 0});
    late->ForceFirstFocus = true;
    f.Settle();
    EXPECT_EQ(FocusFrame::Focused(), "Late");
}

TEST(FocusSwitch, ElementsRegisteredWhileOffJoinAfterASceneLoad) {
    FocusFrame f;
    FrameworkTest::TempDir dir;
    std::ofstream(dir.Path() / "Empty.json") << R"({"schema": 1, "objects": []})";
    Engine::SceneManager::Get().SetSceneFolder(dir.Path());
    FocusRoot* root = f.Root("Kept");
    Engine::DontDestroyOnLoad(f.canvas->sceneObject());
    f.Button("K0", *root, {0, 0});
    f.Settle();
    f.Enable();
    f.Settle();
    EXPECT_EQ(FocusFrame::Focused(), "-") << "registered nothing while off";
    Engine::SceneManager::Get().LoadScene("Empty");
    f.Settle();
    EXPECT_EQ(FocusFrame::Focused(), "K0");
    Engine::SceneManager::Get().SetSceneFolder({});
}

TEST(FocusSwitch, AnElementWithoutARootIsRefusedWithOneWarning) {
    Engine::Log::Capture log;
    FocusFrame f;
    f.Enable();
    f.Button("Orphan", *f.canvas, {0, 0});
    f.Settle();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Orphan"));
    EXPECT_TRUE(FocusFrame::M().Containers.empty());
    EXPECT_EQ(FocusFrame::Focused(), "-");
}

}  // namespace
}  // namespace FocusTests
