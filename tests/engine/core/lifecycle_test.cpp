/*
 * Pins down when behaviours are created, enabled, started, updated, disabled and destroyed, by
 * comparing the journal their recorders write with an expected list. A table covers the basic
 * orders, and separate tests cover dormant trees, scene unloading, objects that destroy or rescue
 * each other during teardown, and the application's run loop. The main rule behind them is that
 * Destroy kills handles and stops frame callbacks at once, while the disable and destroy steps and
 * the freeing of memory wait for the end of the frame. Raw pointers are therefore used only until
 * that frame ends, and a Ref is used to ask about an object afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

// Each case builds a small scene, runs a few frames and compares the journal.
struct LifecycleCase {
    const char* name;
    // Steps its own frames, and may clear the journal to drop set-up lines or note "--" to split
    // it into phases.
    std::function<void(HeadlessRunner&)> run;
    // The journal as it stands when run returns, without OnGUI lines.
    Lines expected;
};

// Runs one case in a world of its own. The journal is read while h is still alive, because tearing
// the world down would add OnDisable and OnDestroy lines.
void RunCase(const LifecycleCase& c) {
    SCOPED_TRACE(c.name);
    Headless h;
    c.run(h.runner);
    // Only callbacks, not the per-frame noise of OnGUI.
    Lines got;
    for (const auto& e : Journal()) {
        if (e.find(":OnGUI") == std::string::npos) got.push_back(e);
    }
    EXPECT_EQ(got, c.expected);
}

TEST(Lifecycle, OrderTable) {
    const LifecycleCase cases[] = {
        {"added to an active object: create and enable at once, start before the first update",
         [](HeadlessRunner& r) {
             SceneObject::Create("o")->AddComponent<Recorder>("a");
             // Separates what AddComponent did by itself from what the frame did.
             Note("--");
             r.Step();
         },
         {"a:Awake", "a:OnEnable", "--", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},

        {"inactive object: create waits for the first activation",
         [](HeadlessRunner& r) {
             SceneObject* o = SceneObject::Create("o");
             // Switched off before the component is added, so the first frame leaves nothing in
             // front of the mark.
             o->SetActive(false);
             o->AddComponent<Recorder>("a");
             r.Step();
             Note("--");
             o->SetActive(true);
             r.Step();
         },
         {"--", "a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},

        {"deactivating an ancestor disables the child; no updates while inactive",
         [](HeadlessRunner& r) {
             SceneObject* parent = SceneObject::Create("p");
             SceneObject* child = SceneObject::Create("c", parent->transform());
             child->AddComponent<Recorder>("c");
             r.Step();
             Journal().clear();
             parent->SetActive(false);
             r.Step();
             Note("--");
             // The child is enabled again but not started again: Start belongs to a component's
             // first run only.
             parent->SetActive(true);
             r.Step();
         },
         {"c:OnDisable", "--", "c:OnEnable", "c:FixedUpdate", "c:Update", "c:LateUpdate"}},

        {"component added during update starts next frame",
         [](HeadlessRunner& r) {
             SceneObject* o = SceneObject::Create("o");
             auto* a = o->AddComponent<Recorder>("a");
             r.Step();
             Journal().clear();
             a->onUpdate = [](Recorder& self) {
                 // Clears the hook so the second frame does not add another b.
                 self.onUpdate = nullptr;
                 // b is created and enabled within this call but sits out the rest of the frame,
                 // LateUpdate included. Its Start opens the next frame, ahead of that frame's
                 // FixedUpdate.
                 self.sceneObject().AddComponent<Recorder>("b");
             };
             r.Step();
             Note("--");
             r.Step();
         },
         {"a:FixedUpdate", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate", "--", "b:Start",
          "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
          "b:LateUpdate"}},

        {"object made in a physics-time callback starts before this frame's update",
         [](HeadlessRunner& r) {
             // The slot step holds a reference to this local, so no frame may be stepped after
             // this lambda has returned.
             bool made = false;
             r.app().AddToSlot(FrameSlot::Physics, "spawn", [&made] {
                 if (made) return;
                 made = true;
                 SceneObject::Create("n")->AddComponent<Recorder>("n");
             });
             // The Physics slot comes after FixedUpdate, so n has no FixedUpdate line, yet it is
             // started in time for Update.
             r.Step();
         },
         {"n:Awake", "n:OnEnable", "n:Start", "n:Update", "n:LateUpdate"}},

        {"destroy during a callback: no more frame callbacks, disable then destroy at the end",
         [](HeadlessRunner& r) {
             SceneObject* o = SceneObject::Create("o");
             auto* a = o->AddComponent<Recorder>("a");
             o->AddComponent<Recorder>("b");
             r.Step();
             Journal().clear();
             // Destroying the object also cancels b's Update in the same pass. At the end of the
             // frame both components are disabled before either is destroyed.
             a->onUpdate = [](Recorder& self) { Destroy(&self.sceneObject()); };
             r.Step();
             // A further frame adds nothing, so the teardown is not repeated.
             r.Step();
         },
         {"a:FixedUpdate", "b:FixedUpdate", "a:Update", "a:OnDisable", "b:OnDisable", "a:OnDestroy",
          "b:OnDestroy"}},

        {"an object that deactivates itself in create stays created",
         [](HeadlessRunner& r) {
             SceneObject* o = SceneObject::Create("o");
             auto* a = o->AddComponent<Recorder>("a");
             (void)a;
             r.Step();
             Journal().clear();
             SceneObject* w = SceneObject::Create("w");
             // Inactive until the hook is in place, so that Awake runs inside the later
             // SetActive(true) and finds it.
             w->SetActive(false);
             auto* t = w->AddComponent<Recorder>("t");
             // The object is off again when Awake returns, so OnEnable is skipped. The next
             // activation goes straight to OnEnable, with no second Awake.
             t->onAwake = [](Recorder& self) { self.sceneObject().SetActive(false); };
             w->SetActive(true);
             r.Step();
             Note("--");
             w->SetActive(true);
             r.Step();
         },
         {"t:Awake", "a:FixedUpdate", "a:Update", "a:LateUpdate", "--", "t:OnEnable", "t:Start",
          "a:FixedUpdate", "t:FixedUpdate", "a:Update", "t:Update", "a:LateUpdate",
          "t:LateUpdate"}},

        {"a disabled component is created but neither enabled nor started",
         [](HeadlessRunner& r) {
             SceneObject* o = SceneObject::Create("o");
             o->SetActive(false);
             auto* a = o->AddComponent<Recorder>("a");
             // Awake depends on the object being active; OnEnable and Start also need the
             // component's own switch to be on.
             a->SetEnabled(false);
             o->SetActive(true);
             r.Step();
             Note("--");
             a->SetEnabled(true);
             r.Step();
         },
         {"a:Awake", "--", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},

        {"SetActive inside the object's own enable step",
         [](HeadlessRunner& r) {
             SceneObject* o = SceneObject::Create("o");
             o->SetActive(false);
             auto* a = o->AddComponent<Recorder>("a");
             o->AddComponent<Recorder>("b");
             // Turning the object off here cuts its activation short. a has been enabled and so
             // gets its OnDisable, b is not reached, and the frame adds nothing for an inactive
             // object.
             a->onEnable = [](Recorder& self) { self.sceneObject().SetActive(false); };
             o->SetActive(true);
             r.Step();
         },
         // b is created only once the object is active again.
         {"a:Awake", "a:OnEnable", "a:OnDisable"}},
    };
    for (const auto& c : cases)
        RunCase(c);
}

// The order follows the tree: all components of an object, then its children depth first, with
// Awake and OnEnable paired per component. No Start runs until the whole tree has been through
// both.
TEST(Lifecycle, BatchRunsCreateAndEnableInDataOrderBeforeAnyStart) {
    Headless h;
    // The loader's shape: build a dormant tree, then hand it to a scene.
    SceneObject* root = SceneObject::CreateDormant("level");
    root->AddComponent<Recorder>("controller");
    SceneObject* car = SceneObject::CreateDormant("car");
    car->transform().SetParent(&root->transform(), false);
    car->AddComponent<Recorder>("car");
    SceneObject* wheel = SceneObject::CreateDormant("wheel");
    wheel->transform().SetParent(&car->transform(), false);
    wheel->AddComponent<Recorder>("wheel");
    // Added after the car and wheel components, yet expected to wake second: the place in the tree
    // counts, not the order of the calls.
    root->AddComponent<Recorder>("root2");
    SceneObject* end = SceneObject::CreateDormant("end");
    end->transform().SetParent(&root->transform(), false);
    end->AddComponent<Recorder>("end");
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(SceneObject::Find("car"), nullptr);  // dormant trees are in no query

    Scene& level = Scene::Create("Level_1");
    level.AddRoot(*root);
    h.runner.Step();
    const Lines expected = {"controller:Awake", "controller:OnEnable", "root2:Awake",
                            "root2:OnEnable",   "car:Awake",           "car:OnEnable",
                            "wheel:Awake",      "wheel:OnEnable",      "end:Awake",
                            "end:OnEnable",     "controller:Start",    "root2:Start",
                            "car:Start",        "wheel:Start",         "end:Start"};
    // Takes as many entries as are expected, 5 components with 3 steps each, or 15; the frame's
    // updates follow them. The journal must hold at least that many for this range to be valid.
    Lines got(Journal().begin(), Journal().begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(SceneObject::Find("car"), car);
}

// Unloading a scene destroys its objects, but one that leaves the dying tree during its own
// OnDisable survives. effect moves to a pool and loose moves to the root, while other stays and
// goes down.
TEST(Lifecycle, ChildRescuesItselfInItsDisableStep) {
    Headless h;
    SceneObject* pool = SceneObject::Create("pool");
    // Keeps the pool out of the scene that is unloaded; otherwise the place effect escapes to
    // would go down as well.
    DontDestroyOnLoad(*pool);
    Scene& level = Scene::Active();
    SceneObject* board = SceneObject::Create("board");
    SceneObject* effect = SceneObject::Create("effect", board->transform());
    auto* fx = effect->AddComponent<Recorder>("fx");
    SceneObject* other = SceneObject::Create("other", board->transform());
    other->AddComponent<Recorder>("other");
    // Another way out: back to the root (of the scene that stays).
    SceneObject* loose = SceneObject::Create("loose", board->transform());
    loose->AddComponent<Recorder>("loose")->onDisable = [](Recorder& self) {
        self.transform().SetParent(nullptr);
    };
    // Taken before the unload, because the raw pointer to other must not be used once the frame
    // has ended.
    Ref<SceneObject> effectRef(effect), otherRef(other), looseRef(loose);
    // Like a pooled effect: when disabled, it goes back to its pool, inactive.
    fx->onDisable = [pool](Recorder& self) {
        // Deactivating from inside OnDisable must not call OnDisable again; the journal check
        // below expects a single line.
        self.sceneObject().SetActive(false);
        self.transform().SetParent(&pool->transform(), false);
    };
    h.runner.Step();
    Journal().clear();

    Scene::Unload(level);
    EXPECT_TRUE(effectRef.alive());  // children live until the end of the frame
    h.runner.Step();

    EXPECT_TRUE(effectRef.alive());
    EXPECT_FALSE(otherRef.alive());
    ASSERT_TRUE(looseRef.alive());
    EXPECT_TRUE(loose->scene()->isLoaded());
    EXPECT_EQ(SceneObject::Find("loose"), loose);
    EXPECT_EQ(&effect->transform().parent()->sceneObject(), pool);
    EXPECT_EQ(JournalOf("fx:OnD"), Lines{"fx:OnDisable"});
    EXPECT_EQ(JournalOf("other:OnD"), (Lines{"other:OnDisable", "other:OnDestroy"}));
    // The pooled effect can come back later.
    effect->transform().SetParent(&SceneObject::Create("next")->transform(), false);
    effect->SetActive(true);
    EXPECT_TRUE(fx->isActiveAndEnabled());
}

TEST(Lifecycle, DestroyStepMayDestroyAChildOfAnotherDyingTree) {
    // A manager destroying the pool it made while the pool's parent goes down in the same batch:
    // the child leaves its parent at once, and its own steps must not touch the freed parent.
    Headless h;
    SceneObject* manager = SceneObject::Create("manager");
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* pool = SceneObject::Create("pool", holder->transform());
    pool->AddComponent<Recorder>("pool");
    Ref<SceneObject> poolRef(pool);
    // Captures a Ref and tests it, since the pool may already be dead when this step runs and a
    // raw pointer could not tell.
    manager->AddComponent<Recorder>("manager")->onDestroy = [poolRef](Recorder&) {
        if (poolRef) Destroy(poolRef.Get());
    };
    h.runner.Step();
    Journal().clear();
    // Both are queued for the same frame end, manager first, so its OnDestroy reaches for the pool
    // while the holder is going down too. The pool must still get each of its steps just once.
    Destroy(manager);
    Destroy(holder);
    h.runner.Step();
    EXPECT_FALSE(poolRef.alive());
    EXPECT_EQ(JournalOf("pool:OnD"), (Lines{"pool:OnDisable", "pool:OnDestroy"}));

    // The same within one batch: a child destroyed before its parent reads its world pose in
    // its destroy step, after the parent has gone.
    SceneObject* page = SceneObject::Create("page");
    SceneObject* item = SceneObject::Create("item", page->transform());
    item->AddComponent<Recorder>("item")->onDestroy = [](Recorder& self) {
        (void)self.transform().position();
    };
    h.runner.Step();
    Destroy(page);
    Destroy(item);
    h.runner.Step();
    // item is reached both through its parent and by its own Destroy call, and is still torn down
    // once.
    EXPECT_EQ(JournalOf("item:OnDestroy").size(), 1u);
}

// A scene singleton: sets Ins when created, clears it when destroyed only if still itself.
class Manager : public Behaviour {
public:
    // Shared by the whole process, so it outlives each test's world and is reset only by
    // OnDestroy.
    static inline Manager* Ins = nullptr;

protected:
    void Awake() override { Ins = this; }
    void OnDestroy() override {
        if (Ins == this) Ins = nullptr;
    }
};

TEST(Lifecycle, SceneUnloadedByALoadIsTornDownInTheSameFrame) {
    Headless h;
    Scene& old = Scene::Active();
    SceneObject* root = SceneObject::Create("root");
    SceneObject::Create("child", root->transform())->AddComponent<Recorder>("child");
    h.runner.app().AddToSlot(FrameSlot::SceneLoads, "load", [&old] {
        // The step runs in both frames. In the second one old is no longer loaded, so Level_2 is
        // created once. This reads old after its unload, so the Scene object must still be
        // readable then.
        if (!old.isLoaded()) return;
        // The new scene becomes active before the old one is unloaded, so there is an active scene
        // throughout.
        Scene::SetActive(Scene::Create("Level_2"));
        Scene::Unload(old);
    });
    h.runner.Step();
    h.runner.Step();
    // No update after the load: the child went down with its scene at the end of frame 1.
    EXPECT_EQ(JournalOf("child:"), (Lines{"child:Awake", "child:OnEnable", "child:Start",
                                          "child:FixedUpdate", "child:Update", "child:LateUpdate",
                                          "child:OnGUI", "child:OnDisable", "child:OnDestroy"}));
}

TEST(Lifecycle, RunLoopsUntilQuitIsRequested) {
    // There is no Headless in this test, so it empties the shared journal itself.
    Journal().clear();
    Application app(std::make_unique<ManualFrameClock>());
    SceneObject::Create("o")->AddComponent<Recorder>("o")->onUpdate = [](Recorder&) {
        // Frames count from one, so the request comes in the third update; that frame is completed
        // and Run returns, which gives three updates.
        if (Time::frameCount() == 3) Application::Current()->RequestQuit();
    };
    app.Run();
    EXPECT_EQ(JournalOf("o:Update").size(), 3u);
    EXPECT_EQ(JournalOf("o:Quit").size(), 1u);
    // app is still alive here, so Run itself has torn the objects down before returning.
    EXPECT_EQ(JournalOf("o:OnDestroy").size(), 1u);
}

TEST(Lifecycle, ReplacedSingletonDoesNotClearItsSuccessor) {
    Headless h;
    SceneObject* first = SceneObject::Create("first");
    first->AddComponent<Manager>();
    Manager* old = Manager::Ins;
    // Only queues the teardown. The second Manager's Awake therefore sets Ins before the first
    // one's OnDestroy runs, and without the check there Ins would end up null.
    Destroy(first);
    SceneObject::Create("second")->AddComponent<Manager>();
    Manager* fresh = Manager::Ins;
    EXPECT_NE(old, fresh);
    h.runner.Step();  // the first one's destroy step runs now
    EXPECT_EQ(Manager::Ins, fresh);
    // Destroys just the component this time. Ins still points to it, so its OnDestroy clears the
    // pointer.
    Destroy(fresh->sceneObject().transform().sceneObject().GetComponent<Manager>());
    h.runner.Step();
    EXPECT_EQ(Manager::Ins, nullptr);
}

TEST(Lifecycle, DestroyDetachesAtOnceAndKeepsMemoryToTheFrameEnd) {
    Headless h;
    SceneObject* parent = SceneObject::Create("page");
    // A position other than zero lets the later read prove the parent link: the child sits at the
    // parent's origin, so it reads x = 10 only while it can still reach the parent.
    parent->transform().SetPosition({10, 0, 0});
    // Both children share one name, so the later Find must pass over two dying objects and not
    // just the first.
    SceneObject* a = SceneObject::Create("model", parent->transform());
    SceneObject* b = SceneObject::Create("model", parent->transform());
    b->SetTag("Player");
    Destroy(a);
    // The dying model is gone from the child list, so GetChild(0) cannot return it twice.
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(&parent->transform().GetChild(0).sceneObject(), b);
    EXPECT_EQ(Ref<SceneObject>(a), nullptr);
    // Its memory and parent link stay valid for code that still runs after the call.
    EXPECT_EQ(a->name(), "model");
    EXPECT_FLOAT_EQ(a->transform().position().x, 10.0f);
    Destroy(b);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(SceneObject::Find("model"), nullptr);
    h.runner.Step();
    // The frame has emptied the queue and freed both models, so a and b must not be used from here
    // on.
    EXPECT_EQ(World::Get().pendingDestroyCount(), 0u);
}

TEST(Lifecycle, DestroyImmediateIsForToolsAndRefusedDuringDispatch) {
    Headless h;
    Log::Capture log;
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("a");
    Ref<SceneObject> ref(o);
    // Called between frames, so both teardown steps have run by the time it returns, with no Step
    // needed.
    DestroyImmediate(o);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(JournalOf("a:OnD"), (Lines{"a:OnDisable", "a:OnDestroy"}));

    SceneObject* p = SceneObject::Create("p");
    auto* r = p->AddComponent<Recorder>("p");
    // The same call from inside an update is refused with one logged error.
    r->onUpdate = [](Recorder& self) { DestroyImmediate(&self.sceneObject()); };
    h.runner.Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // It fell back to the deferred destroy: late update skipped, destroyed at the frame end.
    EXPECT_EQ(JournalOf("p:"), (Lines{"p:Awake", "p:OnEnable", "p:Start", "p:FixedUpdate",
                                      "p:Update", "p:OnDisable", "p:OnDestroy"}));
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Headless h;
    Log::Capture log;
    SceneObject* o = SceneObject::Create("o");
    auto* a = o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
    h.runner.Step();
    Journal().clear();
    Destroy(a);
    // The dying component is skipped by lookups at once, though its OnDisable comes only at the
    // end of the frame.
    EXPECT_EQ(o->GetComponent<Recorder>()->id(), "b");
    // An object cannot lose its transform, so this logs an error and queues nothing.
    Destroy(&o->transform());  // refused
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    h.runner.Step();
    // b gets a full frame while a gets no callback but its teardown, which follows OnGUI.
    EXPECT_EQ(Journal(), (Lines{"b:FixedUpdate", "b:Update", "b:LateUpdate", "b:OnGUI",
                                "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(Ref<SceneObject>(o).alive());
}

}  // namespace
}  // namespace Engine::Testing
