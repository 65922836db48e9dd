/*
 * Checks the pool's contract: which instance a spawn returns, where a despawned one is parked, and
 * what happens to foreign, dead or forgotten objects. The fixture builds two templates, each
 * carrying a Probe that records what the pool looks like from inside its callbacks. Probe reaches
 * the pool and template A through statics, which SetUp fills and TearDown clears, so the fixture
 * must be in place before anything is spawned.
 */
#include "ui/stack/ui_pool.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "ui/stack/ui_behaviour.h"

namespace UIPoolTestNs {
namespace {

using Engine::LogLevel;
using Engine::SceneObject;

ZUI::UIPool* gPool = nullptr;

// Notes what the pool callbacks see.
class Probe : public Engine::Behaviour, public ZUI::IUIPoolBehaviour {
public:
    int spawned = 0, despawned = 0;
    // Both flags start at the value that fails the test, so a callback that never ran cannot pass.
    bool activeAtSpawn = false, heldAtDespawn = true;
    void OnUISpawned() override {
        ++spawned;
        activeAtSpawn = sceneObject().activeSelf();
    }
    // Looks for the instance in both places the pool keeps it: the lookup by object and the
    // spawned list of the template. Only template A's list is searched, so the result is complete
    // for instances of A alone.
    void OnUIDespawn() override {
        ++despawned;
        heldAtDespawn = gPool->IsSpawned(sceneObject());
        if (ZUI::UIPoolObjList* list = gPool->ListOf(gTemplate)) {
            for (const auto& r : list->_spawned)
                if (r.id() == GetInstanceID()) heldAtDespawn = true;
        }
    }
    static inline ZUI::UITemplate gTemplate;
};

ENGINE_REFLECT(PoolProbe) {
    Engine::Class<Probe, Engine::Behaviour>("UIPoolTest.Probe");
}

struct PoolFixture : ::testing::Test {
    Engine::HeadlessRunner runner;
    ZUI::UIPool* pool = nullptr;
    ZUI::UITemplate a, b;

    void SetUp() override {
        pool = SceneObject::Create("Pool")->AddComponent<ZUI::UIPool>();
        // Away from the origin, so that local and world positions under the pool differ.
        pool->transform().SetPosition(Engine::Vector3(100, 0, 0));
        gPool = pool;
        a = Make("A");
        b = Make("B");
        Probe::gTemplate = a;
    }
    void TearDown() override {
        gPool = nullptr;
        Probe::gTemplate.reset();
    }
    static ZUI::UITemplate Make(const std::string& name) {
        SceneObject* root = SceneObject::CreateDormant(name);
        root->transform().SetLocalPosition(Engine::Vector3(1, 2, 3));
        root->AddComponent<Probe>();
        return Engine::SceneTemplate::Adopt(*root);
    }
};

// Parked instances come back in the order they were given back: a1 went first and is reused first.
TEST_F(PoolFixture, ReusesFirstParkedFirstAndKeepsTemplatesApart) {
    SceneObject* a1 = pool->Spawn(a);
    SceneObject* a2 = pool->Spawn(a);
    SceneObject* b1 = pool->Spawn(b);
    EXPECT_EQ(a1->transform().parent(), &pool->transform());
    EXPECT_EQ(a1->transform().localPosition(),
              Engine::Vector3(1, 2, 3));  // template's local values
    EXPECT_TRUE(a1->GetComponent<Probe>()->activeAtSpawn);
    pool->Despawn(a1, false);
    pool->Despawn(a2, false);
    pool->Despawn(b1, false);
    EXPECT_FALSE(a1->activeSelf());
    EXPECT_EQ(pool->Spawn(a), a1);
    EXPECT_EQ(pool->Spawn(a), a2);
    EXPECT_NE(pool->Spawn(a), b1);  // b's parked instance is b's alone
    EXPECT_EQ(pool->Spawn(b), b1);
    EXPECT_EQ(a1->GetComponent<Probe>()->spawned, 2);
    EXPECT_TRUE(a1->activeSelf());
}

TEST_F(PoolFixture, DespawnSeesTheInstanceOutOfBothMapsAndParksAtItsWorldPosition) {
    SceneObject* other = SceneObject::Create("Elsewhere");
    other->transform().SetPosition(Engine::Vector3(0, 50, 0));
    SceneObject* ins = pool->Spawn(a);
    // Keeps the local position (1, 2, 3), so the world position becomes (1, 52, 3). Parked under
    // the pool at (100, 0, 0), the instance must still be there, with local position (-99, 52, 3).
    ins->transform().SetParent(&other->transform(), false);
    const Engine::Vector3 world = ins->transform().position();
    pool->Despawn(ins, false);
    Probe* probe = ins->GetComponent<Probe>();
    EXPECT_EQ(probe->despawned, 1);
    EXPECT_FALSE(probe->heldAtDespawn);
    EXPECT_EQ(ins->transform().parent(), &pool->transform());
    EXPECT_EQ(ins->transform().position(), world);
}

TEST_F(PoolFixture, GivingBackWhatIsNotOutDoesNothingSilently) {
    Engine::Log::Capture log;
    SceneObject* ins = pool->Spawn(a);
    pool->Despawn(ins, false);
    pool->Despawn(ins, false);  // twice
    SceneObject* foreign = SceneObject::Create("Foreign");
    pool->Despawn(foreign, false);
    EXPECT_TRUE(foreign->activeSelf());
    SceneObject* dead = pool->Spawn(b);
    Engine::Destroy(dead);
    pool->Despawn(dead, true);
    pool->Despawn(nullptr, true);
    SceneObject* kept = pool->Spawn(b);
    // Clean(false) forgets the instance without destroying it, so the later Despawn no longer
    // knows it and leaves it active.
    pool->Clean(false);
    pool->Despawn(kept, false);  // forgotten by Clean
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_TRUE(kept->alive());
    // One callback in all: the second Despawn of the same instance did not reach the probe.
    EXPECT_EQ(ins->GetComponent<Probe>()->despawned, 1);
    EXPECT_EQ(log.Entries().size(), 0u) << log.Text();
}

TEST_F(PoolFixture, DestroyNeverParksAndADestroyedParkedInstanceIsDroppedWithAnError) {
    SceneObject* first = pool->Spawn(a);
    pool->Despawn(first, true);
    EXPECT_FALSE(Engine::Ref<SceneObject>(first).alive());
    SceneObject* second = pool->Spawn(a);
    EXPECT_NE(second, first);

    pool->Despawn(second, false);
    Engine::Destroy(second);
    // Capturing starts after the parked instance is destroyed, so the single error belongs to the
    // spawn that finds it dead, drops it and makes a new one.
    Engine::Log::Capture log;
    SceneObject* third = pool->Spawn(a);
    EXPECT_NE(third, second);
    EXPECT_TRUE(third->alive());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "生成物体:A时出错"));
}

TEST_F(PoolFixture, SpawnWithoutATemplateLogsAndChangesNothing) {
    Engine::Log::Capture log;
    EXPECT_EQ(pool->Spawn(nullptr), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The failed spawn created no list, and A has none before its first spawn.
    EXPECT_EQ(pool->ListOf(a), nullptr);
}

}  // namespace
}  // namespace UIPoolTestNs
