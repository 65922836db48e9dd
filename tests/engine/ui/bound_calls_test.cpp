// Calls bound in data on widget events: a button's "onClick" and a toggle's "onValueChanged" run
// their registered methods in data order, before the listeners added in code, through the real
// event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace BoundCallsTest {

// Shared record of calls, in the order they ran. It is global because the reflected methods of
// Panel have no other way to reach a test's local data, so the tests clear it before each sequence
// they compare.
std::vector<std::string> heard;

class Panel : public Engine::Behaviour {
public:
    // Filled from the scene data, "A" for the panel with id 3 and "B" for the one with id 7. It
    // prefixes every entry in heard, and the Say bindings also read it by its registered name as a
    // parameter source.
    std::string label;
    void Open() { heard.push_back(label + ".Open"); }
    void Show(bool on) { heard.push_back(label + ".Show " + (on ? "on" : "off")); }
    void Say(std::string text) { heard.push_back(label + ".Say " + text); }
};

// Bindings in data find a type, field or method only by the names given here. Renaming one breaks
// the JSON in these tests, and a name left out, such as "Close", is what the failure cases rely
// on.
ENGINE_REFLECT(BoundCallsTestTypes) {
    Engine::Class<Panel, Engine::Behaviour>("BoundCallsTest.Panel")
        .Field("label", &Panel::label)
        .Method("Open", &Panel::Open)
        .Method("Show", &Panel::Show, {"on"})
        .Method("Say", &Panel::Say, {"text"});
}

}  // namespace BoundCallsTest

namespace Engine::UI {
namespace {

using BoundCallsTest::heard;
using BoundCallsTest::Panel;

// A 200 x 200 widget at the centre of the canvas; its panel is the object's first script, named
// by path as the screen tool writes it ("." with a type), the other panel by id.
std::string Widget(const std::string& widget, const std::string& event, const std::string& calls) {
    // The Image gives the widget a graphic that the tap can hit. The argument calls is pasted
    // between the square brackets, so it holds bare JSON objects separated by commas. Its "ref"
    // values must match the ids written here: 3 is panel A on the widget itself, 7 is panel B on
    // the child.
    return R"({"schema": 1, "root": {"name": "Widget",
        "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 200]},
        "components": [
          {"type": "Engine.UI.Image"},
          {"id": 3, "type": "BoundCallsTest.Panel", "fields": {"label": "A"}},
          {"type": "Engine.UI.)" +
           widget + R"(", "fields": {")" + event + R"(": [)" + calls + R"(]}}],
        "children": [{"name": "Other", "components": [
          {"id": 7, "type": "BoundCallsTest.Panel", "fields": {"label": "B"}}]}]}})";
}

// Screen position of the middle of a 1080 x 1920 frame, where the 0.5 anchors place the widget.
// With its size of 200 the widget reaches 100 units to each side.
const Vector2 kCentre(540, 960);

TEST(BoundCalls, AButtonRunsItsDataCallsInOrderBeforeCodeListenersAndSkipsDestroyedTargets) {
    UIFrame f;
    heard.clear();
    // The first and third calls find panel B by id, the second finds panel A by path and type. The
    // parameter of Say is read from the label of object 3, not from the target, so the expected
    // entry is "B.Say A".
    auto t = SceneTemplate::FromText(Widget("Button", "onClick",
                                            R"({"target": {"ref": 7}, "method": "Open"},
                  {"target": {"path": "."}, "type": "BoundCallsTest.Panel", "method": "Open"},
                  {"target": {"ref": 7}, "method": "Say", "parameters": [{"obj": {"ref": 3}, "field": "label"}]})"),
                                     "UI/Widget");
    // The copy's calls reach the copy's panels, not the template's.
    SceneObject* w = Instantiate(*t, &f.canvas->transform());
    // Code listeners come after the data calls, so "code" must be the last entry.
    w->GetComponent<Button>()->onClick.AddListener([] { heard.push_back("code"); });
    // The new widget has to be laid out and listed by its canvas before a tap can hit it, hence a
    // Step before the input and another to process it.
    f.Step();
    f.input->Tap(kCentre);
    f.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"B.Open", "A.Open", "B.Say A", "code"}));

    heard.clear();
    // Capturing starts before the Destroy, so an error logged while the child goes away would be
    // counted as well as one from the click.
    Log::Capture log;
    // Child 0 is "Other", which holds panel B. Both calls that target B must then drop out without
    // an error, including Say, whose parameter source A is still alive. A.Open and the code
    // listener remain.
    Destroy(&w->transform().GetChild(0).sceneObject());
    f.Step();
    f.input->Tap(kCentre);
    f.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"A.Open", "code"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Text();
}

