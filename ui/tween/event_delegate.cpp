/*
 * Implements a bindable callback: a delegate holds either a code callback or a component with a
 * method name that is looked up by reflection. The lookup is lazy: queries and `Execute` call
 * `Resolve` when nothing is cached or the target's id has changed, and setters discard the cached
 * result. Methods without parameters end up as a `Callback`; those with parameters are invoked
 * with values taken from `mParameters`. The static functions manage lists of delegates, keep
 * duplicates out when adding, and tolerate callbacks that edit the list being run.
 */
#include "ui/tween/event_delegate.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "engine/reflect/type_registry.h"

namespace {

// Starts at 1, leaving 0 to mean "no token". The counter is not synchronised, so ids must be drawn
// on one thread.
std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

std::string ClassOf(const Engine::Object* o) {
    // A null object reads as "void", which is also how an empty parameter appears in error texts.
    if (!o) return "void";
    Engine::Instance inst = Engine::Instance::Of(const_cast<Engine::Object*>(o));
    return inst ? inst.type->Name() : o->TypeName();
}

}  // namespace

// --- Callback ----------------------------------------------------------------------------------

EventDelegate::Callback::Callback(std::function<void()> fn) : fn_(std::move(fn)) {
    // A `std::function` cannot be compared, so the token is its identity. Wrapping the same lambda
    // twice gives two tokens and two different callbacks.
    if (fn_) token_ = NextId();
}

EventDelegate::Callback EventDelegate::Callback::Method(Engine::Component& target,
                                                        std::string method) {
    // Only the handle and the name are stored; whether the method exists is first seen when the
    // callback runs.
    Callback cb;
    cb.target_ = &target;
    cb.method_ = std::move(method);
    return cb;
}

void EventDelegate::Callback::operator()() const {
    if (fn_) {
        fn_();
        return;
    }
    // The target may have been destroyed since binding; the call then does nothing. The method is
    // looked up by name on each call and gets no arguments.
    Engine::Component* t = target_.Get();
    if (!t) return;
    auto [m, self] = Engine::Instance::Of(static_cast<Engine::Object*>(t)).Method(method_);
    if (m) m->Invoke(self, {});
}

bool EventDelegate::Callback::SameAs(const Callback& other) const {
    // If either side wraps code, only the tokens count, so a code callback never equals a method
    // binding. Two callbacks with neither token nor method name are not the same either.
    if (token_ != 0 || other.token_ != 0) return token_ == other.token_;
    return !method_.empty() && target_.id() == other.target_.id() && method_ == other.method_;
}

std::string EventDelegate::Parameter::type() const {
    return ClassOf(obj.Get());
}

// --- EventDelegate -----------------------------------------------------------------------------

EventDelegate::EventDelegate() : id_(NextId()) {}

EventDelegate::EventDelegate(Callback call) : EventDelegate() {
    Set(std::move(call));
}

EventDelegate::EventDelegate(Engine::Component* target, std::string methodName) : EventDelegate() {
    Set(target, std::move(methodName));
}

// Drops everything derived from the target and name, including the parameter values and any code
// callback. Parameters must therefore be filled in after the target and name are set.
void EventDelegate::Invalidate() {
    mCachedCallback = Callback();
    mRawDelegate = false;
    mCached = false;
    mMethod = nullptr;
    mParameters.clear();
}

void EventDelegate::SetTarget(Engine::Component* target) {
    mTarget = target;
    Invalidate();
}

void EventDelegate::SetMethodName(std::string name) {
    mMethodName = std::move(name);
    Invalidate();
}

void EventDelegate::Set(Engine::Component* target, std::string methodName) {
    // `Clear` also resets `oneShot`, so a caller sets that flag after `Set`.
    Clear();
    mTarget = target;
    mMethodName = std::move(methodName);
}

void EventDelegate::Set(Callback call) {
    Clear();
    if (!call) return;
    // A callback bound to a component is unpacked into target and name, so it resolves and
    // compares like a delegate built from those two.
    if (call.target()) {
        mTarget = call.target();
        mMethodName = call.method();
        mRawDelegate = false;
    } else {
        mCachedCallback = std::move(call);
        mRawDelegate = true;
    }
}

void EventDelegate::Clear() {
    mTarget = nullptr;
    mMethodName.clear();
    Invalidate();
    oneShot = false;
    mArgs.clear();
}

std::string EventDelegate::ClassName() const {
    return ClassOf(mTarget.Get());
}

