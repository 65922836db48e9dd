// The request list: one onDone per request (success, error or "TimeOut" on the real-time
// clock), progress after it, the frame's walk order, and guarded callbacks; against a loopback
// HTTPS server and, for frame order, the fake transport.
#include "framework/http/http_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/core/log.h"
#include "tests/framework/support/web_frames.h"

using FrameworkTest::WebFrames;
using ZPlugin::Http::HttpManager;

namespace {

// What one request reported, in order: "done:<error or ok>" and "progress:<p>".
struct Record {
    // Both callbacks write to this one list, which is what lets the tests check the order between
    // them.
    std::vector<std::string> events;
    int dones = 0;

    // The returned callbacks hold a pointer to this record, so it has to outlive the requests they
    // are passed to.
    ZPlugin::Http::OnHttpResponse Done() {
        return [this](const std::optional<std::string>& error, Engine::WebRequest&) {
            ++dones;
            events.push_back("done:" + error.value_or("ok"));
        };
    }
    ZPlugin::Http::OnProgress Progress() {
        return [this](float p) {
            // The cast drops the fraction, so 1.0 becomes 100 and anything less stays below it.
            events.push_back("progress:" + std::to_string(static_cast<int>(p * 100)));
        };
    }
};

struct LoopbackServer {
    Engine::Testing::LoopbackHttpServer server{true};
    // Counted on the server's threads and read by the test's thread, hence atomic.
    std::atomic<int> held{0};
    std::string base;

    LoopbackServer() {
        server->Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        server->Get("/missing",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server->Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            ++held;
            // Keeps the response back until the test opens the hold, so a request can stay pending
            // for as long as the test needs.
            server.Hold().Wait();
            res.set_content("late", "text/plain");
        });
        // Routes are registered before the server starts, so no request can arrive ahead of its
        // handler.
        base = server.Start();
    }
};

TEST(HttpManager, SuccessReportsDoneThenProgressOnceAndLeavesTheList) {
    LoopbackServer peer;
    WebFrames frames(WebFrames::Transport::Curl);
    Record r;
    HttpManager::SimpleGet(peer.base + "/ok", r.Done(), r.Progress());
    ASSERT_TRUE(frames.FramesUntil([&] { return r.dones > 0; }));
    // One more frame after the done callback gives a second report the chance to show up in the
    // count below.
    frames.Frame();
    // How many progress events come before the end depends on the transfer's speed, so just the
    // last two are compared.
    std::vector<std::string> tail(r.events.end() - 2, r.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"done:ok", "progress:100"}));
    EXPECT_EQ(r.dones, 1);
    EXPECT_EQ(HttpManager::ins().Count(), 0u);
}

TEST(HttpManager, ErrorsArriveAsTheRequestsErrorText) {
    LoopbackServer peer;
    WebFrames frames(WebFrames::Transport::Curl);
    Record missing, refused;
    HttpManager::SimpleGet(peer.base + "/missing", missing.Done(), {});
    // Nothing listens on port 1.
    HttpManager::SimpleGet("http://127.0.0.1:1/", refused.Done(), {});
    ASSERT_TRUE(frames.FramesUntil([&] { return missing.dones + refused.dones == 2; }));
    EXPECT_EQ(missing.events, (std::vector<std::string>{"done:HTTP 404"}));
    ASSERT_EQ(refused.events.size(), 1u);
    // The wording for a refused connection comes from the transport and may vary; it is enough
    // that there is an error and that its text is not empty.
    EXPECT_NE(refused.events[0], "done:ok");
    EXPECT_NE(refused.events[0], "done:");
}

