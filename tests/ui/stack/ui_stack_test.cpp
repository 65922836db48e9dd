/*
 * Tests the screen stack by comparing what its screens were told, in exact order, with what is
 * left on it. Most cases are rows of one table: each gets a fresh fixture, a setup that opens
 * screens, and an action whose callback trace, final shape and logged errors are compared. Hooks
 * planted in the trace call the stack again from inside a callback, which pins down how nested
 * opens and closes mix with the outer one. Separate tests cover the single-instance pointer,
 * spawning outside the pages and a stack without a canvas.
 */
#include "ui/stack/ui_stack.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/reflect/type_registry.h"
#include "tests/framework/support/scoped_store.h"
#include "tests/ui/stack/stack_fixture.h"

namespace StackTests {
namespace {

using Engine::LogLevel;
using Lines = std::vector<std::string>;

// One case. The trace must match line for line, including lines the action itself pushes to mark a
// moment in between. Exceptions have their own log level and are counted apart from the errors.
struct Row {
    const char* name;
    std::function<void(StackFixture&)> setup;
    std::function<void(StackFixture&)> action;
    Lines trace;
    std::string shape;
    // Error lines expected during the action (substrings); none means none at all.
    Lines errors = {};
    std::size_t exceptions = 0;
};

// Setups shared by several rows.
void HudPage(StackFixture& f) {
    // HUD carries a plain Recorder without a typed handler, so these arguments go unused and raise
    // no error.
    f.stack->Cover(f.T({"HUD"}), false, Engine::PackArgs(1, "a"));
}
void HudAndDialog(StackFixture& f) {
    HudPage(f);
    f.stack->Overlay(f.T({"Black", "Dialog"}));
}
// Planted during setup, a hook waits until its line is first logged, so it normally fires in the
// action. A second hook for the same line replaces the first.
void OnEvent(StackFixture& f, const std::string& line, std::function<void()> hook) {
    f.trace.hooks[line] = std::move(hook);
}

TEST(UIStack, CaseTable) {
    // Carries a group from a row's setup to its action, which are separate lambdas.
    std::shared_ptr<ZUI::UIGroup> kept;
    const Row rows[] = {
        {"1 cover on an empty stack: spawned, then show and typed handler behaviour by behaviour",
         nullptr,
         [](StackFixture& f) { f.stack->Cover(f.T({"Two"}), false, Engine::PackArgs(5, "x")); },
         {"A1.on", "A2.on", "A1.Spawned", "A2.Spawned", "A1.Show", "A1.Args", "A2.Show", "A2.Args"},
         "[+Two@0]"},
        {"2 overlay pauses only the last group, which stays active",
         HudPage,
         [](StackFixture& f) {
             // The order counts on through all groups of the page in steps of CanvasSortOffset:
             // HUD 0, Black 20, Dialog 40.
             f.stack->Overlay(f.T({"Black", "Dialog"}));
         },
         {"HUD.Pause(false)", "Black.on", "Black.Spawned", "Dialog.on", "Dialog.Spawned",
          "Black.Show", "Dialog.Show"},
         "[+HUD@0][+Black@20 +Dialog@40]"},
        {"3 cover pauses every item of the page, then hides it; covered orders stay",
         HudAndDialog,
         [](StackFixture& f) { f.stack->Cover(f.T({"Board"}), false); },
         {"HUD.Pause(true)", "Black.Pause(true)", "Dialog.Pause(true)", "HUD.off", "Black.off",
          "Dialog.off", "Board.on", "Board.Spawned", "Board.Show"},
         "[-HUD@0][-Black@20 -Dialog@40] / [+Board@0]"},
        {"4 back from a cover re-activates the page below before any resume",
         [](StackFixture& f) {
             // Board starts again at 0, because only the top page is numbered; the covered page
             // keeps 0, 20 and 40 and needs no new orders when it is revealed.
             HudAndDialog(f);
             f.stack->Cover(f.T({"Board"}), false);
         },
         [](StackFixture& f) { f.stack->Back(); },
         {"Board.Close", "Board.Despawn", "HUD.on", "Black.on", "Dialog.on", "HUD.Resume(true)",
          "Black.Resume(true)", "Dialog.Resume(true)"},
         "[+HUD@0][+Black@20 +Dialog@40]"},
        {"5 back from an overlay resumes the group below (false) only",
         HudAndDialog,
         [](StackFixture& f) { f.stack->Back(); },
         {"Black.Close", "Dialog.Close", "Black.Despawn", "Dialog.Despawn", "HUD.Resume(false)"},
         "[+HUD@0]"},
        {"6 back of the last group empties the stack; one more back only logs",
         HudPage,
         [](StackFixture& f) {
             // The first call closes the only group and leaves no page behind. The second finds
             // nothing, so it adds an error but no trace line.
             f.stack->Back();
             f.stack->Back();
         },
         {"HUD.Close", "HUD.Despawn"},
         "",
         {"没有任何界面可以回退"}},
        {"7a back-to the top group only re-assigns the orders",
         [&kept](StackFixture& f) {
             HudPage(f);
             kept = f.stack->Overlay(f.T({"Black", "Dialog"}));
             // Setting the step changes no canvas by itself. The shape with 10 and 20 in place of
             // 20 and 40 shows that BackTo numbered the page anew, although no callback ran.
             f.stack->CanvasSortOffset = 10;
         },
         [&kept](StackFixture& f) { f.stack->BackTo(kept); },
         {},
         "[+HUD@0][+Black@10 +Dialog@20]"},
        {"7b back-to a group a page down re-activates every group of the revealed page",
         [&kept](StackFixture& f) {
             // Two groups on the upper page have to go. They close from the top down, each
             // despawned before the next closes, and Board gets no resume in between, since it is
             // about to close too.
             HudPage(f);
             kept = f.stack->Overlay(f.T({"Black"}));
             f.stack->Cover(f.T({"Board"}), false);
             f.stack->Overlay(f.T({"Dialog"}));
         },
         [&kept](StackFixture& f) { f.stack->BackTo(kept); },
         {"Dialog.Close", "Dialog.Despawn", "Board.Close", "Board.Despawn", "HUD.on", "Black.on",
          "HUD.Resume(true)", "Black.Resume(true)"},
         "[+HUD@0][+Black@20]"},
        {"7c back-to a closed group (or none) closes everything without an error",
         [&kept](StackFixture& f) {
             // The pointer stays valid after Back, but its group is on no page any more. BackTo
             // therefore never meets it and closes everything.
             kept = f.stack->Cover(f.T({"HUD"}), false);
             f.stack->Back();
             f.stack->Cover(f.T({"Board"}), false);
             f.stack->Overlay(f.T({"Dialog"}));
         },
         [&kept](StackFixture& f) { f.stack->BackTo(kept); },
         {"Dialog.Close", "Dialog.Despawn", "Board.Close", "Board.Despawn"},
         ""},
        {"7d back-to on an empty stack logs fail",
         nullptr,
         [](StackFixture& f) { f.stack->BackTo(nullptr); },
         {},
         "",
         {"fail"}},
        {"8 a cover from a dialog's close hides what is left of its page",
         [](StackFixture& f) {
             // The group being closed has already left the page when the hook runs, so the cover
             // pauses and hides only HUD. The outer back then finishes on the page it began with:
             // it despawns its items and sends HUD a resume, though HUD is hidden by now.
             HudAndDialog(f);
             OnEvent(f, "Dialog.Close", [&f] { f.stack->Cover(f.T({"Board"}), false); });
         },
         [](StackFixture& f) { f.stack->Back(); },
         {"Black.Close", "Dialog.Close", "HUD.Pause(true)", "HUD.off", "Board.on", "Board.Spawned",
          "Board.Show", "Black.Despawn", "Dialog.Despawn", "HUD.Resume(false)"},
         "[-HUD@0] / [+Board@0]"},
        {"9 the same from a page's only group takes that page out from under the new one",
         [](StackFixture& f) {
             // Closing the only group leaves its page empty, so that page is gone from the result.
             // HUD was already covered and stays so under Board: it gets neither a second pause
             // nor a resume.
             HudPage(f);
             f.stack->Cover(f.T({"Dialog"}), false);
             OnEvent(f, "Dialog.Close", [&f] { f.stack->Cover(f.T({"Board"}), false); });
         },
         [](StackFixture& f) { f.stack->Back(); },
         {"Dialog.Close", "Board.on", "Board.Spawned", "Board.Show", "Dialog.Despawn"},
         "[-HUD@0] / [+Board@0]"},
        {"10a a nested back that removed the page leaves the outer back nothing to do",
         [](StackFixture& f) {
             // The nested call closes Board, which empties the page, and reveals HUD with
             // Resume(true). The outer call then only despawns Dialog, without a second resume.
             HudPage(f);
             f.stack->Cover(f.T({"Board"}), false);
             f.stack->Overlay(f.T({"Dialog"}));
             OnEvent(f, "Dialog.Close", [&f] { f.stack->Back(); });
         },
         [](StackFixture& f) { f.stack->Back(); },
         {"Dialog.Close", "Board.Close", "Board.Despawn", "HUD.on", "HUD.Resume(true)",
          "Dialog.Despawn"},
         "[+HUD@0]"},
        {"10b when the page still holds groups the outer back resumes its last group too",
         [](StackFixture& f) {
             // Here all groups share one page, which still holds HUD after the nested call. Both
             // calls resume the last group, so HUD gets Resume(false) twice.
             HudPage(f);
             f.stack->Overlay(f.T({"Black"}));
             f.stack->Overlay(f.T({"Dialog"}));
             OnEvent(f, "Dialog.Close", [&f] { f.stack->Back(); });
         },
         [](StackFixture& f) { f.stack->Back(); },
         {"Dialog.Close", "Black.Close", "Black.Despawn", "HUD.Resume(false)", "Dialog.Despawn",
          "HUD.Resume(false)"},
         "[+HUD@0]"},
        {"11a a show that opens another screen puts it above the group being entered",
         [](StackFixture& f) {
             // Dialog is already the top group while its Show runs, so the nested overlay pauses
             // it and takes the next order, 40.
             HudPage(f);
             OnEvent(f, "Dialog.Show", [&f] { f.stack->Overlay(f.T({"Black"})); });
         },
         [](StackFixture& f) { f.stack->Overlay(f.T({"Dialog"})); },
         {"HUD.Pause(false)", "Dialog.on", "Dialog.Spawned", "Dialog.Show", "Dialog.Pause(false)",
          "Black.on", "Black.Spawned", "Black.Show"},
         "[+HUD@0][+Dialog@20][+Black@40]"},
        {"11b a show that closes its own group leaves the rest unentered",
         [](StackFixture& f) {
             // Back(false) parks the instances, which disables them: hence an "off" after each
             // Despawn, which rows with a plain Back() do not have.
             HudPage(f);
             OnEvent(f, "Dialog.Show", [&f] { f.stack->Back(false); });
         },
         [](StackFixture& f) {
             // All items are spawned before the first one is shown. Black therefore exists when
             // Dialog closes the group, and it gets a Close without ever having had a Show.
             f.stack->Overlay(f.T({"Dialog", "Black"}));
         },
         {"HUD.Pause(false)", "Dialog.on", "Dialog.Spawned", "Black.on", "Black.Spawned",
          "Dialog.Show", "Dialog.Close", "Black.Close", "Dialog.Despawn", "Dialog.off",
          "Black.Despawn", "Black.off", "HUD.Resume(false)"},
         "[+HUD@0]"},
        {"12a a template missing by name opens nothing and names the path",
         HudPage,
         [](StackFixture& f) { EXPECT_EQ(f.stack->Cover({"UI/NoSuchScreen"}, false), nullptr); },
         {},
         "[+HUD@0]",
         {"找不到界面模板: UI/NoSuchScreen"}},
        {"12b a null in the list opens nothing and names the position",
         HudPage,
         [](StackFixture& f) {
             // Positions count from 0, so the null is item 1. The empty trace shows that the list
             // is checked first: Black is not spawned and HUD is not paused.
             EXPECT_EQ(f.stack->Overlay(f.T({"Black", nullptr})), nullptr);
         },
         {},
         "[+HUD@0]",
         {"找不到界面模板: 列表第 1 项为空"}},
        {"13 cover with no templates hides the page below and opens an empty group",
         HudPage,
         [](StackFixture& f) { f.stack->Cover(std::vector<ZUI::UITemplate>{}, false); },
         {"HUD.Pause(true)", "HUD.off"},
         "[-HUD@0] / []"},
        {"14 a typed handler that does not fit leaves the group on the stack; back closes it",
         HudPage,
         [](StackFixture& f) {
             // One string does not fit the handler's (int, string). The recorder logs Show before
             // its base class unpacks the arguments, so A1.Show is in the trace, A1.Args is not,
             // and A2 is never shown. Unlike an exception from a pause or close, this one reaches
             // the caller.
             EXPECT_THROW(f.stack->Overlay(f.T({"Two"}), Engine::PackArgs("wrong")),
                          Engine::ArgumentError);
             f.trace.lines.push_back(f.Shape());
             f.stack->Back();
         },
         {"HUD.Pause(false)", "A1.on", "A2.on", "A1.Spawned", "A2.Spawned", "A1.Show",
          "[+HUD@0][+Two@20]", "A1.Close", "A2.Close", "A1.Despawn", "A2.Despawn",
          "HUD.Resume(false)"},
         "[+HUD@0]"},
        {"15 an instance destroyed elsewhere is skipped by callbacks, activation and orders",
         HudAndDialog,
         [](StackFixture& f) {
             // Items[0] is Black. From here on it gets no callback and takes no order slot, so
             // after the return Dialog moves from 40 down to 20.
             Engine::Destroy(f.stack->Pages[0]->Groups[1]->Items[0].Instance);
             f.stack->Cover(f.T({"Board"}), false);
             f.stack->Back();
             f.trace.lines.push_back(f.Shape());
             f.stack->Back();
         },
         {"HUD.Pause(true)", "Dialog.Pause(true)", "HUD.off", "Dialog.off", "Board.on",
          "Board.Spawned", "Board.Show", "Board.Close", "Board.Despawn", "HUD.on", "Dialog.on",
          "HUD.Resume(true)", "Dialog.Resume(true)", "[+HUD@0][x +Dialog@20]", "Dialog.Close",
          "Dialog.Despawn", "HUD.Resume(false)"},
         "[+HUD@0]"},
        {"16 an item that hid itself takes no order slot and comes back when revealed",
         HudAndDialog,
         [](StackFixture& f) {
             // Hiding Black frees its slot: Dialog moves to 20, while Black keeps its old 20
             // unused. Revealing the page activates every item, Black too, and the numbering is 0,
             // 20, 40 again.
             f.stack->Pages[0]->Groups[1]->Items[0].Instance->SetActive(false);
             f.stack->UpdateCanvasOrder();
             f.trace.lines.push_back(f.Shape());
             f.stack->Cover(f.T({"Board"}), false);
             f.stack->Back();
         },
         {"Black.off", "[+HUD@0][-Black@20 +Dialog@20]", "HUD.Pause(true)", "Black.Pause(true)",
          "Dialog.Pause(true)", "HUD.off", "Dialog.off", "Board.on", "Board.Spawned", "Board.Show",
          "Board.Close", "Board.Despawn", "HUD.on", "Black.on", "Dialog.on", "HUD.Resume(true)",
          "Black.Resume(true)", "Dialog.Resume(true)"},
         "[+HUD@0][+Black@20 +Dialog@40]"},
        {"17 a parked screen comes back with its own state",
         [](StackFixture& f) {
             HudPage(f);
             f.stack->Overlay(f.T({"Dialog"}));
         },
         [](StackFixture& f) {
             // The address is compared after the reopen to prove that the parked instance was
             // taken. Its count of shows is 2, so spawning from the pool does not reset a
             // behaviour's fields to the template's.
             Engine::SceneObject* first = f.stack->Pages[0]->Groups[1]->Items[0].Instance.Get();
             f.stack->Back(false);
             f.stack->Overlay(f.T({"Dialog"}));
             Engine::SceneObject* again = f.stack->Pages[0]->Groups[1]->Items[0].Instance.Get();
             f.trace.lines.push_back(again == first ? "same" : "new");
             f.trace.lines.push_back(std::to_string(again->GetComponent<Recorder>()->shows));
         },
         {"Dialog.Close", "Dialog.Despawn", "Dialog.off", "HUD.Resume(false)", "HUD.Pause(false)",
          "Dialog.on", "Dialog.Spawned", "Dialog.Show", "same", "2"},
         "[+HUD@0][+Dialog@20]"},
        {"18a a throwing pause is logged and the overlay completes",
         [](StackFixture& f) {
             // The exception leaves the recorder's OnUIPause after the line was logged, so the
             // trace still has it. The stack catches it and goes on to open Dialog.
             HudPage(f);
             OnEvent(f, "HUD.Pause(false)", [] { throw std::runtime_error("pause broke"); });
         },
         [](StackFixture& f) { f.stack->Overlay(f.T({"Dialog"})); },
         {"HUD.Pause(false)", "Dialog.on", "Dialog.Spawned", "Dialog.Show"},
         "[+HUD@0][+Dialog@20]",
         {},
         1},
        {"18b a throwing close is logged and the back completes",
         [](StackFixture& f) {
             // Black throws first, and Dialog, next in the same group, must still get its Close.
             HudAndDialog(f);
             OnEvent(f, "Black.Close", [] { throw std::runtime_error("close broke"); });
         },
         [](StackFixture& f) { f.stack->Back(); },
         {"Black.Close", "Dialog.Close", "Black.Despawn", "Dialog.Despawn", "HUD.Resume(false)"},
         "[+HUD@0]",
         {},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StackFixture f;
        if (row.setup) row.setup(f);
        // The setup's own callbacks are dropped, and the log is captured only from here on, so a
        // row describes its action alone.
        f.trace.lines.clear();
        Engine::Log::Capture log;
        row.action(f);
        EXPECT_EQ(f.trace.lines, row.trace);
        EXPECT_EQ(f.Shape(), row.shape);
        // The count is exact, so an error that the row does not list fails it even when the listed
        // ones are found.
        EXPECT_EQ(log.Count(LogLevel::Error), row.errors.size()) << log.Text();
        for (const std::string& e : row.errors)
            EXPECT_TRUE(log.Contains(LogLevel::Error, e)) << log.Text();
        EXPECT_EQ(log.Count(LogLevel::Exception), row.exceptions) << log.Text();
        // The invariant: the top page is active.
        if (!f.stack->Pages.empty()) {
            for (const auto& g : f.stack->Pages.back()->Groups)
                for (const auto& item : g->Items)
                    if (item.Instance) EXPECT_TRUE(item.Instance->activeSelf());
        }
        // Lets go of the group while this row's fixture still exists, and keeps it from leaking
        // into the next row.
        kept.reset();
    }
}

}  // namespace
}  // namespace StackTests

namespace StackTests {
namespace {

// Passes itself as the template argument, which gives it an Ins() of its own.
class Single : public ZUI::SingleUiBehaviour<Single> {};
ENGINE_REFLECT(SingleType) {
    Engine::Class<Single, ZUI::UIBehaviour>("StackTests.Single");
}

TEST(UIStack, SingleUiBehaviourNamesTheInstanceShownLast) {
    StackFixture f;
    Engine::SceneObject* root = Engine::SceneObject::CreateDormant("Single", true);
    root->AddComponent<Single>();
    auto t = Engine::SceneTemplate::Adopt(*root);
    f.stack->Cover({t}, false);
    Single* first = Single::Ins();
    // The same template spawns a second instance, because the first is still in use on the stack.
    f.stack->Overlay({t});
    Single* second = Single::Ins();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // Closing the first (from under the second, with BackTo's help) keeps the second.
    first->OnUIClose();
    EXPECT_EQ(Single::Ins(), second);
    f.stack->Back();
    // The first instance is still open below, but Ins() does not fall back to it.
    EXPECT_EQ(Single::Ins(), nullptr);
}

TEST(UIStack, ModSpawnsATipOutsideThePages) {
    // Lets "UI/Toast" be loaded by name from the test fixtures. It is declared before the fixture,
    // so it outlives it.
    FrameworkTest::ScopedStore store(std::string(PARKING_SOURCE_DIR) + "/tests/fixtures/ui_stack");
    StackFixture f;
    EXPECT_EQ(TestMod::Ins(), f.stack);
    HudPage(f);
    f.trace.lines.clear();
    // Spawns through the stack's pool without opening a group: the toast is enabled and told it
    // was spawned, but gets no Show.
    Engine::SceneObject* toast = f.stack->Spawn(std::string("UI/Toast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(f.trace.lines, (Lines{"Toast.on", "Toast.Spawned"}));
    EXPECT_EQ(toast->transform().parent(), &f.stack->transform());
    EXPECT_TRUE(toast->activeSelf());
    // Canvases of their own go to items in groups; this one hangs directly under the stack.
    EXPECT_EQ(toast->GetComponent<Engine::UI::Canvas>(), nullptr);
    f.stack->Back();
    // The stack is empty by now; neither call may touch the toast, which belongs to no page.
    f.stack->BackTo(nullptr);
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_TRUE(toast->alive());
    EXPECT_TRUE(f.stack->IsSpawned(*toast));
    // Opening by name goes through the same loader.
    ASSERT_NE(f.stack->Cover({"UI/Toast"}, false), nullptr);
    EXPECT_EQ(f.Shape(), "[+Toast@0]");
    Engine::Destroy(&f.stack->sceneObject());
    f.Step();
    EXPECT_EQ(TestMod::Ins(), nullptr);
}

TEST(UIStack, PerItemCanvasesNeedACanvasOnTheStack) {
    // A bare runner, because the shared fixture would put the stack on a canvas.
    Engine::HeadlessRunner runner;
    Engine::Log::Capture log;
    auto* stack = Engine::SceneObject::Create("NoCanvas", true)->AddComponent<ZUI::UIStack>();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The stack reports the missing canvas as it is added and switches the option off itself.
    // Screens opened later are spawned without a canvas.
    EXPECT_FALSE(stack->CreateCanvasPerObject);
    Engine::SceneObject* root = Engine::SceneObject::CreateDormant("Plain", true);
    auto group = stack->Cover({Engine::SceneTemplate::Adopt(*root)}, false);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Items[0].InstanceCanvas.Get(), nullptr);
    EXPECT_EQ(group->Items[0].Instance->GetComponent<Engine::UI::Canvas>(), nullptr);
    EXPECT_EQ(group->sceneObject->transform().parent(), &stack->transform());
    // Still the one error from the start: opening a screen does not report it again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace StackTests
