/*
 * Owns the scenes and drives the life of objects and components, from Awake and OnEnable through
 * the per-frame callbacks to OnDisable, OnDestroy and deletion. Changes in hierarchy or activity
 * go through HierarchyChanged, which settles the active flags and then lets Refresh bring each
 * component in line. Registered behaviours sit in one list sorted by creation order, which the
 * dispatch methods copy before calling out. Destruction has two stages: objects are marked dead
 * and queued at once, and ProcessDestroys later runs their callbacks and frees them.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Engine {
namespace {

// Callbacks may flip states back and forth; a handful of rounds settles any sane script.
constexpr int kMaxRefreshRounds = 8;

// Both the insertion in Register and the binary search in Unregister depend on this order, so a
// behaviour's creation order must not change while it is registered.
bool ByOrder(const Behaviour* a, const Behaviour* b) {
    return a->creationOrder() < b->creationOrder();
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

}  // namespace

World& World::Get() {
    static World world;
    return world;
}

World::World() {
    // Held apart from `scenes_`, which is why Reset empties it in a step of its own and why it is
    // still there afterwards.
    persistent_.reset(new Scene("DontDestroyOnLoad", ++sceneCounter_, true));
}

Scene& World::ActiveScene() {
    // Unloading the last scene leaves no active one, so the next call here creates a fresh
    // "Untitled" scene.
    if (active_ == nullptr) active_ = &CreateScene("Untitled");
    return *active_;
}

Scene& World::PersistentScene() {
    return *persistent_;
}

Scene& World::CreateScene(std::string name) {
    StructureChanged();
    scenes_.emplace_back(new Scene(std::move(name), ++sceneCounter_, false));
    Scene& s = *scenes_.back();
    if (active_ == nullptr) active_ = &s;
    return s;
}

void World::UnloadScene(Scene& s) {
    if (s.persistent_ || !s.loaded_) return;
    StructureChanged();
    // DestroyObject erases each root from `s.roots_`, so the loop runs over a copy.
    auto roots = s.roots_;
    for (SceneObject* r : roots)
        DestroyObject(*r);
    s.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const std::unique_ptr<Scene>& p) { return p.get() == &s; });
    if (it != scenes_.end()) {
        // The scene object is kept until Reset rather than freed: its roots are only queued for
        // destruction, and RecomputeActive still reads `loaded_` through their scene pointers.
        unloaded_.push_back(std::move(*it));
        scenes_.erase(it);
    }
    if (active_ == &s) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void World::AddDormantRoot(SceneObject& o) {
    StructureChanged();
    dormantRoots_.push_back(&o);
}
void World::RemoveDormantRoot(SceneObject& o) {
    StructureChanged();
    EraseValue(dormantRoots_, &o);
}

// --- lifecycle steps ----------------------------------------------------------------------------

void World::Register(Component& c) {
    StructureChanged();
    c.registered_ = true;
    if (!c.isBehaviour_) return;
    auto* b = static_cast<Behaviour*>(&c);
    // Sorted insertion makes updates follow creation order, however late a behaviour is enabled.
    behaviours_.insert(std::upper_bound(behaviours_.begin(), behaviours_.end(), b, ByOrder), b);
    // The flag keeps a behaviour that is disabled and enabled again before its Start from being
    // queued twice.
    if (!b->started_ && !b->inStartQueue_) {
        b->inStartQueue_ = true;
        startQueue_.push_back(b);
    }
}

void World::Unregister(Component& c) {
    StructureChanged();
    c.registered_ = false;
    if (!c.isBehaviour_) return;
    auto* b = static_cast<Behaviour*>(&c);
    // The start queue is left alone here; RunStartPass skips entries that are no longer
    // registered, and a later Register queues them again.
    auto it = std::lower_bound(behaviours_.begin(), behaviours_.end(), b, ByOrder);
    if (it != behaviours_.end() && *it == b) behaviours_.erase(it);
}

// Moves a component towards its wanted state with at most one callback per round, and reads the
// state again each time because the callback may have changed it. A new, enabled component on an
// active object takes three rounds: Awake, then OnEnable, then a round that finds nothing to do.
// If callbacks keep flipping the state, the loop stops after eight rounds.
void World::Refresh(Component& c) {
    for (int round = 0; round < kMaxRefreshRounds; ++round) {
        SceneObject& o = *c.owner_;
        const bool objectActive = o.activeInHierarchy_ && !c.tearing_;
        if (objectActive && !c.awoken_ && !c.destroyed_) {
            // Set before the call, so a nested Refresh started from inside Awake does not run
            // Awake again.
            c.awoken_ = true;
            Guarded([&] { c.Awake(); }, &c);
            continue;
        }
        const bool want = objectActive && c.enabled_ && c.awoken_;
        if (want && !c.registered_) {
            Register(c);
            Guarded([&] { c.OnEnable(); }, &c);
            continue;
        }
        if (!want && c.registered_) {
            Unregister(c);
            // Routines end with their object's activity, not with the component's flag.
            if (c.isBehaviour_ && !objectActive)
                RoutineScheduler::Get().StopOwner(static_cast<Behaviour&>(c));
            Guarded([&] { c.OnDisable(); }, &c);
            continue;
        }
        return;
    }
}

void World::RecomputeActive(SceneObject& o) {
    // Reads the parent's flag without recomputing it, so the walk must go from the top down and
    // the parent's flag must already be right. A root takes its state from its scene, and a
    // dormant root, which has none, is inactive.
    const Transform* p = o.transform_->parent_;
    const bool parentActive =
        p != nullptr ? p->owner_->activeInHierarchy_ : (o.scene_ != nullptr && o.scene_->loaded_);
    o.activeInHierarchy_ = o.activeSelf_ && !o.tearingDown_ && parentActive;
    for (Transform* child : o.transform_->children_)
        RecomputeActive(*child->owner_);
}

void World::RefreshTree(SceneObject& o) {
    // Snapshots: callbacks may add or remove components and children.
    std::vector<Component*> components;
    components.reserve(o.components_.size());
    for (auto& c : o.components_)
        components.push_back(c.get());
    for (Component* c : components) {
        // A callback of an earlier component or child may have moved this one elsewhere; the owner
        // check here and the parent check below leave such cases to the place they moved to.
        if (c->owner_ == &o) Refresh(*c);
    }
    auto children = o.transform_->children_;
    for (Transform* child : children) {
        if (child->parent_ == o.transform_) RefreshTree(*child->owner_);
    }
}

void World::HierarchyChanged(SceneObject& o) {
    StructureChanged();
    // All flags of the subtree are settled before the first callback runs, so no callback sees a
    // half-updated tree.
    RecomputeActive(o);
    RefreshTree(o);
}

// Works on a copy of the list, so behaviours registered during the pass wait for the next one and
// those removed are skipped by the flag check. Requiring `started_` ensures that Start comes
// before the first update of any kind.
template <class F>
void World::DispatchStarted(std::vector<Behaviour*>& buffer, F&& call) {
    DispatchScope scope;
    buffer.assign(behaviours_.begin(), behaviours_.end());
    for (Behaviour* b : buffer) {
        // Anything may have changed since the snapshot; memory stays valid until the frame end.
        if (!b->registered_ || !b->started_ || b->destroyed_) continue;
        Guarded([&] { call(*b); }, b);
    }
    buffer.clear();
}

void World::RunStartPass() {
    DispatchScope scope;
    // The swap leaves an empty queue for behaviours registered by the Start calls below; they wait
    // for the next pass. Clearing the flags first lets Register queue them there. Starts run in
    // queue order, not creation order.
    startBuffer_.swap(startQueue_);
    startQueue_.clear();
    for (Behaviour* b : startBuffer_)
        b->inStartQueue_ = false;
    for (Behaviour* b : startBuffer_) {
        // A behaviour disabled before its turn is dropped here without Start; enabling it again
        // queues it anew.
        if (!b->registered_ || b->started_ || b->destroyed_) continue;
        b->started_ = true;
        Guarded([&] { b->Start(); }, b);
    }
    startBuffer_.clear();
}

void World::DispatchFixedUpdate() {
    DispatchStarted(fixedBuffer_, [](Behaviour& b) { b.FixedUpdate(); });
}
void World::DispatchUpdate() {
    DispatchStarted(updateBuffer_, [](Behaviour& b) { b.Update(); });
}
void World::DispatchLateUpdate() {
    DispatchStarted(lateBuffer_, [](Behaviour& b) { b.LateUpdate(); });
}
void World::DispatchGUI() {
    DispatchStarted(guiBuffer_, [](Behaviour& b) { b.OnGUI(); });
}

// Pause, resume and quit reach every active component, started or not.
void World::DispatchApplicationPause(bool paused) {
    DispatchScope scope;
    eventBuffer_.assign(behaviours_.begin(), behaviours_.end());
    for (Behaviour* b : eventBuffer_) {
        if (b->registered_ && !b->destroyed_) Guarded([&] { b->OnApplicationPause(paused); }, b);
    }
    eventBuffer_.clear();
}

void World::DispatchApplicationQuit() {
    DispatchScope scope;
    eventBuffer_.assign(behaviours_.begin(), behaviours_.end());
    for (Behaviour* b : eventBuffer_) {
        if (b->registered_ && !b->destroyed_) Guarded([&] { b->OnApplicationQuit(); }, b);
    }
    eventBuffer_.clear();
}

// --- destroy ------------------------------------------------------------------------------------

void World::DestroyObject(SceneObject& o) {
    // The first stage of destruction. The object turns dead, its routines stop and it leaves its
    // parent or root list, but OnDisable and OnDestroy wait for ProcessDestroys. Its children are
    // not marked yet, so they can still be moved out during the disable step. The early return
    // gives each object only one queue entry.
    if (o.destroyed_) return;
    StructureChanged();
    o.destroyed_ = true;
    o.MarkDead();
    for (auto& c : o.components_) {
        c->destroyed_ = true;
        c->MarkDead();
        if (c->isBehaviour_) {
            auto& b = static_cast<Behaviour&>(*c);
            RoutineScheduler::Get().StopOwner(b);
            RoutineScheduler::Get().CancelInvokes(b);
        }
    }
    // Leave the parent's children and every query now; the parent link stays for transform maths.
    Transform& t = *o.transform_;
    // Out of its parent's children, the subtree no longer hears of the parent's moves: its world
    // matrices are computed afresh until it is gone.
    t.SetWorldCached(false);
    if (t.parent_ != nullptr) {
        EraseValue(t.parent_->children_, &t);
    } else if (o.scene_ != nullptr) {
        EraseValue(o.scene_->roots_, &o);
    } else {
        RemoveDormantRoot(o);
    }
    pending_.push_back(Pending{&o, nullptr});
}

void World::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.canDisable_) {
        Log::Error("The transform cannot be destroyed; destroy its object instead.", &c);
        return;
    }
    StructureChanged();
    c.destroyed_ = true;
    c.MarkDead();
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        RoutineScheduler::Get().StopOwner(b);
        RoutineScheduler::Get().CancelInvokes(b);
    }
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it == list.end()) return;
    Pending p;
    // Ownership moves from the object to the queue entry: the component disappears from its object
    // now, but its memory lasts until its OnDestroy has run.
    p.component = std::move(*it);
    list.erase(it);
    pending_.push_back(std::move(p));
}

void World::Forget(Component& c) {
    if (c.registered_) Unregister(c);
    if (c.isBehaviour_) {
        auto* b = static_cast<Behaviour*>(&c);
        RoutineScheduler::Get().StopOwner(*b);
        RoutineScheduler::Get().CancelInvokes(*b);
        // The component is about to be freed, so its raw pointer must not stay in the queue for
        // the next start pass.
        if (b->inStartQueue_) EraseValue(startQueue_, b);
    }
}

void World::DeleteTree(SceneObject& root) {
    StructureChanged();
    // Everything still under the root goes; children rescued in their disable step are gone from
    // this list already. Handles die before any destroy step, so queries skip the whole tree.
    std::vector<SceneObject*> doomed;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        doomed.push_back(o);
        auto& kids = o->transform_->children_;
        // Children are pushed in reverse so that they pop in sibling order. For a root R with
        // children A and B, `doomed` becomes R, A, everything under A, then B; parents thus get
        // OnDestroy before their children.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->owner_);
    }
    for (SceneObject* o : doomed) {
        o->destroyed_ = true;
        o->MarkDead();
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            c->MarkDead();
        }
    }
    for (SceneObject* o : doomed) {
        // OnDestroy may remove further components from the object, so the loop uses a copy of the
        // list.
        std::vector<Component*> components;
        for (auto& c : o->components_)
            components.push_back(c.get());
        for (Component* c : components) {
            Forget(*c);
            // Components whose object was never active have had no Awake, and get no OnDestroy
            // either.
            if (c->awoken_) Guarded([&] { c->OnDestroy(); }, c);
        }
    }
    // Cuts the links of the whole tree before the first delete, so no object points at one already
    // freed.
    for (SceneObject* o : doomed) {
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    // An object destroyed during these steps left this tree at once but kept its parent link for
    // transform maths; that parent is about to go, so the link goes with it.
    std::vector<SceneObject*> sorted = doomed;
    // Sorted by address for the binary search below; `doomed` itself keeps its tree order.
    std::sort(sorted.begin(), sorted.end());
    auto unlink = [&sorted](SceneObject* o) {
        // Null stands for a component entry, or for an object whose deletion has already begun.
        if (o == nullptr) return;
        Transform*& parent = o->transform_->parent_;
        if (parent != nullptr && std::binary_search(sorted.begin(), sorted.end(), parent->owner_)) {
            parent = nullptr;
            o->transform_->MarkChanged();
        }
    };
    for (Pending& p : pending_)
        unlink(p.object);
    for (Pending* p : processing_)
        unlink(p->object);
    for (SceneObject* o : doomed)
        delete o;
}

void World::ProcessDestroys() {
    DispatchScope scope;
    // Callbacks may queue more destroys; those form a new batch in this same call, so the queue is
    // empty on return.
    while (!pending_.empty()) {
        std::vector<Pending> batch;
        batch.swap(pending_);
        // Kept where DeleteTree can see it; restored for a nested call (DestroyImmediate).
        std::vector<Pending*> outer;
        outer.swap(processing_);
        // These point into `batch`, which must therefore not grow or shrink until `processing_` is
        // swapped back.
        for (Pending& p : batch)
            processing_.push_back(&p);
        // First every disable step: a child may rescue itself here (back to its pool).
        for (Pending& p : batch) {
            if (p.object != nullptr) {
                // This flag makes RecomputeActive turn the subtree inactive, which in turn leads
                // Refresh to run OnDisable on its enabled components. A child that SetParent moves
                // away during this step is no longer under the root when DeleteTree gathers its
                // list.
                p.object->tearingDown_ = true;
                HierarchyChanged(*p.object);
            } else {
                p.component->tearing_ = true;
                Refresh(*p.component);
            }
        }
        // Then the destroy steps of what is still doomed, in the order Destroy was called.
        for (Pending& p : batch) {
            if (p.object != nullptr) {
                SceneObject* root = p.object;
                p.object = nullptr;  // gone after this; later trees must not look at it
                DeleteTree(*root);
            } else {
                Component& c = *p.component;
                Forget(c);
                if (c.awoken_) Guarded([&] { c.OnDestroy(); }, &c);
                p.component.reset();
            }
        }
        processing_.swap(outer);
    }
}

void World::DestroyImmediateObject(Object& o) {
    if (auto* so = dynamic_cast<SceneObject*>(&o)) {
        DestroyObject(*so);
    } else if (auto* c = dynamic_cast<Component*>(&o)) {
        DestroyComponent(*c);
    } else {
        return;
    }
    // Run just this item's steps now; other pending items keep waiting for the frame end.
    std::vector<Pending> others;
    others.swap(pending_);
    Pending mine = std::move(others.back());
    others.pop_back();
    pending_.push_back(std::move(mine));
    ProcessDestroys();
    // ProcessDestroys returns with `pending_` empty, so this swap hands the waiting items back
    // unchanged. Whatever the callbacks queued in between has already been processed.
    pending_.swap(others);
}

void World::Reset() {
    // Tear everything down with its steps, then start again from an empty world.
    for (auto& s : scenes_) {
        auto roots = s->roots_;
        for (SceneObject* r : roots)
            DestroyObject(*r);
    }
    {
        auto roots = persistent_->roots_;
        for (SceneObject* r : roots)
            DestroyObject(*r);
    }
    {
        auto roots = dormantRoots_;
        for (SceneObject* r : roots)
            DestroyObject(*r);
    }
    // One call for all roots, so every queued disable step runs before the first of their destroy
    // steps. The scenes are cleared only afterwards, because those steps still read them.
    ProcessDestroys();
    scenes_.clear();
    unloaded_.clear();
    active_ = nullptr;
    dormantRoots_.clear();
    behaviours_.clear();
    startQueue_.clear();
    RoutineScheduler::Get().Reset();
}

// --- free functions -----------------------------------------------------------------------------

void Destroy(Object* object) {
    // Null and already destroyed objects are ignored, so a repeated call does no harm.
    if (object == nullptr || !object->alive()) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        World::Get().DestroyObject(*so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        World::Get().DestroyComponent(*c);
    }
}

void DestroyImmediate(Object* object) {
    if (object == nullptr || !object->alive()) return;
    // Dispatch loops hold raw pointers in their snapshots; freeing an object in the middle of one
    // would leave them dangling, so the request becomes an ordinary Destroy.
    if (DispatchScope::Active()) {
        Log::Error(
            "DestroyImmediate is not allowed while the engine is dispatching; "
            "the object is destroyed at the end of the frame instead.",
            object);
        Destroy(object);
        return;
    }
    World::Get().DestroyImmediateObject(*object);
}

}  // namespace Engine