void EventDelegate::Resolve() {
    // Marked before the lookup so that a failure is remembered too: the error is logged once, not
    // on every call.
    mCached = true;
    // Lets callers notice a target replaced without `SetTarget`, for instance through the
    // reflected field.
    mCachedFor = mTarget.id();
    if (mRawDelegate) return;
    if (mCachedCallback && mCachedCallback.target().id() == mTarget.id() &&
        mCachedCallback.method() == mMethodName) {
        return;
    }
    mCachedCallback = Callback();
    mMethod = nullptr;
    Engine::Component* t = mTarget.Get();
    if (!t || mMethodName.empty()) return;
    const Engine::MethodInfo* m = nullptr;
    const Engine::MethodBinding binding{mTarget, "", mMethodName, {}};
    switch (binding.Resolve(&m)) {
        case Engine::MethodBinding::Status::Ok:
            break;
        case Engine::MethodBinding::Status::NotVoid:
            Engine::Log::Error(ClassName() + "." + mMethodName + " must have a 'void' return type.",
                               t);
            return;
        // Every other status is reported as a missing method. As above, neither callback nor
        // `mMethod` is set, so `Execute` returns false.
        default:
            Engine::Log::Error("Could not find method '" + mMethodName + "' on " + ClassName(), t);
            return;
    }
    if (m->params.empty()) {
        // With no arguments to pass, the plain callback is enough; `mMethod` stays null and
        // `Execute` takes its first branch.
        mCachedCallback = Callback::Method(*t, mMethodName);
        mArgs.clear();
        mParameters.clear();
        return;
    }
    mMethod = m;
    // Stored values survive when the count matches, and only their expected types are refreshed.
    // With two stored and three needed, all three slots start blank.
    if (mParameters.size() != m->params.size()) mParameters.assign(m->params.size(), Parameter());
    for (std::size_t i = 0; i < mParameters.size(); ++i)
        mParameters[i].expectedType = m->params[i].type;
}

const std::vector<EventDelegate::Parameter>& EventDelegate::parameters() {
    if (!mCached || mCachedFor != mTarget.id()) Resolve();
    return mParameters;
}

bool EventDelegate::isValid() {
    if (!mCached || mCachedFor != mTarget.id()) Resolve();
    // A target with a method name counts as valid even if the lookup found no such method.
    return (mRawDelegate && mCachedCallback) || (mTarget && !mMethodName.empty());
}

bool EventDelegate::isEnabled() {
    if (!mCached || mCachedFor != mTarget.id()) Resolve();
    // A code callback has no component that could be disabled.
    if (mRawDelegate && mCachedCallback) return true;
    Engine::Component* t = mTarget.Get();
    return t != nullptr && t->enabled();
}

// Needs `mMethod` to be set, which `Execute` checks before its call. The first expected parameter
// is listed with type and name, later ones by type only.
std::string EventDelegate::CallError(const std::string& what) const {
    std::string text = "Error calling ";
    if (mTarget) text += ClassName() + ".";
    text += mMethodName + ": " + what + "\n  Expected: ";
    if (mMethod->params.empty()) {
        text += "no arguments";
    } else {
        for (std::size_t i = 0; i < mMethod->params.size(); ++i) {
            const Engine::ParamInfo& p = mMethod->params[i];
            text += i == 0 ? Engine::TypeDisplayName(p.type) + " " + p.name
                           : ", " + Engine::TypeDisplayName(p.type);
        }
    }
    text += "\n  Received: ";
    if (mParameters.empty()) {
        text += "no arguments";
    } else {
        for (std::size_t i = 0; i < mParameters.size(); ++i)
            text += (i == 0 ? "" : ", ") + mParameters[i].type();
    }
    return text + "\n";
}

// Returns whether a call was attempted, not whether it succeeded: an `ArgumentError` is logged and
// still gives true.
bool EventDelegate::Execute() {
    if (!mCached || mCachedFor != mTarget.id()) Resolve();
    if (mCachedCallback) {
        // A target destroyed since is skipped like a dead listener.
        if (!mRawDelegate && !mCachedCallback.target()) return false;
        mCachedCallback();
        return true;
    }
    Engine::Component* t = mTarget.Get();
    if (!mMethod || !t) return false;
    // Looked up again on the live target to obtain the `self` that belongs to the method.
    auto [m, self] = Engine::Instance::Of(static_cast<Engine::Object*>(t)).Method(mMethodName);
    if (!m) return false;
    mArgs.resize(mParameters.size());
    for (std::size_t i = 0; i < mParameters.size(); ++i)
        mArgs[i] = mParameters[i].value();
    try {
        m->Invoke(self, mArgs);
    } catch (const Engine::ArgumentError& e) {
        Engine::Log::Error(CallError(e.what()), t);
    }
    // Lets go of the argument values between calls while the vector keeps its size for the next
    // one.
    for (std::any& a : mArgs)
        a.reset();
    return true;
}

bool EventDelegate::Equals(const Callback& cb) const {
    // The cached callback covers code callbacks and resolved methods without parameters. The
    // comparison below covers delegates not resolved yet and methods that take parameters.
    if (mCachedCallback && mCachedCallback.SameAs(cb)) return true;
    return cb.target() && cb.target().id() == mTarget.id() && cb.method() == mMethodName;
}

