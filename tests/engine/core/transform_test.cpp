/*
 * Runs scene objects headless and compares placement, hierarchy, rect layout, component queries,
 * scenes, tags and layers with numbers worked out by hand. A test first builds a Headless, then
 * makes objects through SceneObject::Create and keeps raw pointers to them. A root object joins
 * the scene that is active at that moment, so the order of creating, reparenting and switching
 * scenes decides the expected results. The small types between the tests are there to be attached
 * and found, or to count a callback.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

// Allows 1e-4 on each axis, since turned and scaled coordinates pick up float rounding.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A parent turned 90 degrees about Y and scaled by 2, and a child not yet parented to it. The
// member initialisers create both objects before the constructor body places them, so the tests
// declare a Headless first. There is no destructor, so a second TwoLevels adds a new pair rather
// than replacing the first.
struct TwoLevels {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    TwoLevels() {
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        child->transform().SetPosition({0, 1, 0});
    }
};

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    Headless h;
    {
        TwoLevels t;
        // True keeps the world placement, so the local values are solved from the parent's: the
        // scale becomes 1 / 2 and the yaw 0 - 90, which reads back as 270.
        t.child->transform().SetParent(&t.parent->transform(), true);
        Transform& c = t.child->transform();
        ExpectNear(c.position(), {0, 1, 0});
        ExpectNear(c.localPosition(), {0, 0.5f, -5});  // (-10, 1, 0) turned back and halved
        ExpectNear(c.lossyScale(), {1, 1, 1});
        ExpectNear(c.eulerAngles(), {0, 0, 0});
        ExpectNear(c.localEulerAngles(), {0, 270, 0});
    }
    {
        TwoLevels t;
        // False keeps the local numbers and lets the world placement change: (0, 1, 0) doubles to
        // (0, 2, 0), the turn about Y leaves it as it is, and the parent's position makes it (10,
        // 2, 0).
        t.child->transform().SetParent(&t.parent->transform(), false);
        Transform& c = t.child->transform();
        ExpectNear(c.localPosition(), {0, 1, 0});
        ExpectNear(c.position(), {10, 2, 0});
        ExpectNear(c.lossyScale(), {2, 2, 2});
        ExpectNear(c.eulerAngles(), {0, 90, 0});
    }
}

TEST(Transform, ConversionsAndSelfSpaceMoves) {
    Headless h;
    TwoLevels t;
    Transform& p = t.parent->transform();
    // A point takes scale, rotation and position: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0,
    // 0) and moves to (12, 0, 0). In the checks below a direction takes the rotation alone, a
    // vector rotation and scale, hence the lengths 1 and 2.
    ExpectNear(p.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(p.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(p.TransformDirection(Vector3::Forward()), Vector3::Right());
    ExpectNear(p.TransformVector(Vector3::Forward()), {2, 0, 0});
    ExpectNear(p.InverseTransformDirection(Vector3::Right()), Vector3::Forward());
    ExpectNear(p.forward(), Vector3::Right());
    // The object's own scale of 2 doesn't stretch the step: x goes from 10 to 11, not to 12.
    p.Translate({0, 0, 1});  // self space: along its forward, +X
    ExpectNear(p.position(), {11, 0, 0});
    p.Translate({0, 0, 1}, Space::World);
    ExpectNear(p.position(), {11, 0, 1});
    p.Rotate({0, 90, 0});
    ExpectNear(p.forward(), Vector3::Back());
    // The target minus the position (11, 0, 1) is (0, 0, 4), so forward becomes +Z whatever the
    // yaw was before.
    p.LookAt({11, 0, 5});
    ExpectNear(p.forward(), Vector3::Forward());
    ExpectNear(p.worldToLocalMatrix().MultiplyPoint3x4(p.position()), Vector3::Zero());
}

TEST(Transform, ChangedFlagReachesDescendants) {
    Headless h;
    TwoLevels t;
    t.child->transform().SetParent(&t.parent->transform());
    // Parenting and placing may have set the flags already, so both are cleared to make sure the
    // child's comes from the parent's move.
    t.parent->transform().hasChanged = false;
    t.child->transform().hasChanged = false;
    t.parent->transform().SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(t.child->transform().hasChanged);
}

TEST(Transform, ParentingErrorsAndRefusals) {
    Headless h;
    Log::Capture log;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", a->transform());
    EXPECT_THROW(a->transform().SetParent(&b->transform()), std::invalid_argument);
    EXPECT_THROW(a->transform().SetParent(&a->transform()), std::invalid_argument);
    EXPECT_THROW(a->transform().GetChild(1), std::out_of_range);
    SceneObject* dead = SceneObject::Create("dead");
    Destroy(dead);
    // A destroyed object is refused as a parent even before the next frame step, with one warning
    // instead of an exception, and b stays under a.
    b->transform().SetParent(&dead->transform());
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(Transform, ChildrenOrderFindAndSiblings) {
    Headless h;
    SceneObject* root = SceneObject::Create("root");
    auto add = [](SceneObject* p, const char* n) { return SceneObject::Create(n, p->transform()); };
    SceneObject* panel = add(root, "Panel");
    SceneObject* hidden = add(root, "Hidden");
    SceneObject* button = add(panel, "OkButton");
    SceneObject* deep = add(hidden, "OkButton");
    SceneObject* label = add(root, "Label");
    hidden->SetActive(false);

    Transform& r = root->transform();
    EXPECT_EQ(&r.GetChild(0), &panel->transform());
    EXPECT_EQ(r.Find("Panel/OkButton"), &button->transform());
    EXPECT_EQ(r.Find("Hidden/OkButton"), &deep->transform());  // inactive ones included
    EXPECT_EQ(r.Find("Panel/Nope"), nullptr);
    // Without the second argument the whole name must match; with true, a part such as "Button" in
    // "OkButton" is enough.
    EXPECT_EQ(r.FindInChildren("OkButton"), &button->transform());
    EXPECT_EQ(r.FindInChildren("Button", true), &button->transform());
    EXPECT_EQ(r.FindInChildren("Button"), nullptr);
    button->SetActive(false);
    EXPECT_EQ(r.FindInChildren("OkButton"), nullptr);  // inactive subtrees are skipped

    label->transform().SetAsFirstSibling();
    EXPECT_EQ(label->transform().GetSiblingIndex(), 0);
    label->transform().SetAsLastSibling();
    EXPECT_EQ(label->transform().GetSiblingIndex(), 2);
    // The order before this is Panel, Hidden, Label; Panel taken out and put back at index 1 lands
    // behind Hidden.
    panel->transform().SetSiblingIndex(1);
    std::vector<std::string> names;
    for (Transform* c : r.Children())
        names.push_back(c->sceneObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Hidden", "Panel", "Label"}));
    EXPECT_TRUE(button->transform().IsChildOf(r));
    EXPECT_EQ(&button->transform().root(), &r);
}

TEST(Transform, RectTransformDefaultsAndOffsets) {
    Headless h;
    SceneObject* canvas = SceneObject::Create("canvas", true);
    RectTransform* c = canvas->rectTransform();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->anchorMin, Vector2(0, 0));
    EXPECT_EQ(c->anchorMax, Vector2(1, 1));
    EXPECT_EQ(c->pivot, Vector2(0.5f, 0.5f));
    // Anchors that meet in one point add no stretch, so sizeDelta alone gives the size of 1080 by
    // 1920.
    c->anchorMax = {0, 0};
    c->sizeDelta = {1080, 1920};
    SceneObject* panel = SceneObject::Create("panel", canvas->transform(), true);
    RectTransform* p = panel->rectTransform();
    EXPECT_EQ(p->rect(), Rect(-540, -960, 1080, 1920));  // stretched over the parent
    // The offsets inset the panel from its parent's corners: the width is 1080 - 10 - 30 = 1040,
    // the height 1920 - 20 - 40 = 1860.
    p->SetOffsetMin({10, 20});
    p->SetOffsetMax({-30, -40});
    EXPECT_EQ(p->rect().size(), Vector2(1040, 1860));
    EXPECT_EQ(p->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(p->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(SceneObject::Create("plain")->rectTransform(), nullptr);
}

class Wheel : public Behaviour {};
// Not a Component itself, so a query for it has to find a component that also implements it, here
// Button.
struct IClickable {
    virtual ~IClickable() = default;
};
class Button : public Behaviour, public IClickable {};

TEST(Components, QueriesInOrderAndAcrossTheHierarchy) {
    Headless h;
    SceneObject* car = SceneObject::Create("car");
    SceneObject* axle = SceneObject::Create("axle", car->transform());
    SceneObject* off = SceneObject::Create("off", car->transform());
    auto* w1 = axle->AddComponent<Wheel>();
    auto* w2 = axle->AddComponent<Wheel>();
    auto* hiddenWheel = off->AddComponent<Wheel>();
    off->SetActive(false);
    auto* b = car->AddComponent<Button>();

    EXPECT_EQ(axle->GetComponents<Wheel>(), (std::vector<Wheel*>{w1, w2}));
    EXPECT_EQ(car->GetComponent<IClickable>(), static_cast<IClickable*>(b));
    EXPECT_EQ(car->GetComponentInChildren<Wheel>(), w1);
    EXPECT_EQ(car->GetComponentsInChildren<Wheel>().size(), 2u);
    EXPECT_EQ(car->GetComponentsInChildren<Wheel>(true).back(), hiddenWheel);
    EXPECT_EQ(w1->GetComponentInParent<Button>(), b);
    EXPECT_EQ(w1->GetComponentInParent<Wheel>(), w1);  // self first
    EXPECT_EQ(axle->GetOrAddComponent<Wheel>(), w1);
    // The car has no Wheel of its own, so this adds one; placed before the counts above, it would
    // raise them.
    EXPECT_NE(car->GetOrAddComponent<Wheel>(), nullptr);
    EXPECT_EQ(car->GetAllComponents().front(), &car->transform());
    EXPECT_THROW(car->AddComponent("Game.Nope"), std::invalid_argument);
}

TEST(Components, ByRegisteredNameThroughTheInstalledFactory) {
    Headless h;
    SceneObject::SetComponentFactory([](std::string_view name) -> std::unique_ptr<Component> {
        if (name == "Test.Wheel") return std::make_unique<Wheel>();
        return nullptr;
    });
    SceneObject* o = SceneObject::Create("o");
    EXPECT_NE(dynamic_cast<Wheel*>(o->AddComponent("Test.Wheel")), nullptr);
    EXPECT_THROW(o->AddComponent("Test.Tyre"), std::invalid_argument);
    // The factory is set for the class, not for one object, so it is taken out again before other
    // tests run.
    SceneObject::SetComponentFactory(nullptr);
}

TEST(Scenes, QueriesFollowLoadOrderAndSkipInactiveObjects) {
    Headless h;
    Scene& menu = Scene::Active();
    SceneObject* keeper = SceneObject::Create("keeper");
    keeper->SetTag("Player");
    Scene& level = Scene::Create("Level_1");
    Scene::SetActive(level);
    SceneObject* a = SceneObject::Create("a");
    a->SetTag("Finish");
    SceneObject* b = SceneObject::Create("b", a->transform());
    b->SetTag("Finish");
    SceneObject* sleeping = SceneObject::Create("sleeping");
    sleeping->SetTag("Respawn");
    sleeping->SetActive(false);
    SceneObject* early = SceneObject::Create("early");
    early->SetTag("Finish");
    // It is a root already, so this must not change its place behind a and b in the tag search.
    early->transform().SetParent(nullptr);
    Scene& persistentHome = Scene::Persistent();
    SceneObject* carried = SceneObject::Create("carried");
    carried->SetTag("Finish");
    DontDestroyOnLoad(*carried);

    EXPECT_EQ(a->scene(), &level);
    EXPECT_EQ(b->scene(), &level);
    EXPECT_EQ(keeper->scene(), &menu);
    EXPECT_EQ(carried->scene(), &persistentHome);
    EXPECT_EQ(SceneObject::FindWithTag("Finish"), carried);  // the persistent set comes first
    EXPECT_EQ(SceneObject::FindObjectsWithTag("Finish"),
              (std::vector<SceneObject*>{carried, a, b, early}));
    EXPECT_EQ(SceneObject::FindWithTag("Respawn"), nullptr);
    EXPECT_EQ(SceneObject::Find("keeper"), keeper);
    EXPECT_EQ(Scene::Find("Level_1"), &level);
    EXPECT_EQ(Scene::Loaded(), (std::vector<Scene*>{&menu, &level}));

    // The unload shows at once: keeper can't be found even before the next Step.
    Scene::Unload(menu);
    EXPECT_EQ(SceneObject::Find("keeper"), nullptr);
    EXPECT_EQ(Scene::Loaded(), (std::vector<Scene*>{&level}));
    h.runner.Step();
    EXPECT_EQ(SceneObject::Find("carried"), carried);
}

TEST(Objects, TagsAndLayersAreChecked) {
    Headless h;
    SceneObject* o = SceneObject::Create("o");
    SceneObject* c = SceneObject::Create("c", o->transform());
    EXPECT_THROW(o->SetTag("NoSuchTag"), std::invalid_argument);
    EXPECT_EQ(o->tag(), "Untagged");
    o->SetTag("VariableCar");  // from assets/ProjectSettings.json
    EXPECT_TRUE(o->CompareTag("VariableCar"));
    EXPECT_THROW(o->SetLayer(32), std::out_of_range);
    EXPECT_THROW(o->SetLayer(-1), std::out_of_range);
    // The child c was never given a layer itself; it gets 9 through its parent.
    o->SetLayerRecursively(LayerMask::NameToLayer("Car"));
    EXPECT_EQ(c->layer(), 9);
}

class ParentWatcher : public Behaviour {
public:
    int changes = 0;

protected:
    void OnTransformParentChanged() override { ++changes; }
};

TEST(Components, ReparentingNotifiesTheWholeSubtree) {
    Headless h;
    SceneObject* body = SceneObject::Create("body");
    SceneObject* part = SceneObject::Create("part");
    SceneObject* sub = SceneObject::Create("sub", part->transform());
    auto* a = part->AddComponent<ParentWatcher>();
    // The direct parent of sub never changes, yet its watcher is called because an ancestor moved.
    auto* b = sub->AddComponent<ParentWatcher>();
    part->transform().SetParent(&body->transform());
    part->transform().SetParent(&body->transform());  // no move, no call
    EXPECT_EQ(a->changes, 1);
    EXPECT_EQ(b->changes, 1);
}

}  // namespace
}  // namespace Engine::Testing