TEST(BoundCalls, AToggleGivesItsNewValueToCallsThatNameNoParameters) {
    UIFrame f;
    heard.clear();
    // Show takes a bool and names no parameters, so it receives the toggle's new value. Open takes
    // nothing and simply runs. Say names its own parameter, which wins over the event's value: it
    // reads B's label and gives "B.Say B".
    auto t = SceneTemplate::FromText(Widget("Toggle", "onValueChanged",
                                            R"({"target": {"ref": 7}, "method": "Show"},
                  {"target": {"ref": 7}, "method": "Open"},
                  {"target": {"ref": 7}, "method": "Say", "parameters": [{"obj": {"ref": 7}, "field": "label"}]})"),
                                     "UI/Widget");
    SceneObject* w = Instantiate(*t, &f.canvas->transform());
    auto* toggle = w->GetComponent<Toggle>();
    toggle->onValueChanged.AddListener(
        [](bool on) { heard.push_back(on ? "code on" : "code off"); });
    f.Step();
    f.input->Tap(kCentre);
    f.Step();
    // The data sets no state and the toggle starts on, so a single tap turns it off and the calls
    // hear "off".
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"B.Show off", "B.Open", "B.Say B", "code off"}));
    heard.clear();
    // Pins the toggle to off without running any calls, so that SetIsOn(true) is a real change and
    // the first entry in heard comes from it.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(true);
    // There is no Step in between: SetIsOn runs the bound calls before it returns.
    EXPECT_EQ(heard.front(), "B.Show on");
}

TEST(BoundCalls, ABindingThatDoesNotResolveFailsAStrictLoadAndAPatchedOneLogsAtTheCall) {
    struct Case {
        const char* name;
        const char* call;
        const char* problem;
    };
    // Each problem text names the object, the component type, the event and the index of the call
    // in its list. Every case has one call, so the index is 0.
    const Case cases[] = {
        {"an unregistered method", R"({"target": {"ref": 7}, "method": "Close"})",
         R"(Widget Engine.UI.Button.onClick[0]: cannot call "Close": no such registered method)"},
        {"no target", R"({"target": null, "method": "Open"})",
         R"(Widget Engine.UI.Button.onClick[0]: cannot call "Open": no target)"},
        {"a target of another type",
         R"({"target": {"ref": 7}, "type": "Engine.UI.Text", "method": "Open"})",
         R"(Widget Engine.UI.Button.onClick[0]: cannot call "Open": the target is of another type)"},
        {"too many values",
         R"({"target": {"ref": 7}, "method": "Open", "parameters": [{"obj": {"ref": 7}}]})",
         R"(Widget Engine.UI.Button.onClick[0]: cannot call "Open": it takes 0 parameter(s), 1 given)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Widget("Button", "onClick", c.call);
        // FromText is expected to throw; the failure line is reached only when it returns. The
        // whole problem list is compared, so an extra problem fails the case too.
        try {
            SceneTemplate::FromText(text, "UI/Bad");
            ADD_FAILURE() << "a shipped template with a broken binding loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.problems(), std::vector<std::string>{c.problem});
        }
    }

    // Patched data keeps the binding; the click logs one error naming the object and method and
    // the other calls still run.
    UIFrame f;
    heard.clear();
    std::shared_ptr<SceneTemplate> t;
    {
        // This capture lives only in the inner block, which keeps the load's warning apart from
        // the errors counted after the click.
        Log::Capture load;
        // Close is not registered and Say lacks the text it needs, while Open is valid and comes
        // last, which shows that the failed calls before it do not stop the list.
        t = SceneTemplate::FromText(
            Widget(
                "Button", "onClick",
                R"({"target": {"ref": 7}, "method": "Close"}, {"target": {"ref": 7}, "method": "Say"},
                      {"target": {"ref": 7}, "method": "Open"})"),
            "UI/Patched", DataSource::Patched);
        EXPECT_EQ(load.Count(LogLevel::Warning), 1u) << load.Text();
    }
    Instantiate(*t, &f.canvas->transform());
    f.Step();
    Log::Capture log;
    f.input->Tap(kCentre);
    f.Step();
    EXPECT_EQ(heard, std::vector<std::string>{"B.Open"});
    // One error for each of the two calls that cannot run. This is an assertion that ends the
    // test, since the text checks below mean little with another count.
    ASSERT_EQ(log.Count(LogLevel::Error), 2u) << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(Widget: onClick cannot call "Close": no such registered method)"))
        << log.Text();
    // Only the start of the message is matched, so the reason given for Say may be reworded
    // without breaking this test.
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(Widget: onClick cannot call "Say")"))
        << log.Text();
}

}  // namespace
}  // namespace Engine::UI
