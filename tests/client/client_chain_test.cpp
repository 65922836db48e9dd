/*
 * Drives the client's start-up chain, teardown and restart from outside, with fakes in six module
 * slots that write each call they receive into one shared journal. Client::Create makes the
 * client, Init walks the modules one continuation at a time, and Ready follows once the last Init
 * has answered. The tests compare the journal with an expected order, so they fail on a missing,
 * doubled or misplaced call. Destruction is deferred: most teardown checks run only after a Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/event_module.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "client/word_filter_module.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/pool/pool.h"
#include "tests/client/support/client_fixture.h"

using GameClient::Action;
using GameClient::BaseModule;
using GameClient::Client;

namespace {

// A module that writes what happens to it into a shared journal.
class RecordingModule : public BaseModule {
public:
    // The journal is kept by reference and the module writes to it even from Destroy, so the
    // vector must outlive the module.
    RecordingModule(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void Init(Action cb) override {
        journal_.push_back(name_ + ".Init");
        // Calling cb at once lets the chain move on inside this Init; storing it leaves the chain
        // waiting until a test calls held.
        if (hold)
            held = std::move(cb);
        else
            cb();
    }
    void Ready() override { journal_.push_back(name_ + ".Ready"); }
    void Destroy() override {
        journal_.push_back(name_ + ".Destroy");
        // The journal entry is written before the throw, so a failing module still shows up in the
        // expected list.
        if (throwOnDestroy) throw std::runtime_error(name_ + " failed to let go");
    }

    bool hold = false;
    bool throwOnDestroy = false;
    // Filled only when hold was set before Init ran; otherwise it stays an empty function and must
    // not be called.
    Action held;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class ClientChainTest : public ClientTest::ClientFixture {
protected:
    // Recording modules in the six slots that other subsystems fill.
    void InstallFakes() {
        const std::pair<Slot, const char*> slots[] = {
            {Slot::Native, "Native"}, {Slot::Ads, "Ads"}, {Slot::Analytcs, "Analytcs"},
            {Slot::Login, "Login"},   {Slot::IAP, "IAP"}, {Slot::Notification, "Notification"}};
        for (const auto& [slot, name] : slots) {
            // The factory copies the name but reads holdName_ and throwName_ through this when it
            // runs, so a test sets them before the client makes its modules.
            Client::SetModuleFactory(slot, [this, name = std::string(name)](Client&) {
                auto m = std::make_unique<RecordingModule>(name, journal_);
                m->hold = name == holdName_;
                m->throwOnDestroy = name == throwName_;
                // A borrowed pointer: ownership leaves with the returned unique_ptr. The entry is
                // valid only while that client's module lives, and the next client's fake of the
                // same name overwrites it.
                fakes_[name] = m.get();
                return m;
            });
        }
    }

    std::vector<std::string> journal_;
    std::map<std::string, RecordingModule*> fakes_;
    // Names of the one fake that keeps its continuation and the one that throws from Destroy; left
    // unset, they match no fake.
    std::string holdName_, throwName_;
};

}  // namespace

TEST_F(ClientChainTest, ModulesInitOneAfterAnotherThenReadyInTheSameOrder) {
    InstallFakes();
    Engine::Log::Capture log;
    Client* client = Client::Create();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(Client::Ins(), client);
    EXPECT_EQ(client->sceneObject().name(), "Client");
    EXPECT_TRUE(client->sceneObject().scene()->isPersistent());

    // Starts as true so that the false expected below can only come from the callback having run
    // and read the flag.
    bool insideInited = true;
    int calls = 0;
    // The finishing callback runs as the last link of the chain, while IsInited still answers
    // false; the flag is up by the time Init returns.
    client->Init([&] {
        ++calls;
        insideInited = Client::IsInited();
        journal_.push_back("cb");
    });

    // No module gets Ready before every module has finished Init, so a Ready may rely on the other
    // modules being initialised.
    const std::vector<std::string> expected = {"Native.Init",
                                               "Ads.Init",
                                               "Analytcs.Init",
                                               "Login.Init",
                                               "IAP.Init",
                                               "Notification.Init",
                                               "Native.Ready",
                                               "Ads.Ready",
                                               "Analytcs.Ready",
                                               "Login.Ready",
                                               "IAP.Ready",
                                               "Notification.Ready",
                                               "cb"};
    EXPECT_EQ(journal_, expected);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(insideInited);
    EXPECT_TRUE(Client::IsInited());

    // The modules of this subsystem sit between the fakes in the fixed order.
    ASSERT_EQ(client->modList.size(), 10u);
    // Ten entries are the six fakes plus Event, WordFilter, Game and Rewards. With those four at
    // 1, 7, 8 and 9, the fakes take 0 and 2 to 6.
    EXPECT_EQ(client->modList[1], client->Event);
    EXPECT_EQ(client->modList[7], client->WordFilter);
    EXPECT_EQ(client->modList[8], static_cast<BaseModule*>(client->Game));
    EXPECT_EQ(client->modList[9], client->Rewards);
    EXPECT_EQ(client->Game, client->sceneObject().GetComponent<GameClient::GameModule>());
    EXPECT_EQ(client->Native, nullptr);  // the fakes fill no field
    ASSERT_TRUE(client->Game->carPool);
    EXPECT_EQ(client->Game->carPool->sceneObject().name(), "CarPool");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "客户端开始初始化"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "客户端初始化结束"));
}

TEST_F(ClientChainTest, WithoutPlatformModulesTheChainRunsWithTheOnesThatExist) {
    Client* client = StartClient();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(Client::IsInited());
    // Only Event, WordFilter, Game and Rewards remain; a slot without a factory adds no entry, not
    // even a null one.
    ASSERT_EQ(client->modList.size(), 4u);
    EXPECT_EQ(client->Native, nullptr);
    EXPECT_EQ(client->Ads, nullptr);
    EXPECT_EQ(client->Notification, nullptr);
    EXPECT_EQ(client->Rewards->nowRewardsList.size(), 26u);
    // There is no assertion to read here: the step passes if pausing and resuming get by with
    // Notification being null.
    runner_->app().SetPaused(true);  // nothing to schedule without a notification module
    runner_->app().SetPaused(false);
}

TEST_F(ClientChainTest, AHeldContinuationStopsTheChainUntilItIsCalled) {
    holdName_ = "Login";
    InstallFakes();
    Client* client = Client::Create();
    bool done = false;
    client->Init([&] { done = true; });
    EXPECT_EQ(journal_.back(), "Login.Init");
    EXPECT_FALSE(done);
    Step(3);  // no time-out: it waits for as long as the answer takes
    EXPECT_EQ(journal_.back(), "Login.Init");
    EXPECT_FALSE(Client::IsInited());

    // Everything left runs inside this call: Init of IAP and Notification, six Readys, then the
    // callback. No Step is needed before the checks.
    fakes_["Login"]->held();
    EXPECT_TRUE(done);
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(journal_.back(), "Notification.Ready");
}

TEST_F(ClientChainTest, StrayContinuationsAreLoggedAndIgnored) {
    struct Case {
        const char* name;
        bool destroyFirst;
    };
    for (const Case& c : {Case{"called twice", false}, Case{"called after destruction", true}}) {
        SCOPED_TRACE(c.name);
        journal_.clear();
        holdName_ = "Ads";
        InstallFakes();
        Client* client = Client::Create();
        int done = 0;
        client->Init([&] { ++done; });
        // A copy, because in the second case the module that owns the original is destroyed before
        // the continuation is called.
        Action held = fakes_["Ads"]->held;
        if (c.destroyFirst) {
            client->Destroy();
            Step();
        } else {
            // The legitimate first call, which completes the chain and raises done to 1; the call
            // under the log capture is then the stray one.
            held();
        }
        // Taken after the legitimate call or the teardown, so any later difference is the stray
        // call's doing.
        const std::vector<std::string> before = journal_;
        Engine::Log::Capture log;
        held();
        EXPECT_EQ(journal_, before);  // no module started twice, no chain stepped again
        EXPECT_EQ(done, c.destroyFirst ? 0 : 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
        // The error carries the module's type name, which tells a maintainer whose continuation
        // was called out of turn.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RecordingModule"));
        // In the first case the client is still alive and has to go before the next round creates
        // its own.
        if (Client::Ins()) {
            Client::Ins()->Destroy();
            Step();
        }
    }
}

TEST_F(ClientChainTest, DestroyReachesEveryModuleWhenOneThrows) {
    throwName_ = "Analytcs";
    InstallFakes();
    Client* client = StartClient();
    journal_.clear();
    Engine::Log::Capture log;
    client->Destroy();
    // Checked before Step: the client stops being reachable as soon as Destroy returns, although
    // the modules are only checked after the deferred work has run.
    EXPECT_EQ(Client::Ins(), nullptr);
    Step();
    const std::vector<std::string> expected = {"Native.Destroy",   "Ads.Destroy",
                                               "Analytcs.Destroy", "Login.Destroy",
                                               "IAP.Destroy",      "Notification.Destroy"};
    EXPECT_EQ(journal_, expected);
    // The exception is logged instead of passed on, which is why Login, IAP and Notification,
    // which come after the throwing module, still get their Destroy.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "Analytcs failed to let go"));
    EXPECT_EQ(GameClient::Seams::ServerConfigInited.Count(), 0u);  // the configuration let go
}

namespace {

// Records when its object's destroy step runs.
class DestroyProbe : public Engine::Behaviour {
public:
    explicit DestroyProbe(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void OnDestroy() override {
        Behaviour::OnDestroy();
        journal_.push_back(sceneObject().name() + " destroyed");
    }

private:
    std::vector<std::string>& journal_;
};

}  // namespace

TEST_F(ClientChainTest, RestartTearsDownOneStartOfTheGameAndLoadsTheStartScene) {
    InstallFakes();
    // What one start of the game leaves: a level, the start scene's UI root with a
    // manager under it, and objects of the framework and the analytics client.
    Engine::SceneManager::Get().LoadScene("Level_2");
    Step();
    auto* uiRoot = Engine::SceneObject::Create("UIRoot");
    Engine::DontDestroyOnLoad(*uiRoot);
    auto* manager = Engine::SceneObject::Create("EffectManager", uiRoot->transform());
    manager->AddComponent<DestroyProbe>(journal_);
    // Marks the UI root for removal on restart. OrbitCenter also persists across scene loads but
    // is not marked, and that difference decides which of the two survives.
    Client::DestroyOnRestart(*uiRoot);
    auto* orbit = Engine::SceneObject::Create("OrbitCenter");
    Engine::DontDestroyOnLoad(*orbit);
    Client* old = StartClient();
    // The id is copied now because the old client object is gone after the restart and its pointer
    // can no longer be asked.
    const Engine::InstanceId oldId = old->GetInstanceID();
    // Refs turn false once their object is destroyed, so they can be tested after the restart
    // where a raw pointer could not.
    Engine::Ref<Engine::SceneObject> oldPool(&old->Game->carPool->sceneObject());
    Engine::Ref<Engine::SceneObject> floor(Engine::SceneObject::Find("Floor"));
    ASSERT_TRUE(floor);
    journal_.clear();
    // Puts scene loads into the same journal as the destroy steps, which makes their relative
    // order visible.
    const auto loadedToken = Engine::SceneManager::Get().sceneLoaded.Add(
        [this](Engine::Scene& s) { journal_.push_back("loaded " + s.name()); });

    Client::RestartGame();
    Step();
    Engine::SceneManager::Get().sceneLoaded.Remove(loadedToken);

    EXPECT_FALSE(floor);
    EXPECT_FALSE(oldPool);
    EXPECT_EQ(Engine::SceneObject::Find("UIRoot"), nullptr);
    EXPECT_NE(Engine::SceneObject::Find("OrbitCenter"), nullptr);
    EXPECT_EQ(Client::Ins(), nullptr);
    // Everything torn down had its destroy step before the start scene was made.
    ASSERT_FALSE(journal_.empty());
    // The load is the last entry and the searches below find both destroy entries, so those must
    // have come before it.
    EXPECT_EQ(journal_.back(), "loaded Menu");
    EXPECT_NE(std::find(journal_.begin(), journal_.end(), "EffectManager destroyed"),
              journal_.end());
    EXPECT_NE(std::find(journal_.begin(), journal_.end(), "Native.Destroy"), journal_.end());
    EXPECT_NE(Engine::SceneObject::Find("Boot"), nullptr);

    // The start scene makes the next client; exactly one car pool and one client exist.
    Client* fresh = StartClient();
    EXPECT_EQ(Client::Ins(), fresh);
    EXPECT_NE(fresh->GetInstanceID(), oldId);
    Step();
    int pools = 0, clients = 0;
    Engine::SceneObject::VisitLoaded([&](const Engine::SceneObject& o) {
        pools += o.name() == "CarPool";
        clients += o.name() == "Client";
        // Returning true keeps the visit going, so the counts cover all loaded objects rather than
        // stopping at the first match.
        return true;
    });
    EXPECT_EQ(pools, 1);
    EXPECT_EQ(clients, 1);
}
