// The small widgets of the screen templates: tabs among siblings, objects shown by a method's
// answer, the settings switch's looks, and the time utility.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/toggle.h"
#include "screens/widgets/setting_toggle.h"
#include "screens/widgets/show_by_func.h"
#include "screens/widgets/tab_btn.h"
#include "screens/widgets/time_util.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Engine::SceneObject;
using Engine::UI::Toggle;
using Engine::UI::UIFrame;

/// What the tabs' bound calls reach.
class TabLog : public Engine::Behaviour {
public:
    // Calls in order of arrival. The pair holds the argument first and the state second, the
    // reverse of the parameters of `Heard`.
    std::vector<std::pair<std::string, bool>> heard;
    void Heard(bool active, std::string arg) { heard.emplace_back(std::move(arg), active); }
};

// The tabs bind `Heard` by its name as text, so the method has to be registered under that name.
ENGINE_REFLECT(TabLog) {
    Engine::Class<TabLog, Engine::Behaviour>("WidgetsTestTabLog")
        .Method("Heard", &TabLog::Heard, {"active", "arg"});
}

/// Three tabs under one bar (the third inactive), each with an active and an inactive look and
/// one content page, plus a sibling that is no tab.
struct Tabs {
    // Declared first, so the frame is built before the initializer of `log` creates a scene
    // object, and is destroyed after the other members.
    UIFrame frame;
    std::vector<TabBtn*> tabs;
    std::vector<SceneObject*> pages;
    std::vector<std::pair<std::string, bool>> heard;
    TabLog* log = SceneObject::Create("Log")->AddComponent<TabLog>();

    // Leaves the first tab selected, the second unselected, the third on an inactive object, and
    // both logs empty.
    Tabs() {
        auto& bar = UIFrame::Rect("Bar", *frame.canvas, {0, 0}, {900, 120});
        // A child of the bar without a TabBtn, so a search among the siblings meets an object that
        // has no tab to switch.
        UIFrame::Rect("Title", bar, {0, 0}, {10, 10});
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Tab" + std::to_string(i);
            // The centres are 300 apart: x is -300, 0 and 300 for i = 0, 1 and 2.
            SceneObject& o =
                UIFrame::Rect(name, bar, {-300.f + 300 * i, 0}, {280, 120}).sceneObject();
            // The toggle is added before the TabBtn because the tab's `_toggle` is dereferenced
            // further down. Setting it off without notification keeps the start silent.
            o.AddComponent<Toggle>()->SetIsOnWithoutNotify(false);
            auto* tab = o.AddComponent<TabBtn>();
            tab->customArg = name;
            tab->activeNode =
                &UIFrame::Rect("On", *o.rectTransform(), {0, 0}, {1, 1}).sceneObject();
            tab->disactiveNode =
                &UIFrame::Rect("Off", *o.rectTransform(), {0, 0}, {1, 1}).sceneObject();
            SceneObject& page =
                UIFrame::Rect("Page" + std::to_string(i), *frame.canvas, {0, -300}, {900, 900})
                    .sceneObject();
            tab->contents.emplace_back(&page);
            // The listener keeps `this`, so a Tabs object has to stay where it was built for as
            // long as its tabs can raise events.
            tab->onActiveChange.AddListener([this](bool active, std::string arg) {
                heard.emplace_back(std::move(arg), active);
            });
            // As the templates bind them: the toggle's change to the tab, the tab's to a page.
            tab->_toggle->onValueChangedBound.push_back({tab, "", "OnToggleOn", {}});
            // A second route for the same event: `heard` is filled by the listener in code,
            // `log->heard` by the call bound by name. The tests expect equal contents in both.
            tab->onActiveChange.bound.push_back({log, "", "Heard", {}});
            tabs.push_back(tab);
            pages.push_back(&page);
        }
        // The first tab is selected directly and not through its toggle. Both logs are cleared
        // last, so whatever the setup raised is missing from what the tests compare.
        tabs[0]->HandleData(true);
        tabs[2]->sceneObject().SetActive(false);
        heard.clear();
        log->heard.clear();
    }
};

