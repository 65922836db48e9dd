// Web requests inside the frame: the manager polled from the frame's Poll slot on the engine's
// unscaled clock, a routine waiting for a request, and a time-out that runs while the game's
// time scale is 0.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/net/web_request_manager.h"

namespace Engine {
namespace {

class Fetcher : public Behaviour {
public:
    std::string got;
    std::int64_t resumedAt = -1;

    Routine Fetch(std::shared_ptr<WebRequest> request) {
        co_await WaitFor(request);
        got = request->Error().empty() ? request->Text() : request->Error();
        resumedAt = Time::frameCount();
    }
};

struct Frame {
    HeadlessRunner runner;
    FakeWebTransport* fake = nullptr;
    std::unique_ptr<WebRequestManager> web;

    Frame() {
        auto transport = std::make_unique<FakeWebTransport>();
        fake = transport.get();
        web = std::make_unique<WebRequestManager>(
            [] { return Time::realtimeSinceStartupAsDouble(); }, std::move(transport));
        runner.app().AddToSlot(FrameSlot::Poll, "web", [this] { web->Poll(); });
    }
};

TEST(WebRequestFrame, ARoutineWaitsForARequest) {
    Frame f;
    auto* fetcher = SceneObject::Create("fetcher")->AddComponent<Fetcher>();
    auto request = f.web->Get("http://x.test/level");
    fetcher->StartRoutine(fetcher->Fetch(request));
    f.runner.StepFrames(3);
    EXPECT_EQ(fetcher->resumedAt, -1);
    f.fake->Respond(*request, 200, "level data");
    ASSERT_TRUE(f.runner.StepUntil([&] { return fetcher->resumedAt >= 0; }, 5));
    EXPECT_EQ(fetcher->got, "level data");
}

TEST(WebRequestFrame, TimeoutRunsOnUnscaledTimeWhileTheGameIsPaused) {
    Frame f;
    Time::SetTimeScale(0);
    int calls = 0;
    double start = Time::realtimeSinceStartupAsDouble();
    auto request = f.web->Get("http://x.test/", 1.0, [&](WebRequest&) { ++calls; });
    ASSERT_TRUE(f.runner.StepUntil([&] { return calls > 0; }, 120));
    EXPECT_EQ(request->Error(), WebRequest::kTimeoutError);
    EXPECT_GE(Time::realtimeSinceStartupAsDouble() - start, 1.0);
    EXPECT_LT(Time::realtimeSinceStartupAsDouble() - start, 1.0 + 2.0 / 60);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace Engine
