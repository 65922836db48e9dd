// Calls bound in data reach registered methods only, with arguments read from members by name or
// taken from the event.
#include "engine/scene/method_binding.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_types.h"

namespace BindingTest {

// Writes each call into calls as text with its arguments, so one vector shows which bindings
// fired, in what order and with which values.
class Menu : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Close() { calls.push_back("Close"); }
    void SetScore(int s) { calls.push_back("SetScore " + std::to_string(s)); }
    // Reads the label through the reference, so "Pick P" in the record proves that the parameter
    // arrived as the probe itself and not as one of its members.
    void Pick(Engine::Ref<SceneTest::Probe> p) { calls.push_back("Pick " + p->label); }
    void OnTab(bool active, std::string arg) {
        calls.push_back(std::string("OnTab ") + (active ? "on " : "off ") + arg);
    }
    // Returns a value, and is registered for that reason: it is the case that must come back as
    // NotVoid.
    int Count() const { return static_cast<int>(calls.size()); }
    void Hidden() { calls.push_back("Hidden"); }  // never registered
};

// Its bindings are an ordinary reflected field, so the loader fills them from scene data like any
// other list.
class Button : public Engine::Behaviour {
public:
    std::vector<Engine::MethodBinding> onClick;
};

// Hidden is left out on purpose. A binding that names it must fail with NoMethod although the C++
// method exists.
ENGINE_REFLECT(BindingTestTypes) {
    Engine::Class<Menu, Engine::Behaviour>("BindingTest.Menu")
        .Method("Close", &Menu::Close)
        .Method("SetScore", &Menu::SetScore)
        .Method("Pick", &Menu::Pick)
        .Method("OnTab", &Menu::OnTab)
        .Method("Count", &Menu::Count);
    Engine::Class<Button, Engine::Behaviour>("BindingTest.Button")
        .Field("onClick", &Button::onClick);
}

}  // namespace BindingTest

namespace {

using namespace Engine;
using BindingTest::Menu;
using Status = MethodBinding::Status;

TEST(MethodBinding, DataBoundCallsReachRegisteredMethodsWithMemberArguments) {
    SceneTest::SceneFixture fixture;
    // Id 1 is the menu component and id 3 the probe. A parameter with a "field" passes that
    // member, so "count" gives 42; one without passes the referenced component. The data is loaded
    // as patched because shipped data with these problems would throw and leave nothing to invoke.
    BuiltTrees built = SceneLoader::BuildText(R"({"schema": 1, "objects": [
        {"name": "Menu", "components": [{"id": 1, "type": "BindingTest.Menu"}]},
        {"id": 2, "name": "Data", "components": [
            {"id": 3, "type": "SceneTest.Probe", "fields": {"label": "P", "count": 42}}]},
        {"name": "Button", "components": [{"type": "BindingTest.Button", "fields": {"onClick": [
            {"target": {"ref": 1}, "type": "BindingTest.Menu", "method": "Close"},
            {"target": {"ref": 1}, "method": "SetScore", "parameters": [{"obj": {"ref": 3}, "field": "count"}]},
            {"target": {"ref": 1}, "method": "Pick", "parameters": [{"obj": {"ref": 3}}]},
            {"target": {"ref": 1}, "method": "Hidden"},
            {"target": {"ref": 1}, "method": "Count"},
            {"target": {"ref": 1}, "type": "SceneTest.Probe", "method": "Close"},
            {"target": null, "method": "Close"},
            {"target": {"ref": 1}, "method": "SetScore", "parameters": [{"obj": {"ref": 3}, "field": "label"}]}
        ]}}]}]})",
                                              DataSource::Patched, "bindings");
    // The four that cannot resolve are problems of the field (a shipped file would not load).
    ASSERT_EQ(built.problems.size(), 4u);
    // The problem text names the object, the component type, the field and the element, counted
    // from zero: "Hidden" is the fourth binding, so onClick[3].
    EXPECT_EQ(
        built.problems[0],
        "Button BindingTest.Button.onClick[3]: cannot call \"Hidden\": no such registered method");
    Menu* menu = built.roots[0]->GetComponent<Menu>();
    auto& onClick = built.roots[2]->GetComponent<BindingTest::Button>()->onClick;
    ASSERT_EQ(onClick.size(), 8u);

    // Expected results for bindings 0 to 6, in file order. Binding 7 is left out because it throws
    // instead of returning a status.
    const Status expected[] = {Status::Ok,       Status::Ok,      Status::Ok,
                               Status::NoMethod, Status::NotVoid, Status::WrongType,
                               Status::NoTarget};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // Invoked without event arguments, so the parameters come from the binding's own list.
        const Status status = onClick[i].Invoke();
        EXPECT_EQ(status, expected[i]) << MethodBindingStatusText(status);
    }
    // Seven bindings ran but three calls are recorded: the ones that returned another status than
    // Ok never reached the menu.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Close", "SetScore 42", "Pick P"}));
    // A member whose value does not fit the parameter: an argument error, nothing called.
    EXPECT_THROW(onClick[7].Invoke(), ArgumentError);
    EXPECT_EQ(menu->calls.size(), 3u);

    // A binding without parameters passes the event's own arguments (a tab's two-argument event).
    MethodBinding tab{Ref<Component>(menu), "", "OnTab", {}};
    // The two packed values land in OnTab's two parameters in order: true becomes "on" and "shop"
    // is appended.
    EXPECT_EQ(tab.Invoke(PackArgs(true, "shop")), Status::Ok);
    EXPECT_EQ(menu->calls.back(), "OnTab on shop");
    // These trees were never added to a scene, so the test destroys them itself.
    for (SceneObject* r : built.roots)
        DestroyImmediate(r);
}

}  // namespace
