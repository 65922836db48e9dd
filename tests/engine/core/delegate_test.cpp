/*
 * Drives Delegate through adding, removing and invoking listeners, and reads the outcome from what
 * the listeners recorded. Targets are scene components, a plain struct and lambdas, removed by
 * token or by target and method. The later tests change the list during an Invoke, destroy a
 * target before one, and let a listener throw.
 */
#include "engine/core/delegate.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

class Listener : public Behaviour {
public:
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    // Stores the negated value, so one vector shows which method ran and in what order.
    void OnOther(int v) { got.push_back(-v); }
};

struct Plain {
    int sum = 0;
    void Add(int v) { sum += v; }
};

TEST(Delegate, RemovalByTokenAndByTargetAndMethod) {
    Headless h;
    auto* l = SceneObject::Create("l")->AddComponent<Listener>();
    Plain plain;
    Delegate<int> d;
    std::vector<int> lambda;
    auto token = d.Add([&](int v) { lambda.push_back(v); });
    d.Add(l, &Listener::OnValue);
    d.Add(l, &Listener::OnOther);
    d.Add(&plain, &Plain::Add);
    d.Invoke(1);
    EXPECT_TRUE(d.Remove(l, &Listener::OnValue));
    EXPECT_FALSE(d.Remove(l, &Listener::OnValue));
    EXPECT_TRUE(d.Remove(token));
    EXPECT_FALSE(d.Remove(token));
    d.Invoke(2);
    EXPECT_EQ(lambda, std::vector<int>{1});
    // Invoke(1) reaches both methods and gives 1, -1; after OnValue is removed, Invoke(2) adds
    // only -2.
    EXPECT_EQ(l->got, (std::vector<int>{1, -1, -2}));
    EXPECT_EQ(plain.sum, 3);
    EXPECT_EQ(d.Count(), 2u);
}

TEST(Delegate, ListenersMayChangeTheListWhileItRuns) {
    Delegate<> d;
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference; the real token is
    // assigned further down, before Invoke runs.
    Delegate<>::Token second = 0;
    d.Add([&] {
        calls.push_back("first");
        d.Remove(second);  // removed during the invoke: not called after its removal
        d.Add([&] { calls.push_back("added"); });  // first called by the next invoke
    });
    second = d.Add([&] { calls.push_back("second"); });
    d.Add([&] { calls.push_back("third"); });
    d.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    d.Invoke();
    // The "added" here comes from the first Invoke; the one added during this round waits for the
    // next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(Delegate, DestroyedTargetsAreSkippedAndThrowingListenersIsolated) {
    Headless h;
    Log::Capture log;
    auto* gone = SceneObject::Create("gone")->AddComponent<Listener>();
    auto* kept = SceneObject::Create("kept")->AddComponent<Listener>();
    Delegate<int> d;
    d.Add(gone, &Listener::OnValue);
    // Sits between the two targets, so kept receives 7 only if Invoke catches the exception and
    // carries on.
    d.Add([](int) { throw std::runtime_error("listener failed"); });
    d.Add(kept, &Listener::OnValue);
    Destroy(&gone->sceneObject());
    d.Invoke(7);
    EXPECT_TRUE(gone->got.empty());  // memory still valid this frame, but never called
    EXPECT_EQ(kept->got, std::vector<int>{7});
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener failed"));
    d.Clear();
    EXPECT_TRUE(d.empty());
    d.Invoke(8);
}

}  // namespace
}  // namespace Engine::Testing
