// Calls that data names: typed opening handlers and delayed calls of registered methods.
#include "engine/reflect/call_by_name.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"

namespace CallTest {

// The handler stores its arguments and sets a flag, so a test can tell both what arrived and
// whether the handler ran at all.
class Dialog : public Engine::Behaviour {
public:
    int score = 0;
    std::string player;
    bool called = false;
    int pings = 0;
    std::function<void(bool)> done;
    Engine::Ref<Engine::SceneObject> go;

    void OnUIShowArgs(int s, std::string p, std::function<void(bool)> d,
                      Engine::Ref<Engine::SceneObject> g) {
        called = true;
        score = s;
        player = std::move(p);
        done = std::move(d);
        go = g;
    }
    void Ping() { ++pings; }
    void Add(int n) { pings += n; }
};

class Plain : public Engine::Behaviour {};

// The ShowArgs names follow the handler's parameter order, not the member names: "playerName"
// stands for p, which ends up in player.
ENGINE_REFLECT(CallTestTypes) {
    Engine::Class<Dialog, Engine::Behaviour>("CallTest.Dialog")
        .ShowArgs(&Dialog::OnUIShowArgs, {"score", "playerName", "done", "go"})
        .Method("Ping", &Dialog::Ping)
        .Method("Add", &Dialog::Add);
    Engine::Class<Plain, Engine::Behaviour>("CallTest.Plain");
}

}  // namespace CallTest

namespace {

using namespace Engine;
using CallTest::Dialog;

TEST(CallByName, ShowArgsSpreadTypedArgumentsOrRefuseThem) {
    HeadlessRunner runner(1.0 / 60.0, ApplicationOptions{""});
    SceneObject* o = SceneObject::Create("Dialog");
    Dialog* d = o->AddComponent<Dialog>();
    bool result = false;
    // The lambda is wrapped in std::function because std::any keeps the exact type; a bare lambda
    // would be stored as its own closure type.
    EXPECT_TRUE(
        CallShowArgs(*d, PackArgs(5, "Ann", std::function<void(bool)>([&](bool b) { result = b; }),
                                  Ref<SceneObject>(o))));
    EXPECT_EQ(d->score, 5);
    EXPECT_EQ(d->player, "Ann");
    EXPECT_EQ(d->go.Get(), o);
    d->done(true);
    EXPECT_TRUE(result);

    // A null callback and a null handle may come as empty values.
    EXPECT_TRUE(
        CallShowArgs(*d, {std::any(7), std::any(std::string("B")), std::any(), std::any()}));
    EXPECT_EQ(d->score, 7);
    EXPECT_FALSE(d->done);

    // Earlier calls left the flag set. Clearing it lets the check below show that neither refused
    // call entered the handler.
    d->called = false;
    EXPECT_THROW(CallShowArgs(*d, PackArgs(5, "Ann")), ArgumentError);
    // Four arguments is the right count, so the type alone causes this refusal: the text "5" is
    // not parsed into an int.
    EXPECT_THROW(CallShowArgs(*d, PackArgs("5", "Ann", std::any(), std::any())), ArgumentError);
    EXPECT_FALSE(d->called);

    // A class without a handler: nothing to call.
    EXPECT_FALSE(CallShowArgs(*o->AddComponent<CallTest::Plain>(), PackArgs(1)));
}

TEST(CallByName, DelayedCallsReachOnlyRegisteredMethodsAndStopWithTheObject) {
    HeadlessRunner runner(0.1, ApplicationOptions{""});
    Dialog* a = SceneObject::Create("A")->AddComponent<Dialog>();
    Dialog* b = SceneObject::Create("B")->AddComponent<Dialog>();
    EXPECT_NE(InvokeByName(*a, "Ping", 0.25f), 0u);
    EXPECT_NE(InvokeByName(*b, "Ping", 0.25f), 0u);
    {
        Log::Capture log;
        // An id of 0 means nothing was scheduled.
        EXPECT_EQ(InvokeByName(*a, "Pong", 0.0f), 0u);
        EXPECT_EQ(InvokeByName(*a, "Add", 0.0f), 0u);  // takes a parameter
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    }
    // Two steps of 0.1 s reach 0.2 s, short of the 0.25 s delay. The third, at 0.3 s, is the first
    // that can fire the call.
    runner.Step();
    runner.Step();
    EXPECT_EQ(a->pings, 0);
    // b is destroyed while its call still waits, so b must not be read after the next steps.
    Destroy(&b->sceneObject());
    runner.StepFrames(3);
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(World::Get().pendingDestroyCount(), 0u);
}

}  // namespace
