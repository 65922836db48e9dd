/*
 * Checks object pooling and the scene singleton. A pool makes copies of a dormant template, keeps
 * handed-out and parked copies in two lists per template, and reuses a parked copy before making a
 * new one. The tests follow copies through spawn, despawn and cleaning, including those destroyed
 * behind the pool's back. Ref tells whether an object is still alive, so a raw pointer to a
 * destroyed one is compared or passed on but not read.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/pool/pool.h"
#include "framework/pool/singleton.h"

using namespace BraeUtility;
using Engine::LogLevel;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector3;

namespace {

// Records the pool's messages. activeWhenDespawned starts as true, so a false value proves that
// the callback ran and found the object inactive.
class Counter : public Engine::Behaviour, public IPoolObject {
public:
    void OnPoolSpawn() override { ++spawns; }
    void OnPoolDespawn() override {
        ++despawns;
        activeWhenDespawned = sceneObject().activeSelf();
    }
    int spawns = 0, despawns = 0;
    bool activeWhenDespawned = true;
};

// A pool on its own object and one dormant template.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = SceneObject::Create("pool")->AddComponent<Pool>();
        prefab = SceneObject::CreateDormant("Boom");
    }
    // Runs before the fixture's members are destroyed, so the runner still exists when the
    // template goes.
    void TearDown() override { Engine::DestroyImmediate(prefab); }

    Engine::HeadlessRunner runner;
    Pool* pool = nullptr;
    SceneObject* prefab = nullptr;
};

}  // namespace

TEST_F(PoolTest, SpawnDespawnAndReuse) {
    SceneObject* a = pool->Spawn(*prefab, Vector3(1, 2, 3));
    EXPECT_EQ(a->name(), "Boom");
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().parent(), &pool->transform());
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
    SceneObject* b = pool->Spawn(*prefab);
    // Nothing is parked at this point, so the second spawn has to make another copy.
    EXPECT_NE(a, b);

    pool->Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->ListOf(*prefab)->Despawned.size(), 1u);
    SceneObject* again = pool->Spawn(*prefab, Vector3(5, 0, 0));
    EXPECT_EQ(again, a);  // the parked copy, moved and active again
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().position(), Vector3(5, 0, 0));
    // The two are b and the reused copy: going through the parked list moves an entry and does not
    // add a second one.
    EXPECT_EQ(pool->ListOf(*prefab)->Spawned.size(), 2u);
}

TEST_F(PoolTest, ParkedCopiesDestroyedElsewhereAreSkipped) {
    SceneObject* copies[3];
    for (auto*& c : copies)
        c = pool->Spawn(*prefab);
    for (auto* c : copies)
        pool->Despawn(c);
    // The first copy parked would be the next one out. Spawn must pass over it, report one error
    // and return the second.
    Engine::Destroy(copies[0]);
    Engine::Log::Capture log;
    EXPECT_EQ(pool->Spawn(*prefab), copies[1]);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "生成物体:Boom时出错"));
}

TEST_F(PoolTest, ForeignAndDoubleDespawnsDestroyTheObject) {
    SceneObject* foreign = SceneObject::Create("stranger");
    Engine::Log::Capture log;
    // The pool has no list for an object it did not create, so it logs an error and destroys the
    // object instead of parking it.
    pool->Despawn(foreign);
    EXPECT_FALSE(Ref<SceneObject>(foreign));
    EXPECT_TRUE(log.Contains(LogLevel::Error, " 没有找到回收实例对应的列表,将会直接销毁该物体"));

    SceneObject* copy = pool->Spawn(*prefab);
    pool->Despawn(copy);
    pool->Despawn(copy);  // the second return finds no entry: destroyed
    EXPECT_FALSE(Ref<SceneObject>(copy));
    EXPECT_NE(pool->Spawn(*prefab), copy);  // the dead parked copy is skipped
    EXPECT_THROW(pool->Despawn(nullptr), std::invalid_argument);
    // A destroyed object is refused just like a null pointer, with an exception instead of a log
    // entry.
    EXPECT_THROW(pool->Despawn(copy), std::invalid_argument);
}

TEST_F(PoolTest, DespawnAllAndClean) {
    // No copy was spawned yet, so there is no list for this template, and that counts as a wrong
    // argument.
    EXPECT_THROW(pool->DespawnAll(*prefab), std::invalid_argument);
    SceneObject* a = pool->Spawn(*prefab);
    SceneObject* b = pool->Spawn(*prefab);
    SceneObject* c = pool->Spawn(*prefab);
    Engine::Destroy(b);  // destroyed while handed out: dropped, the rest still parked
    pool->DespawnAll(*prefab);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(pool->ListOf(*prefab)->Spawned.empty());
    EXPECT_EQ(pool->ListOf(*prefab)->Despawned.size(), 2u);

    SceneObject* d = pool->Spawn(*prefab);
    pool->Clean(false);  // forgotten, still in the scene
    EXPECT_TRUE(Ref<SceneObject>(d));
    EXPECT_EQ(pool->ListOf(*prefab), nullptr);
    Engine::Log::Capture log;
    // After Clean(false) the pool no longer knows d, so it is treated like a foreign object: one
    // error, then destroyed.
    pool->Despawn(d);
    EXPECT_FALSE(Ref<SceneObject>(d));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    SceneObject* e = pool->Spawn(*prefab);
    pool->Clean(true);
    EXPECT_FALSE(Ref<SceneObject>(e));
    EXPECT_FALSE(Ref<SceneObject>(a));
}

TEST_F(PoolTest, MessagesAndParentingOptions) {
    pool->_sendPoolMsg = true;
    // With this off, a parked copy stays under the parent it had; the next spawn still moves it
    // below the pool.
    pool->_asParentAfterDespawn = false;
    SceneObject* copy = pool->Spawn(*prefab);
    // Added after the first spawn, so only the reuse further down is counted and spawns ends at 1.
    Counter* counter = copy->AddComponent<Counter>();
    SceneObject* elsewhere = SceneObject::Create("elsewhere");
    copy->transform().SetParent(&elsewhere->transform());
    pool->Despawn(copy);
    EXPECT_EQ(counter->despawns, 1);
    EXPECT_FALSE(counter->activeWhenDespawned);  // told after it went inactive
    EXPECT_EQ(copy->transform().parent(), &elsewhere->transform());
    pool->Spawn(*prefab);
    EXPECT_EQ(counter->spawns, 1);
    EXPECT_EQ(copy->transform().parent(), &pool->transform());
}

namespace {

class Manager : public Singleton<Manager> {};

}  // namespace

TEST(Singleton, InsFollowsCreationAndDestruction) {
    Engine::HeadlessRunner runner;
    EXPECT_EQ(Manager::Ins(), nullptr);
    SceneObject* first = SceneObject::Create("first");
    first->SetActive(false);
    Manager* m1 = first->AddComponent<Manager>();
    EXPECT_EQ(Manager::Ins(), nullptr);  // no creation step while inactive
    first->SetActive(true);
    EXPECT_EQ(Manager::Ins(), m1);
    Manager* m2 = SceneObject::Create("second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Ins(), m2);
    Engine::Destroy(first);
    // The step lets the destruction finish before Ins() is read.
    runner.Step();
    EXPECT_EQ(Manager::Ins(), m2);  // a stale instance leaves the newer one
    Engine::Destroy(&m2->sceneObject());
    runner.Step();
    EXPECT_EQ(Manager::Ins(), nullptr);
}