bool EventDelegate::Equals(const EventDelegate& d) const {
    // Two code callbacks have no target to tell them apart: their callbacks do.
    if (mRawDelegate || d.mRawDelegate)
        return mRawDelegate == d.mRawDelegate && mCachedCallback.SameAs(d.mCachedCallback);
    // Parameters and `oneShot` are ignored, so delegates that differ only in these are equal.
    return mTarget == d.mTarget && mMethodName == d.mMethodName;
}

std::string EventDelegate::ToString() const {
    if (Engine::Component* t = mTarget.Get()) {
        std::string type = ClassName();
        const auto dot = type.rfind('.');
        // Keeps only the part after the last dot: "A.Panel" with method "Close" gives
        // "Panel/Close". A name whose only dot comes first is left whole.
        if (dot != std::string::npos && dot != 0) type = type.substr(dot + 1);
        return type + "/" + (mMethodName.empty() ? "[delegate]" : mMethodName);
    }
    return mRawDelegate ? "[delegate]" : "";
}

// --- lists -------------------------------------------------------------------------------------

void EventDelegate::Execute(List* list) {
    if (!list) return;
    for (std::size_t i = 0; i < list->size();) {
        // A copy runs: the callback may change the list under it.
        EventDelegate d = (*list)[i];
        d.Execute();
        // The callback may have shortened the list, so the index is checked before the entry is
        // touched again.
        if (i >= list->size()) break;
        if (!(*list)[i].SameAs(d)) continue;  // the list changed: look at i again
        (*list)[i] = std::move(d);            // keeps the resolution
        // The entry goes even when `Execute` returned false. The index stays put after erasing
        // because the next entry has moved into its place.
        if ((*list)[i].oneShot) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool EventDelegate::IsValid(List* list) {
    if (!list) return false;
    return std::any_of(list->begin(), list->end(), [](EventDelegate& d) { return d.isValid(); });
}

EventDelegate* EventDelegate::Set(List* list, Callback cb) {
    if (!list) return nullptr;
    list->clear();
    list->emplace_back(std::move(cb));
    // Points into the list, so it should not be kept across later changes to the list.
    return &list->back();
}

void EventDelegate::Set(List* list, const EventDelegate& d) {
    if (!list) return;
    // The list is emptied before the copy is made, so `d` must not be one of its own entries.
    list->clear();
    list->push_back(d);
}

EventDelegate* EventDelegate::Add(List* list, Callback cb, bool oneShot) {
    if (!list) {
        Engine::Log::Warning("Attempting to add a callback to a list that's null");
        return nullptr;
    }
    for (EventDelegate& d : *list) {
        // An existing entry is returned as it is; its `oneShot` does not take the new value.
        if (d.Equals(cb)) return &d;
    }
    list->emplace_back(std::move(cb));
    list->back().oneShot = oneShot;
    return &list->back();
}

void EventDelegate::Add(List* list, const EventDelegate& ev) {
    Add(list, ev, ev.oneShot);
}

void EventDelegate::Add(List* list, const EventDelegate& ev, bool oneShot) {
    // Without both a target and a name there is nothing to rebuild from, so the stored callback is
    // added instead.
    if (ev.mRawDelegate || !ev.mTarget || ev.mMethodName.empty()) {
        Add(list, ev.mCachedCallback, oneShot);
        return;
    }
    if (!list) {
        Engine::Log::Warning("Attempting to add a callback to a list that's null");
        return;
    }
    for (const EventDelegate& d : *list) {
        if (d.Equals(ev)) return;
    }
    // Built anew from target and name so that no cached lookup comes along. The flag and
    // parameters follow because the constructor clears them; `Resolve` later keeps the parameters
    // if their count fits.
    EventDelegate copy(ev.mTarget.Get(), ev.mMethodName);
    copy.oneShot = oneShot;
    copy.mParameters = ev.mParameters;
    list->push_back(std::move(copy));
}

// Removes the first match only and returns whether there was one.
bool EventDelegate::Remove(List* list, const Callback& cb) {
    if (!list) return false;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& d) { return d.Equals(cb); });
    if (it == list->end()) return false;
    list->erase(it);
    return true;
}

bool EventDelegate::Remove(List* list, const EventDelegate& del) {
    if (!list) return false;
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& d) { return d.Equals(del); });
    if (it == list->end()) return false;
    list->erase(it);
    return true;
}

// Only the binding itself is exposed. The cached lookup is left out, since `Resolve` rebuilds it
// on the next use, and so is a code callback.
ENGINE_REFLECT(EventDelegate) {
    Engine::Class<EventDelegate::Parameter, Engine::MemberArgument>("EventDelegate.Parameter");
    Engine::Class<EventDelegate>("EventDelegate")
        .Field("mTarget", &EventDelegate::mTarget)
        .Field("mMethodName", &EventDelegate::mMethodName)
        .Field("mParameters", &EventDelegate::mParameters)
        .Field("oneShot", &EventDelegate::oneShot);
}
