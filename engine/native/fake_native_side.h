// A recording stand-in for the Java side, for tests: every call is recorded with its
// arguments, answers are scripted per method, and callbacks and events reach the proxy that
// the code under test handed over, after a number of frames and, when asked, from a worker
// thread (as the real Java side may).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/native/native_answer_schedule.h"
#include "engine/native/native_side.h"

namespace Engine {

class FakeNativeSide : public NativeSide {
public:
    struct Recorded {
        /// "static", "call", "new" or "raw".
        std::string kind;
        /// The class called (the target's class for instance and raw calls).
        std::string className;
        /// The method (the class again for "new").
        std::string method;
        NativeArgs args;
    };
    using Handler = std::function<NativeValue(const NativeArgs& args)>;

    FakeNativeSide() = default;
    ~FakeNativeSide() override;
    FakeNativeSide(const FakeNativeSide&) = delete;
    FakeNativeSide& operator=(const FakeNativeSide&) = delete;

    // --- scripting
    /// Answers static, instance and raw calls of `method` (any class), and "new" of a class
    /// of that name; unscripted calls return nothing and unscripted "new" a plain object.
    void On(std::string method, Handler handler);
    void Return(std::string method, NativeValue value);
    /// Makes `HasClass` answer false for this class (every class exists otherwise).
    void Hide(std::string className);
    /// A numbered answer for the proxy's "onCallback", `delayFrames` ticks after the next one.
    void Answer(std::int32_t id, std::string text, int delayFrames = 0);
    /// A named event for the proxy's "onEvent", likewise.
    void Event(std::string name, std::string text, int delayFrames = 0);
    /// Delivers answers from a worker thread (in order) instead of inside `Tick`.
    void DeliverOnWorker(bool on) { onWorker_ = on; }
    /// One frame: hands over every answer that is due, in the order they were scripted.
    void Tick();
    /// Blocks until the worker has delivered everything handed to it.
    void Drain();

    // --- records
    std::vector<Recorded> Calls() const { return calls_; }
    std::vector<Recorded> CallsOf(const std::string& method) const;
    /// The last proxy passed in any call.
    NativeProxyPtr Sink() const { return sink_; }

    // --- NativeSide
    bool HasClass(const std::string& className) override;
    NativeValue CallStatic(const std::string& className, const std::string& method,
                           const NativeArgs& args) override;
    NativeValue Call(const NativeObjectPtr& target, const std::string& method,
                     const NativeArgs& args) override;
    NativeObjectPtr New(const std::string& className, const NativeArgs& args) override;
    NativeMethodId GetMethodId(const std::string& className, const std::string& name,
                               const std::string& signature) override;
    NativeValue CallRaw(const NativeObjectPtr& target, const NativeMethodId& method,
                        const NativeArgs& args) override;

private:
    NativeValue Record(std::string kind, std::string className, std::string method,
                       const NativeArgs& args);
    void WorkerLoop();

    std::vector<Recorded> calls_;
    std::map<std::string, Handler> handlers_;
    std::set<std::string> hidden_;
    NativeProxyPtr sink_;
    NativeAnswerSchedule schedule_;
    bool onWorker_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<NativeProxyPtr, NativeAnswerSchedule::Item>> handed_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Engine