// The selection runs from the tab to its toggle and back through the bound `OnToggleOn`, which
// then switches the look, the page and the other active tab.
TEST(TabBtnTest, SelectingATabHidesTheOtherActiveTabs) {
    Tabs t;
    t.tabs[1]->SetActive(true);  // through its toggle
    EXPECT_TRUE(t.tabs[1]->isActived);
    EXPECT_TRUE(t.pages[1]->activeSelf());
    EXPECT_TRUE(t.tabs[1]->activeNode->activeSelf());
    EXPECT_FALSE(t.tabs[1]->disactiveNode->activeSelf());
    // The first tab was active: it is switched off and hears of it; the inactive third is left.
    EXPECT_FALSE(t.tabs[0]->isActived);
    EXPECT_FALSE(t.pages[0]->activeSelf());
    EXPECT_FALSE(t.tabs[0]->activeNode->activeSelf());
    EXPECT_TRUE(t.tabs[0]->disactiveNode->activeSelf());
    // Order counts here: the tab losing the selection reports before the one gaining it. "Tab2" is
    // absent because its object is inactive.
    const std::vector<std::pair<std::string, bool>> expected = {{"Tab0", false}, {"Tab1", true}};
    EXPECT_EQ(t.heard, expected);
    EXPECT_EQ(t.log->heard, expected);
}

// Three calls that are no new activation: on while on, off while off through the handler, and off
// while off through `SetActive`. None may raise an event or move the selection.
TEST(TabBtnTest, OnlyANewActivationCounts) {
    Tabs t;
    t.tabs[0]->OnToggleOn(true);   // already active
    t.tabs[1]->OnToggleOn(false);  // a switch-off changes nothing
    t.tabs[1]->SetActive(false);
    EXPECT_TRUE(t.heard.empty());
    EXPECT_TRUE(t.log->heard.empty());
    EXPECT_TRUE(t.tabs[0]->isActived);
    EXPECT_FALSE(t.tabs[1]->isActived);
}

}  // namespace

namespace {

/// A script with methods for ShowByFunc to ask.
class Answers : public Engine::Behaviour {
public:
    bool value = false;
    // Counts calls of both methods, which lets a test tell "not asked" from "asked and refused".
    int calls = 0;
    bool Get() {
        ++calls;
        return value;
    }
    // Returns an int, the wrong type for a show condition. The count still rises, so a test can
    // see that the call was made before its result was refused.
    int Count() { return ++calls; }
    // Gives the class name that the expected error texts carry.
    std::string TypeName() const override { return "WidgetsTestAnswers"; }
};

// `Get` and `Count` are registered and `TypeName` is not; the table of reported errors depends on
// that difference.
ENGINE_REFLECT(Answers) {
    Engine::Class<Answers, Engine::Behaviour>("WidgetsTestAnswers")
        .Method("Get", &Answers::Get)
        .Method("Count", &Answers::Count);
}

// Swaps the log sink for the lifetime of the object. `errors` is declared before `previous`
// because the new sink writes into it, and `answers` comes after, so trouble while creating it is
// recorded too.
struct ByFunc {
    UIFrame frame;
    std::vector<std::string> errors;
    Engine::Log::Sink previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
        // Warnings count as errors here; only Info entries are dropped.
        if (e.level != Engine::LogLevel::Info) errors.push_back(e.text);
    });
    Answers* answers = SceneObject::Create("Answers")->AddComponent<Answers>();
    // The body runs before the members are destroyed, so the sink is gone before the `errors` it
    // writes to.
    ~ByFunc() { Engine::Log::SetSink(previous); }

    /// A ShowByFunc on a new object (with one target when asked), created once set up.
    SceneObject& Make(const std::string& func, bool show, SceneObject* target) {
        SceneObject& o = *SceneObject::Create("Shown");
        // Kept inactive while the fields are filled. On an active object the component could start
        // with no target and no method name.
        o.SetActive(false);
        auto* s = o.AddComponent<ShowByFunc>();
        s->InvokeTarget = answers;
        s->FuncName = func;
        s->Show = show;
        if (target) s->Targets.emplace_back(target);
        o.SetActive(true);
        return o;
    }
};