TEST(HttpManager, TimeOutCountsRealTimeAndIsReportedOnce) {
    LoopbackServer peer;
    WebFrames frames(WebFrames::Transport::Curl);
    Record timed, patient;
    HttpManager::Get(peer.base + "/held", timed.Done(), {}, 20);
    HttpManager::Get(peer.base + "/held", patient.Done(), {}, 0);
    // Both handlers must be waiting on the hold before the clock is pushed forward, so that the
    // time-out is measured against transfers that are really under way.
    ASSERT_TRUE(frames.FramesUntil([&] { return peer.held == 2; }, 3000, 0.001));
    // Whole seconds from here: the time-out falls due on the 20th second after the start.
    for (int second = 0; second < 19; ++second)
        frames.Frame(1.0);
    // After 19 whole seconds the limit of 20 is not reached. The next frame passes it, and the one
    // after that checks that the report is not repeated.
    EXPECT_EQ(timed.dones, 0);
    frames.Frame(1.0);
    frames.Frame(1.0);
    EXPECT_EQ(timed.events, (std::vector<std::string>{"done:TimeOut"}));
    for (int second = 0; second < 1000; ++second)
        frames.Frame(1.0);
    EXPECT_EQ(patient.dones, 0) << "time-out 0 waits as long as the transfer takes";

    // Releases both handlers, including the one whose request has already timed out.
    peer.server.Hold().Open();
    ASSERT_TRUE(frames.FramesUntil([&] { return patient.dones == 1; }));
    // Waits for the timed-out transfer to finish as well; the extra frame then lets the list see
    // its end, which must not lead to a second done.
    ASSERT_TRUE(frames.FramesUntil([&] { return frames.Web().ActiveCount() == 0; }));
    frames.Frame();
    EXPECT_EQ(patient.events, (std::vector<std::string>{"done:ok"}));
    EXPECT_EQ(timed.dones, 1) << "the transfer's later end is ignored";
}

TEST(HttpManager, RequestStartedByACallbackIsWalkedInTheSameFrame) {
    WebFrames frames(WebFrames::Transport::Fake);
    frames.Fake().SetResponder([](const Engine::WebRequest&) {
        return Engine::WebResponse{"", 200, {}};
    });
    std::vector<std::string> order;
    HttpManager::SimpleGet(
        "http://a.test/",
        [&](const std::optional<std::string>&, Engine::WebRequest&) {
            order.push_back("a done");
            // Adds to the list while the list is being walked, so the walk has to cope with growth
            // and reach entries appended behind it.
            HttpManager::SimpleGet(
                "http://c.test/",
                [&](const std::optional<std::string>&, Engine::WebRequest&) {
                    order.push_back("c done");
                },
                [&](float) { order.push_back("c progress"); });
        },
        [&](float) { order.push_back("a progress"); });
    HttpManager::SimpleGet(
        "http://b.test/",
        [&](const std::optional<std::string>&, Engine::WebRequest&) { order.push_back("b done"); },
        [&](float) { order.push_back("b progress"); });
    // Nothing is answered during this first walk, so whatever progress it reports is cleared away
    // before the order is checked.
    frames.Frame();  // the list walks first, then the transport answers
    order.clear();
    frames.Frame();
    // The new request lands behind b and is still reached in this walk. It can report progress but
    // not done, because the transport answers after the walk; its done follows in the next frame.
    EXPECT_EQ(order, (std::vector<std::string>{"a done", "a progress", "b done", "b progress",
                                               "c progress"}));
    frames.Frame();
    EXPECT_EQ(order.back(), "c progress");
    EXPECT_EQ(order[order.size() - 2], "c done");
}

TEST(HttpManager, ThrowingCallbacksAreLoggedOnceAndTheOthersStillRun) {
    WebFrames frames(WebFrames::Transport::Fake);
    frames.Fake().SetResponder([](const Engine::WebRequest&) {
        return Engine::WebResponse{"", 200, {}};
    });
    Engine::Log::Capture log;
    int throwingDone = 0, throwingProgress = 0;
    Record quiet;
    HttpManager::SimpleGet("http://a.test/",
                           [&](const std::optional<std::string>&, Engine::WebRequest&) {
                               // Counted before the throw, so a callback that was wrongly run
                               // again would show as 2.
                               ++throwingDone;
                               throw std::runtime_error("done broke");
                           },
                           {});
    // An empty done callback is allowed. This progress callback throws on every call, and the
    // request must still run to its end and leave the list.
    HttpManager::SimpleGet("http://b.test/", {}, [&](float) {
        ++throwingProgress;
        throw std::runtime_error("progress broke");
    });
    HttpManager::SimpleGet("http://c.test/", quiet.Done(), quiet.Progress());
    for (int i = 0; i < 5; ++i)
        frames.Frame();
    EXPECT_EQ(throwingDone, 1);
    // One frame of progress at 0, then done and the final progress in the next: the failing
    // neighbours neither delay nor drop its reports.
    EXPECT_EQ(quiet.events, (std::vector<std::string>{"progress:0", "done:ok", "progress:100"}));
    // Each throw is logged once. The number of progress calls is not fixed here, so the expected
    // count is built from the counter plus the single done.
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception),
              static_cast<std::size_t>(1 + throwingProgress));
    EXPECT_EQ(HttpManager::ins().Count(), 0u);
}

}  // namespace
