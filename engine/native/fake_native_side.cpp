/*
 * Records each call made through it and replies from handlers scripted by method name. Scripted
 * answers and events wait in a schedule until Tick, which delivers them directly or queues them
 * for a worker thread. The mutex guards only that queue and its flags; records, handlers and the
 * current proxy are used without it, so calls and scripting belong on one thread.
 */
#include "engine/native/fake_native_side.h"

namespace Engine {

// The worker leaves only once its queue is empty, so items already handed over are still delivered
// before the join returns.
FakeNativeSide::~FakeNativeSide() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
}

void FakeNativeSide::On(std::string method, Handler handler) {
    handlers_[std::move(method)] = std::move(handler);
}

void FakeNativeSide::Return(std::string method, NativeValue value) {
    On(std::move(method), [value](const NativeArgs&) { return value; });
}

void FakeNativeSide::Hide(std::string className) {
    hidden_.insert(std::move(className));
}

void FakeNativeSide::Answer(std::int32_t id, std::string text, int delayFrames) {
    schedule_.Answer(id, std::move(text), delayFrames);
}

void FakeNativeSide::Event(std::string name, std::string text, int delayFrames) {
    schedule_.Event(std::move(name), std::move(text), delayFrames);
}

void FakeNativeSide::Tick() {
    std::vector<NativeAnswerSchedule::Item> due = schedule_.Tick();
    if (!onWorker_) {
        for (const auto& item : due)
            NativeAnswerSchedule::Deliver(sink_, item);
        return;
    }
    std::lock_guard lock(mutex_);
    // Started on first need, so a fake that delivers inside Tick never owns a thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    // Each item is paired with the proxy current at this moment; a proxy recorded later does not
    // redirect it.
    for (auto& item : due)
        handed_.emplace_back(sink_, std::move(item));
    changed_.notify_all();
}

void FakeNativeSide::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !handed_.empty(); });
        // Waking with an empty queue can only mean stopping_ is set.
        if (handed_.empty()) return;
        auto [sink, item] = std::move(handed_.front());
        handed_.pop_front();
        // Covers the gap in which an item has left the queue but is still being delivered, so
        // Drain does not return early.
        busy_ = true;
        // The lock is released during delivery, so the callback can run while Tick queues more
        // items.
        lock.unlock();
        NativeAnswerSchedule::Deliver(sink, item);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void FakeNativeSide::Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return handed_.empty() && !busy_; });
}

std::vector<FakeNativeSide::Recorded> FakeNativeSide::CallsOf(const std::string& method) const {
    std::vector<Recorded> out;
    for (const Recorded& call : calls_) {
        if (call.method == method) out.push_back(call);
    }
    return out;
}

NativeValue FakeNativeSide::Record(std::string kind, std::string className, std::string method,
                                   const NativeArgs& args) {
    for (const NativeValue& arg : args) {
        if (const auto* proxy = std::get_if<NativeProxyPtr>(&arg)) sink_ = *proxy;
    }
    // Stored before the handler runs, so a call whose handler throws is still on record.
    calls_.push_back({std::move(kind), std::move(className), method, args});
    auto it = handlers_.find(method);
    return it == handlers_.end() ? NativeValue() : it->second(args);
}

bool FakeNativeSide::HasClass(const std::string& className) {
    return !hidden_.contains(className);
}

NativeValue FakeNativeSide::CallStatic(const std::string& className, const std::string& method,
                                       const NativeArgs& args) {
    return Record("static", className, method, args);
}

NativeValue FakeNativeSide::Call(const NativeObjectPtr& target, const std::string& method,
                                 const NativeArgs& args) {
    if (!target) throw NativeException("call of " + method + " on a null object");
    return Record("call", target->ClassName(), method, args);
}

NativeObjectPtr FakeNativeSide::New(const std::string& className, const NativeArgs& args) {
    NativeValue made = Record("new", className, className, args);
    // A handler scripted under the class name can supply the object; any other result gives a
    // plain one.
    if (auto* object = std::get_if<NativeObjectPtr>(&made)) return *object;
    return std::make_shared<NativeObject>(className);
}

NativeMethodId FakeNativeSide::GetMethodId(const std::string& className, const std::string& name,
                                           const std::string& signature) {
    return {className, name, signature};
}

NativeValue FakeNativeSide::CallRaw(const NativeObjectPtr& target, const NativeMethodId& method,
                                    const NativeArgs& args) {
    if (!target) throw NativeException("raw call of " + method.name + " on a null object");
    return Record("raw", target->ClassName(), method.name, args);
}

}  // namespace Engine
