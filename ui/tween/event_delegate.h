// Callbacks that scene data can name: a target component and one of its registered methods,
// with optional parameters whose values are read from object members by name, or a plain
// callback given in code. Tween components keep their finish callbacks in such lists.
//
// In scene data:
//   [{"mTarget": {"ref": 7}, "mMethodName": "Close",
//     "mParameters": [{"obj": {"ref": 9}, "field": "score"}], "oneShot": false}]
// Methods are found through the type registry only (the target's class, then its bases; see
// Engine::MethodBinding), since names in templates may arrive in patches. Bound methods return
// nothing; a wrong name or a non-void method is logged when first resolved and never called.
//
// A delegate is a value; copies of it (as in a list copied for a run) keep its identity, which is
// what list operations compare while callbacks change the list. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/method_binding.h"

namespace Engine {
struct MethodInfo;
}

class EventDelegate {
public:
    /// A parameterless callback with an identity: a token for code callbacks, or the target and
    /// registered method name for a component's method.
    class Callback {
    public:
        Callback() = default;
        /// A code callback with a fresh identity.
        Callback(std::function<void()> fn);  // NOLINT: implicit, like a delegate
        /// A component's registered parameterless method, called by name.
        static Callback Method(Engine::Component& target, std::string method);

        explicit operator bool() const { return fn_ != nullptr || !method_.empty(); }
        void operator()() const;
        /// Same token, or same target and method name.
        bool SameAs(const Callback& other) const;

        const Engine::Ref<Engine::Component>& target() const { return target_; }
        const std::string& method() const { return method_; }

    private:
        std::function<void()> fn_;
        std::uint64_t token_ = 0;
        Engine::Ref<Engine::Component> target_;
        std::string method_;
    };

    /// Where an argument comes from: a property or field of `obj` by name, else `obj` itself.
    struct Parameter : Engine::MemberArgument {
        Parameter() = default;
        Parameter(Engine::Object* o, std::string member) : MemberArgument{o, std::move(member)} {}
        std::type_index expectedType = typeid(void);
        bool cached = false;

        std::any value() const { return Value(); }
        /// `obj`'s class name, or "void" without one.
        std::string type() const;
    };

    EventDelegate();
    EventDelegate(Callback call);  // NOLINT: implicit, as in the lists' Add
    EventDelegate(Engine::Component* target, std::string methodName);

    // Fields as scene data writes them.
    Engine::Ref<Engine::Component> mTarget;
    std::string mMethodName;
    std::vector<Parameter> mParameters;
    bool oneShot = false;

    Engine::Component* target() const { return mTarget.Get(); }
    void SetTarget(Engine::Component* target);
    const std::string& methodName() const { return mMethodName; }
    void SetMethodName(std::string name);
    void Set(Engine::Component* target, std::string methodName);
    void Set(Callback call);

    /// Resolves first; the parameters of the resolved method.
    const std::vector<Parameter>& parameters();
    bool isValid();
    bool isEnabled();

    /// Runs the callback; false when nothing could be called.
    bool Execute();
    void Clear();

    bool Equals(const Callback& cb) const;
    bool Equals(const EventDelegate& d) const;
    /// "Menu/Close", "Menu/[delegate]", "[delegate]", or empty.
    std::string ToString() const;
    /// The same delegate (not merely an equal one): copies keep it.
    bool SameAs(const EventDelegate& d) const { return id_ == d.id_; }

    // --- lists (null: no list)
    using List = std::vector<EventDelegate>;
    static void Execute(List* list);
    static bool IsValid(List* list);
    static EventDelegate* Set(List* list, Callback cb);
    static void Set(List* list, const EventDelegate& d);
    static EventDelegate* Add(List* list, Callback cb, bool oneShot = false);
    static void Add(List* list, const EventDelegate& ev);
    static void Add(List* list, const EventDelegate& ev, bool oneShot);
    static bool Remove(List* list, const Callback& cb);
    static bool Remove(List* list, const EventDelegate& d);

private:
    void Resolve();
    void Invalidate();
    std::string ClassName() const;
    std::string CallError(const std::string& what) const;

    std::uint64_t id_ = 0;
    Callback mCachedCallback;
    bool mRawDelegate = false;
    bool mCached = false;
    Engine::InstanceId mCachedFor = 0;  // the target the resolution was made for
    const Engine::MethodInfo* mMethod = nullptr;
    std::vector<std::any> mArgs;
};
