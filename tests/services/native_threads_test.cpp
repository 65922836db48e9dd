// Answers and events that the Java side delivers from a thread of its own reach the game on
// the main thread, in order, on the same frames as answers delivered in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/support/native_fixture.h"

namespace {

using ZPlugin::Data::Json::JObjectPtr;

class NativeThreadsTest : public NativeTest::NativeFixture {};

TEST_F(NativeThreadsTest, AnswersFromAWorkerRunOnTheMainThreadInOrder) {
    Boot();
    fake->DeliverOnWorker(true);
    auto& native = Native();
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        native.ConnectSNS("n", [&seen, i](JObjectPtr o) {
            seen.push_back(std::to_string(i) + (o ? o->ToString() : "null"));
        });
        fake->Answer(native.nativeDelegate->cbID, R"({"Status":true})");
    }
    native.RegisterEvent("IAP.Result", [&seen](JObjectPtr) { seen.push_back("event"); });
    fake->Event("IAP.Result", "{}");
    Step();  // the worker gets them
    fake->Drain();
    EXPECT_TRUE(seen.empty());
    Step();  // drained: the event at once, the answers a frame later
    EXPECT_EQ(seen, std::vector<std::string>{"event"});
    Step();
    ASSERT_EQ(seen.size(), 21u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(seen[i + 1], std::to_string(i) + R"({"Status":true})");
}

}  // namespace
