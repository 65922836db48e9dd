/*
 * Tests event delivery at two levels: EventModule used directly as a bus, and ClientEvent handles
 * that forward to the bus of the living client. Listeners are registered as plain functions,
 * removed by token, or under a key made from an object and its method. Most checks read a journal
 * of listener names or call counters after a Trigger, and the handle tests add what happens before
 * a client exists and after it is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/client_event.h"
#include "client/event_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "tests/client/support/client_fixture.h"

using GameClient::ClientEvent;
using GameClient::EventArgs;
using GameClient::EventModule;

namespace {

class EventBusTest : public ::testing::Test {
public:  // the case table's steps reach in
    // A listener that writes its name into the journal.
    GameClient::EventListener Say(std::string name) {
        // The listener holds a pointer to the fixture and its own copy of the name, so temporaries
        // can be passed in.
        return [this, name](const ClientEvent&, const EventArgs&) { journal.push_back(name); };
    }

    EventModule bus;
    // Declaration order matters: members are constructed in this order, so other gets the number
    // after evt.
    ClientEvent evt, other;
    std::vector<std::string> journal;
};

// A listener object registered by its method.
class Listener : public Engine::Behaviour {
public:
    void OnEvent(const ClientEvent&, const EventArgs& args) {
        ++calls;
        // Args without an entry leave last untouched. A first entry that is not an int makes
        // any_cast throw.
        if (!args.empty()) last = std::any_cast<int>(args[0]);
    }
    int calls = 0;
    int last = 0;
};

}  // namespace

TEST_F(EventBusTest, HandlesAreNumberedInCreationOrder) {
    EXPECT_EQ(other.ID, evt.ID + 1);
    EXPECT_GT(evt.ID, 0);
}

TEST_F(EventBusTest, RegistrationRemovalAndTriggerTable) {
    struct Case {
        const char* name;
        std::function<void(EventBusTest&)> act;
        std::vector<std::string> expected;
    };
    // The loop triggers evt once after act, so a case only sets up listeners; a Trigger inside act
    // adds its own entries before that one.
    const std::vector<Case> cases = {
        {"no listeners", [](EventBusTest&) {}, {}},
        {"registration order, twice means twice",
         [](EventBusTest& t) {
             t.bus.Register(t.evt, t.Say("a"));
             t.bus.Register(t.evt, t.Say("b"));
             t.bus.Register(t.evt, t.Say("a"));
         },
         {"a", "b", "a"}},
        {"removal by token takes that registration only",
         [](EventBusTest& t) {
             t.bus.Register(t.evt, t.Say("a"));
             const auto token = t.bus.Register(t.evt, t.Say("b"));
             t.bus.Register(t.evt, t.Say("c"));
             t.bus.Remove(t.evt, token);
             t.bus.Remove(t.evt, 12345);  // never registered: the others stay
         },
         {"a", "c"}},
        {"RemoveAll of one event leaves the others",
         [](EventBusTest& t) {
             t.bus.Register(t.evt, t.Say("a"));
             t.bus.Register(t.other, t.Say("other"));
             // Only the listener of other is left, so the loop's own trigger of evt adds nothing
             // and "other" comes from the trigger on the next line.
             t.bus.RemoveAll(t.evt);
             t.bus.Trigger(t.other, {});
         },
         {"other"}},
        {"a trigger calls the listeners registered when it began",
         [](EventBusTest& t) {
             std::uint64_t second = 0;
             t.bus.Register(t.evt, [&t, &second](const ClientEvent&, const EventArgs&) {
                 t.journal.push_back("remover");
                 t.bus.Remove(t.evt, second);
                 t.bus.Register(t.evt, t.Say("late"));
             });
             second = t.bus.Register(t.evt, t.Say("removed"));
             t.bus.Trigger(t.evt, {});  // "removed" still runs here, "late" does not
         },
         {"remover", "removed", "remover", "late"}},
        {"a throwing listener ends the trigger",
         [](EventBusTest& t) {
             t.bus.Register(t.evt, t.Say("before"));
             t.bus.Register(t.evt, [](const ClientEvent&, const EventArgs&) {
                 throw std::runtime_error("listener broke");
             });
             t.bus.Register(t.evt, t.Say("after"));
         },
         {"before"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventBusTest& t = *this;
        // The bus and the journal belong to the fixture and are shared by all cases, so both are
        // emptied before each one.
        t.bus.RemoveAll();
        t.journal.clear();
        Engine::Log::Capture log;
        c.act(t);
        t.bus.Trigger(t.evt, {});
        EXPECT_EQ(t.journal, c.expected);
        // Must hold for the throwing case and for no other. Trigger logs the exception itself,
        // since nothing here catches it, and "after" is never reached.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Exception, "listener broke"),
                  std::string(c.name) == "a throwing listener ends the trigger");
    }
}

TEST_F(EventBusTest, MethodRegistrationsRemoveTheLastOneAndSkipDestroyedObjects) {
    // Scene objects and their deferred destruction need a running world, which this fixture does
    // not provide by itself.
    Engine::HeadlessRunner runner;
    auto* a = Engine::SceneObject::Create("A")->AddComponent<Listener>();
    auto* b = Engine::SceneObject::Create("B")->AddComponent<Listener>();
    // The key is built from the object and the method, so calling this again for the same listener
    // gives a key that finds the earlier registration.
    auto keyOf = [](Listener* l) { return ClientEvent::MakeKey(l, &Listener::OnEvent); };
    auto callOf = [](Listener* l) {
        return [l](const ClientEvent& e, const EventArgs& args) { l->OnEvent(e, args); };
    };
    bus.Register(evt, keyOf(a), callOf(a));
    bus.Register(evt, keyOf(a), callOf(a));
    bus.Register(evt, keyOf(b), callOf(b));
    // One removal takes one of a's two registrations, so the trigger below reaches a once, not
    // twice and not zero times.
    bus.Remove(evt, keyOf(a));
    bus.Trigger(evt, EventArgs{7});
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(b->last, 7);

    Engine::Destroy(&b->sceneObject());
    runner.Step();  // b's memory is gone now; the bus must not reach it
    bus.Trigger(evt, {});
    // One call from the first trigger and one from this one. The registration of b was never
    // removed; the bus skips it because its object is gone.
    EXPECT_EQ(a->calls, 2);
}

class ClientEventTest : public ClientTest::ClientFixture {};

TEST_F(ClientEventTest, HandlesForwardToTheClientsBusAndDoNothingWithoutOne) {
    ClientEvent evt;
    int calls = 0;
    // A token of 0 means that nothing was registered; the listener is not kept for a client that
    // starts later.
    EXPECT_EQ(evt.Register([&](const ClientEvent&, const EventArgs&) { ++calls; }), 0u);
    evt.Trigger();  // no client: lost, as are events raised now
    EXPECT_EQ(calls, 0);

    GameClient::Client* client = StartClient();
    auto* listener = Engine::SceneObject::Create("L")->AddComponent<Listener>();
    const auto token = evt.Register([&](const ClientEvent& e, const EventArgs&) {
        EXPECT_EQ(e.ID, evt.ID);
        ++calls;
    });
    evt.Register(listener, &Listener::OnEvent);
    evt.Trigger(EventArgs{3});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listener->last, 3);
    evt.Remove(token);
    // Object and method are enough to undo the registration; no token has to be stored for it.
    evt.Remove(listener, &Listener::OnEvent);
    evt.Trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listener->calls, 1);
    // Counts on the bus itself, so it also catches a registration that stayed behind without being
    // called.
    EXPECT_EQ(client->Event->Count(evt), 0u);

    // No Step follows: the handle finds no client as soon as Destroy returns.
    client->Destroy();
    evt.Trigger();  // after the client: nobody
    EXPECT_EQ(calls, 1);
}