// The object is visible exactly when the answer equals `show`: answer false with show false gives
// visible, answer true with show false gives hidden. With a target in the list, the target takes
// that state and the object itself stays active.
TEST(ShowByFuncTest, ShowsWhenTheAnswerMatches) {
    struct Case {
        bool answer, show, withTarget, visible;
    };
    const Case cases[] = {
        {true, true, false, true},   {false, true, false, false}, {true, false, false, false},
        {false, false, false, true}, {false, false, true, true},  {false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "answer " << c.answer << " show " << c.show << " target " << c.withTarget);
        // A new fixture for each case, so the call count starts at 0 and the expected 1 means
        // asked once.
        ByFunc f;
        f.answers->value = c.answer;
        SceneObject* target = c.withTarget ? SceneObject::Create("Target") : nullptr;
        SceneObject& self = f.Make("Get", c.show, target);
        EXPECT_EQ(f.answers->calls, 1);
        if (target) {
            EXPECT_EQ(target->activeSelf(), c.visible);
            EXPECT_TRUE(self.activeSelf());
        } else {
            EXPECT_EQ(self.activeSelf(), c.visible);
        }
        EXPECT_TRUE(f.errors.empty());
    }
}

TEST(ShowByFuncTest, MissingAndNonBoolMethodsAreReportedAndChangeNothing) {
    struct Case {
        const char* func;
        int calls;
        const char* error;
    };
    // `calls` separates the failures: a missing method is never called, while `Count` is called
    // once and its int is then refused. A null `error` means that nothing may be logged.
    const Case cases[] = {
        {"Nope", 0, "ShowByFunc: WidgetsTestAnswers.Nope not found!"},
        // Registered only: an unregistered member of the class is never reached.
        {"TypeName", 0, "ShowByFunc: WidgetsTestAnswers.TypeName not found!"},
        {"Count", 1, "ShowByFunc: WidgetsTestAnswers.Count should return bool!"},
        {"", 0, nullptr},  // nothing asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        ByFunc f;
        SceneObject& self = f.Make(c.func, true, nullptr);
        EXPECT_TRUE(self.activeSelf());
        EXPECT_EQ(f.answers->calls, c.calls);
        if (c.error) {
            // Comparing the whole list also rules out a second report of the same problem.
            EXPECT_EQ(f.errors, std::vector<std::string>{c.error});
        } else {
            EXPECT_TRUE(f.errors.empty());
        }
    }
}

TEST(TimeUtilTest, TimestampFollowsTheWallClockAndFormatsInUtc) {
    // Milliseconds and an offset of eight hours in seconds. The timestamp drops the last 123 ms
    // and ignores the offset, which gives 1700000000.
    Engine::ManualWallClock clock(1700000000123, 8 * 3600);
    Engine::WallClock::SetCurrent(&clock);
    EXPECT_EQ(TimeUtil::Timestamp(), 1700000000);
    // The clock is a local object, so the pointer to it is withdrawn before the formatting checks,
    // which pass their own times.
    Engine::WallClock::SetCurrent(nullptr);
    // An absent format and an omitted one both give the full date and time.
    EXPECT_EQ(TimeUtil::FormatTime(0, std::nullopt), "1970-01-01 00:00:00");
    EXPECT_EQ(TimeUtil::FormatTime(1700000000), "2023-11-14 22:13:20");  // UTC, not local
    // Case matters in the pattern: MM is the month (11), mm the minutes (13).
    EXPECT_EQ(TimeUtil::FormatTime(1700000000, "dd/MM HH:mm"), "14/11 22:13");
}

TEST(SettingToggleTest, FollowsTheToggleAfterTheFirstChange) {
    UIFrame frame;
    SceneObject& o = UIFrame::Rect("Sound", *frame.canvas, {0, 0}, {100, 100}).sceneObject();
    // Inactive until both nodes are set, so the component does not start with null nodes.
    o.SetActive(false);
    auto* toggle = o.AddComponent<Toggle>();
    auto* look = o.AddComponent<SettingToggle>();
    look->onNode = SceneObject::Create("On");
    look->offNode = SceneObject::Create("Off");
    o.SetActive(true);
    // The template's look until the toggle changes.
    EXPECT_TRUE(look->onNode->activeSelf());
    EXPECT_TRUE(look->offNode->activeSelf());
    // From here on exactly one node is shown: the off node for false, the on node for true.
    toggle->SetIsOn(false);
    EXPECT_FALSE(look->onNode->activeSelf());
    EXPECT_TRUE(look->offNode->activeSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(look->onNode->activeSelf());
    EXPECT_FALSE(look->offNode->activeSelf());
}

}  // namespace
