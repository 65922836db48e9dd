/*
 * Exercises delegates that find a method by name through the reflection registry, fill its
 * arguments from bound fields or properties, and call it. Two small behaviours are registered
 * first, and the strings used in the tests and in the scene data must match those registered
 * names. The fixture supplies a running application and one target component, whose counters and
 * stored values show which calls arrived. Later tests cover lists that change while they run, and
 * the whole path from scene text to a finished tween that fires its callbacks.
 */
#include "ui/tween/event_delegate.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "ui/tween/tween_scale.h"

namespace DelegateTest {
namespace {

using Engine::LogLevel;

// Holds a method registered on the parent type alone, so calling it through a Menu proves that
// lookup climbs to base classes.
class Base : public Engine::Behaviour {
public:
    int hellos = 0;
    void Hello() { ++hellos; }
};

// Each setter-like method stores its argument, which lets a test tell a call with the right value
// from a call that merely happened. The starting values 7 and "menu" differ from the empty
// defaults of the fields that receive them.
class Menu : public Base {
public:
    int score = 7;
    std::string label = "menu";
    int closes = 0;
    int taken = 0;
    std::string takenName;
    Engine::Ref<Engine::SceneObject> takenObject;

    void Close() { ++closes; }
    int Score() const { return score; }
    void Take(int v) { taken = v; }
    void TakeName(std::string s) { takenName = std::move(s); }
    void TakeObject(Engine::Ref<Engine::SceneObject> o) { takenObject = o; }
    std::string Label() const { return label; }
};

// The parent type given for each class is what links Menu to Hello. Label has no setter, so it can
// serve as a source of arguments but not be written. The parameter names matter as well: "value"
// turns up in the mismatch message checked below.
ENGINE_REFLECT(DelegateTestTypes) {
    Engine::Class<Base, Engine::Behaviour>("DelegateTest.Base").Method("Hello", &Base::Hello);
    Engine::Class<Menu, Base>("DelegateTest.Menu")
        .Field("score", &Menu::score)
        .Property("Label", &Menu::Label, nullptr)
        .Method("Close", &Menu::Close)
        .Method("Score", &Menu::Score)
        .Method("Take", &Menu::Take, {"value"})
        .Method("TakeName", &Menu::TakeName, {"name"})
        .Method("TakeObject", &Menu::TakeObject, {"go"});
}

// The runner is a member, so it exists before SetUp creates the object and outlives the test body.
// At 1/60 s per frame, frame counts convert directly to tween time.
struct DelegateFixture : ::testing::Test {
    Engine::HeadlessRunner runner{1.0 / 60.0, Engine::ApplicationOptions{""}};
    Menu* menu = nullptr;
    void SetUp() override { menu = Engine::SceneObject::Create("Menu")->AddComponent<Menu>(); }
};

TEST_F(DelegateFixture, ResolutionThroughTheRegistryWithTheLoggedTexts) {
    Engine::Log::Capture log;
    EventDelegate missing(menu, "Nope");
    EXPECT_FALSE(missing.Execute());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not find method 'Nope' on DelegateTest.Menu"));
    // Score exists but returns int. It must fail with a text of its own, distinct from that of a
    // missing method.
    EventDelegate nonVoid(menu, "Score");
    EXPECT_FALSE(nonVoid.Execute());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "DelegateTest.Menu.Score must have a 'void' return type."));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_FALSE(missing.Execute());  // resolved once: no second log
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);

    EventDelegate onBase(menu, "Hello");
    EXPECT_TRUE(onBase.isValid());
    EXPECT_TRUE(onBase.Execute());
    EXPECT_EQ(menu->hellos, 1);
    EXPECT_EQ(onBase.ToString(), "Menu/Hello");
    // The delegate still resolves; isEnabled follows the enabled state of its target.
    menu->SetEnabled(false);
    EXPECT_FALSE(onBase.isEnabled());
}

TEST_F(DelegateFixture, ParametersFromAFieldAPropertyAndTheObject) {
    EventDelegate field(menu, "Take");
    // Calling parameters() resolves the method and provides one slot per argument. The cases below
    // call it just for that effect, before they write to slot 0.
    ASSERT_EQ(field.parameters().size(), 1u);
    EXPECT_EQ(field.parameters()[0].expectedType, std::type_index(typeid(int)));
    field.mParameters[0] = EventDelegate::Parameter(menu, "score");
    EXPECT_TRUE(field.Execute());
    EXPECT_EQ(menu->taken, 7);

    EventDelegate prop(menu, "TakeName");
    prop.parameters();
    // A string argument read through a property getter instead of a field.
    prop.mParameters[0] = EventDelegate::Parameter(menu, "Label");
    prop.Execute();
    EXPECT_EQ(menu->takenName, "menu");

    EventDelegate obj(menu, "TakeObject");
    obj.parameters();
    obj.mParameters[0] = EventDelegate::Parameter(&menu->sceneObject(), "");
    obj.Execute();
    EXPECT_EQ(menu->takenObject.Get(), &menu->sceneObject());

    Engine::Log::Capture log;
    EventDelegate wrong(menu, "Take");
    wrong.parameters();
    // Label yields a string where Take wants an int, so the call can't go through.
    wrong.mParameters[0] = EventDelegate::Parameter(menu, "Label");
    EXPECT_TRUE(wrong.Execute());  // an argument mismatch is logged and counts as done
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string text = log.Entries()[0].text;
    // rfind with position 0 tests for a prefix. The next check looks for the block with the
    // expected and received types, leaving the text between the two free to vary.
    EXPECT_EQ(text.rfind("Error calling DelegateTest.Menu.Take: ", 0), 0u) << text;
    EXPECT_NE(text.find("\n  Expected: int value\n  Received: DelegateTest.Menu\n"),
              std::string::npos)
        << text;
}

