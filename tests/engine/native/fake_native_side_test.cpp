// The recording fake: calls are recorded and answered as scripted, answers come after their
// delays, and answers from a worker thread reach the main thread in order through a locked
// queue, as the bridge's proxy will receive them.
#include "engine/native/fake_native_side.h"

#include <gtest/gtest.h>

#include "tests/engine/native/recording_proxy.h"

namespace Engine {
namespace {

using Testing::RecordingProxy;
using Lines = std::vector<std::string>;

TEST(FakeNativeSide, RecordsCallsAndAnswersAsScripted) {
    FakeNativeSide fake;
    fake.Return("getV", std::string("com.x.Bridge"));
    fake.On("getFunc", [](const NativeArgs& args) -> NativeValue {
        return std::get<std::int32_t>(args[0]) == 10 ? NativeValue(std::string("init"))
                                                     : NativeValue();
    });
    fake.Hide("com.x.Missing");
    EXPECT_TRUE(fake.HasClass("com.x.AppActivity"));
    EXPECT_FALSE(fake.HasClass("com.x.Missing"));
    EXPECT_EQ(fake.CallStatic("com.x.AppActivity", "getV", {2}),
              NativeValue(std::string("com.x.Bridge")));
    EXPECT_EQ(NativeString(fake.CallStatic("com.x.Bridge", "getFunc", {10})), "init");
    EXPECT_EQ(NativeString(fake.CallStatic("com.x.Bridge", "getFunc", {8})), std::nullopt);

    auto object = fake.New("com.x.Bridge", {});
    auto proxy = std::make_shared<RecordingProxy>("com.x.Callback");
    fake.Call(object, "setCallback", {NativeProxyPtr(proxy)});
    fake.Call(object, "login", {std::string("{}"), 4});
    EXPECT_EQ(fake.Sink(), proxy);
    auto logins = fake.CallsOf("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].kind, "call");
    EXPECT_EQ(logins[0].className, "com.x.Bridge");
    EXPECT_EQ(logins[0].args, (NativeArgs{std::string("{}"), 4}));
    EXPECT_EQ(fake.Calls().size(), 6u);
    EXPECT_THROW(fake.Call(nullptr, "login", {}), NativeException);
}

TEST(FakeNativeSide, AnswersAfterTheirDelays) {
    FakeNativeSide fake;
    auto proxy = std::make_shared<RecordingProxy>("cb");
    fake.Call(fake.New("b", {}), "setCallback", {NativeProxyPtr(proxy)});
    fake.Answer(1, "{}", 2);
    fake.Answer(2, "null");
    fake.Event("IAP.Result", "{}", 1);
    EXPECT_TRUE(proxy->Drain().empty());
    fake.Tick();
    EXPECT_EQ(proxy->Drain(), (Lines{"cb 2 null"}));
    fake.Tick();
    EXPECT_EQ(proxy->Drain(), (Lines{"event IAP.Result {}"}));
    fake.Tick();
    EXPECT_EQ(proxy->Drain(), (Lines{"cb 1 {}"}));
}

TEST(FakeNativeSide, WorkerAnswersReachTheMainThreadInOrder) {
    FakeNativeSide fake;
    auto proxy = std::make_shared<RecordingProxy>("cb");
    fake.Call(fake.New("b", {}), "setCallback", {NativeProxyPtr(proxy)});
    fake.DeliverOnWorker(true);
    Lines expected;
    for (int i = 0; i < 50; ++i) {
        fake.Answer(i, "{\"n\":" + std::to_string(i) + "}", i % 3);
        if (i % 10 == 0) fake.Event("Config.Update", std::to_string(i));
    }
    // Frame by frame, the main thread drains what the worker queued meanwhile.
    Lines drained;
    for (int frame = 0; frame < 4; ++frame) {
        fake.Tick();
        fake.Drain();
        for (std::string& line : proxy->Drain())
            drained.push_back(std::move(line));
    }
    // In script order within each frame; events had no delay, so they share the first one.
    for (int delay = 0; delay < 3; ++delay) {
        for (int i = 0; i < 50; ++i) {
            if (i % 3 == delay)
                expected.push_back("cb " + std::to_string(i) + " {\"n\":" + std::to_string(i) +
                                   "}");
            if (delay == 0 && i % 10 == 0)
                expected.push_back("event Config.Update " + std::to_string(i));
        }
    }
    EXPECT_EQ(drained, expected);
    for (std::thread::id id : proxy->Threads())
        EXPECT_NE(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace Engine
