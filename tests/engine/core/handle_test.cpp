/*
 * Checks that a Ref turns null the moment its target is destroyed, before any frame has run, and
 * that it never matches a later object placed in the same slot. The guard tests then show what
 * happens when a behaviour uses such a dead handle or throws for another reason: the exception is
 * logged with its object's name and the rest of the frame goes on. Objects live in the world that
 * each test's Headless sets up.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

class Car : public Behaviour {
public:
    int speed = 5;
};
// Gives the down-cast test a type that is a Car and something more, so a cast can both succeed and
// fail.
class Forklift : public Car {};

TEST(Ref, DestroyedHandleIsNullAtOnceForObjectAndComponents) {
    Headless h;
    SceneObject* o = SceneObject::Create("car");
    Ref<SceneObject> obj(o);
    Ref<Car> car(o->AddComponent<Car>());
    Ref<Transform> t(&o->transform());
    ASSERT_TRUE(obj && car && t);
    // One call ends the object, its component and its transform together; no frame is stepped
    // before the checks.
    Destroy(o);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(car, nullptr);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(obj.Get(), nullptr);
    EXPECT_EQ(obj.ToString(), "null");
    // Going through a dead or empty handle throws instead of reading the old memory.
    EXPECT_THROW((void)car->speed, MissingReference);
    EXPECT_THROW(Ref<SceneObject>()->name(), MissingReference);
}

TEST(Ref, SlotReuseNeverRevivesAnOldHandle) {
    Headless h;
    SceneObject* first = SceneObject::Create("first");
    Ref<SceneObject> old(first);
    // Index and id are read while the object still lives, to be compared after its slot has been
    // reused.
    const auto oldSlot = old.SlotIndex();
    const auto oldId = old.id();
    // Frees the slot now; Destroy would keep it until the end of a frame.
    DestroyImmediate(first);
    // Make objects until one lands in the freed slot.
    SceneObject* reused = nullptr;
    // The search is bounded at eight objects, and the assertion below fails the test if none of
    // them lands in the slot.
    for (int i = 0; i < 8 && reused == nullptr; ++i) {
        SceneObject* n = SceneObject::Create("n");
        if (n->SlotIndex() == oldSlot) reused = n;
    }
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(old.alive());
    // Same slot but another id, which is how an old handle tells that its target is gone.
    EXPECT_NE(Ref<SceneObject>(reused).id(), oldId);
    EXPECT_NE(old, Ref<SceneObject>(reused));
}

TEST(Ref, EqualityHashingAndCheckedDownCast) {
    Headless h;
    SceneObject* o = SceneObject::Create("o");
    Forklift* f = o->AddComponent<Forklift>();
    Ref<Car> asCar(f);
    Ref<Behaviour> asBehaviour(asCar);
    EXPECT_EQ(asCar, asBehaviour);
    EXPECT_TRUE(asBehaviour.As<Forklift>());
    EXPECT_FALSE(Ref<Behaviour>(SceneObject::Create("x")->AddComponent<Car>()).As<Forklift>());
    EXPECT_EQ(asCar.id(), f->GetInstanceID());
    // Two handles made separately for one object must hash and compare alike, so the set keeps
    // one.
    std::unordered_set<Ref<Car>> set{asCar, Ref<Car>(f)};
    EXPECT_EQ(set.size(), 1u);
    // The text names the object's real type, Forklift, although the handle is a Ref<Car>.
    EXPECT_EQ(asCar.ToString(), "o (Forklift)");
    Ref<Car> other(SceneObject::Create("y")->AddComponent<Car>());
    EXPECT_NE(asCar, other);
    Destroy(o);
    // The pair was unequal a moment ago, so the result of comparing two handles can change when
    // their targets die.
    Destroy(&other->sceneObject());
    // Two dead handles both equal null, and so each other.
    EXPECT_EQ(asCar, other);
}

class Thrower : public Behaviour {
public:
    Ref<SceneObject> target;
    int updates = 0;

protected:
    void Update() override {
        // Counted before the line that throws, so the number shows that Update was entered again
        // after the first exception.
        ++updates;
        target->SetName("never");  // a dead handle: MissingReference
    }
};

TEST(Guard, DeadHandleInACallbackIsLoggedAndTheFrameGoesOn) {
    Headless h;
    Log::Capture log;
    SceneObject* gone = SceneObject::Create("gone");
    SceneObject* o = SceneObject::Create("thrower");
    auto* t = o->AddComponent<Thrower>();
    t->target = gone;
    auto* after = o->AddComponent<Recorder>("after");
    (void)after;
    // Destroyed after being assigned and before the first frame, so both updates meet a dead
    // handle: two frames, two logged exceptions.
    Destroy(gone);
    h.runner.StepFrames(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "destroyed"));
    EXPECT_EQ(log.Entries()[0].context, "thrower");
    // This recorder sits behind the throwing component on the same object and still gets both
    // updates.
    EXPECT_EQ(JournalOf("after:Update").size(), 2u);
}

TEST(Guard, ThrowingLifecycleStepsAreIsolated) {
    Headless h;
    Log::Capture log;
    SceneObject* o = SceneObject::Create("o");
    // Kept inactive while the hooks are set; on an active object Awake would run inside
    // AddComponent, before onAwake exists.
    o->SetActive(false);
    auto* a = o->AddComponent<Recorder>("a");
    a->onAwake = [](Recorder&) { throw std::runtime_error("awake failed"); };
    a->onStart = [](Recorder&) { throw std::logic_error("start failed"); };
    o->SetActive(true);
    h.runner.Step();
    // The throwing steps still count as done: enable followed, updates run.
    EXPECT_EQ(JournalOf("a:"),
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate",
                                        "a:Update", "a:LateUpdate", "a:OnGUI"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "awake failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "start failed"));
}

}  // namespace
}  // namespace Engine::Testing