TEST_F(DelegateFixture, ListExecuteWhileCallbacksChangeTheList) {
    EventDelegate::List list;
    std::vector<std::string> ran;
    // Kept in a variable because callbacks compare by identity: a second lambda with the same body
    // would not match it in Remove or Add.
    EventDelegate::Callback second([&] { ran.push_back("second"); });
    // Runs while the list is being executed: it removes the entry due next and appends a new one.
    // The entry after the removed one must not be skipped, and the new one must still run in the
    // same pass.
    EventDelegate::Add(&list, EventDelegate::Callback([&] {
        ran.push_back("first");
        EventDelegate::Remove(&list, second);
        EventDelegate::Add(&list, EventDelegate::Callback([&] { ran.push_back("added"); }));
    }));
    EventDelegate::Add(&list, second);
    // The final true makes this entry one-shot, so it leaves the list after running.
    EventDelegate::Add(&list, EventDelegate::Callback([&] { ran.push_back("once"); }), true);
    EventDelegate::Execute(&list);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "once", "added"}));
    EXPECT_EQ(list.size(), 2u);  // first and added; once is gone

    // Add skips what is there already, by callback identity or target and method.
    EventDelegate::Add(&list, second);
    EventDelegate::Add(&list, second);
    EventDelegate::Add(&list, EventDelegate(menu, "Close"));
    EventDelegate::Add(&list, EventDelegate(menu, "Close"));
    EventDelegate::Add(&list, EventDelegate::Callback::Method(*menu, "Close"));
    // Two entries were left, then second and Close were added once each. The three repeats change
    // nothing, including the one that names Close through a callback.
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(EventDelegate::Remove(&list, EventDelegate(menu, "Close")));
    // The previous call took out the single matching entry, so nothing is left to remove.
    EXPECT_FALSE(EventDelegate::Remove(&list, EventDelegate(menu, "Close")));

    Engine::Log::Capture log;
    EXPECT_EQ(EventDelegate::Add(nullptr, second), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Attempting to add a callback to a list that's null"));
}

TEST_F(DelegateFixture, TextForms) {
    EXPECT_EQ(EventDelegate(menu, "Close").ToString(), "Menu/Close");
    EXPECT_EQ(EventDelegate(menu, "").ToString(), "Menu/[delegate]");
    EXPECT_EQ(EventDelegate(EventDelegate::Callback([] {})).ToString(), "[delegate]");
    EXPECT_EQ(EventDelegate().ToString(), "");
    // A component's method given as a callback becomes target and name.
    EventDelegate fromMethod(EventDelegate::Callback::Method(*menu, "Close"));
    EXPECT_EQ(fromMethod.mTarget.Get(), menu);
    EXPECT_EQ(fromMethod.mMethodName, "Close");
    EXPECT_TRUE(fromMethod.Execute());
    EXPECT_EQ(menu->closes, 1);
}

TEST_F(DelegateFixture, LoadedFromSceneDataAndRunByAFinishedTween) {
    // The tween refers to the menu by its id 1. The first callback passes the menu's score to
    // Take; the second leaves out both the parameters and the oneShot key.
    const char* text = R"({"schema": 1, "root": {"name": "Box", "components": [
        {"id": 1, "type": "DelegateTest.Menu"},
        {"type": "TweenScale", "fields": {"duration": 0.5, "onFinished": [
            {"mTarget": {"ref": 1}, "mMethodName": "Take",
             "mParameters": [{"obj": {"ref": 1}, "field": "score"}], "oneShot": false},
            {"mTarget": {"ref": 1}, "mMethodName": "Close"}]}}]}})";
    auto tpl = Engine::SceneTemplate::FromText(text, "Box");
    Engine::SceneObject* box = Engine::Instantiate(*tpl);
    Menu* m = box->GetComponent<Menu>();
    auto* tween = box->GetComponent<TweenScale>();
    ASSERT_EQ(tween->onFinished.size(), 2u);
    EXPECT_EQ(tween->onFinished[0].mTarget.Get(), m);  // moved into the copy
    // 40 frames are about 0.67 s, past the 0.5 s duration, so the tween has finished and must have
    // fired each callback once.
    runner.StepFrames(40);
    EXPECT_EQ(m->taken, 7);
    EXPECT_EQ(m->closes, 1);
    // Neither entry is one-shot, so running them leaves the list whole.
    EXPECT_EQ(tween->onFinished.size(), 2u);
}

}  // namespace
}  // namespace DelegateTest
