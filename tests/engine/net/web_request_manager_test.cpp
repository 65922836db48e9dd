// The manager's own rules over a fake transport: one completion per request, in start order,
// time-outs on the engine's clock, abort, guarded completions, refused schemes and headers.
#include "engine/net/web_request_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace Engine {
namespace {

struct Fixture {
    double now = 0;
    FakeWebTransport* fake = nullptr;
    std::unique_ptr<WebRequestManager> manager;

    Fixture() {
        auto transport = std::make_unique<FakeWebTransport>();
        fake = transport.get();
        manager = std::make_unique<WebRequestManager>([this] { return now; }, std::move(transport));
    }
};

TEST(WebRequestManager, CompletesOncePerRequestInStartOrder) {
    Fixture f;
    std::vector<std::string> order;
    auto a = f.manager->Get("http://a.test/", 0,
                            [&](WebRequest& r) { order.push_back("a:" + r.Text()); });
    auto b = f.manager->Get("http://b.test/", 0,
                            [&](WebRequest& r) { order.push_back("b:" + r.Text()); });
    f.fake->Respond(*b, 200, "B");
    f.fake->Respond(*a, 200, "A");
    EXPECT_FALSE(a->IsDone()) << "answers land in the next poll, not between frames";
    f.manager->Poll();
    f.manager->Poll();
    EXPECT_EQ(order, (std::vector<std::string>{"a:A", "b:B"}));
    EXPECT_EQ(a->Error(), "");
    EXPECT_FLOAT_EQ(a->Progress(), 1);
    EXPECT_EQ(f.manager->ActiveCount(), 0u);
}

TEST(WebRequestManager, StatusOutside2xxIsAnErrorAndKeepsTheBody) {
    struct Case {
        long status;
        std::string error;
    };
    for (const Case& c : {Case{200, ""}, Case{204, ""}, Case{299, ""}, Case{199, "HTTP 199"},
                          Case{301, "HTTP 301"}, Case{404, "HTTP 404"}, Case{503, "HTTP 503"}}) {
        Fixture f;
        auto r = f.manager->Get("http://x.test/");
        f.fake->Respond(*r, c.status, "body");
        f.manager->Poll();
        EXPECT_EQ(r->Error(), c.error) << c.status;
        EXPECT_EQ(r->ResponseCode(), c.status);
        EXPECT_EQ(r->Text(), "body");
    }
}

TEST(WebRequestManager, TransportErrorIsHandedOn) {
    Fixture f;
    auto r = f.manager->Get("http://x.test/");
    f.fake->FailTransport(*r, "Couldn't connect to server");
    f.manager->Poll();
    EXPECT_EQ(r->Error(), "Couldn't connect to server");
    EXPECT_EQ(r->ResponseCode(), 0);
}

TEST(WebRequestManager, ResponseLimitDropsABodyPastIt) {
    struct Case {
        std::uint64_t limit;
        long status;
        std::string error;
    };
    for (const Case& c :
         {Case{0, 200, ""}, Case{11, 200, ""}, Case{10, 200, "Response too large"},
          Case{10, 404, "Response too large"}, Case{1, 200, "Response too large"}}) {
        Fixture f;
        auto get = f.manager->Get("http://x.test/", 0, {}, c.limit);
        auto post = f.manager->PostForm("http://x.test/", WebForm{}, 0, {}, c.limit);
        EXPECT_EQ(get->MaxResponseBytes(), c.limit);
        for (const auto& r : {get, post})
            f.fake->Respond(*r, c.status, "eleven byte");
        f.manager->Poll();
        for (const auto& r : {get, post}) {
            EXPECT_EQ(r->Error(), c.error) << c.limit;
            EXPECT_EQ(r->Bytes().empty(), !c.error.empty()) << c.limit;
        }
    }
}

TEST(WebRequestManager, TimeoutCountsOnTheEngineClockAndEndsTheTransfer) {
    Fixture f;
    f.now = 100;
    int calls = 0;
    auto r = f.manager->Get("http://x.test/", 5, [&](WebRequest&) { ++calls; });
    auto none = f.manager->Get("http://y.test/", 0);
    f.now = 104.99;
    f.manager->Poll();
    EXPECT_FALSE(r->IsDone());
    f.now = 105;
    f.manager->Poll();
    EXPECT_EQ(r->Error(), WebRequest::kTimeoutError);
    EXPECT_EQ(calls, 1);
    // The transfer was dropped: a late answer cannot reach the request any more.
    EXPECT_EQ(f.fake->Pending(), (std::vector<WebRequest*>{none.get()}));
    f.now = 1e9;
    f.manager->Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(none->IsDone()) << "time-out 0 waits as long as the transfer takes";
}

TEST(WebRequestManager, AbortEndsAtOnceAndCompletesInTheNextPoll) {
    Fixture f;
    int calls = 0;
    auto r = f.manager->Get("http://x.test/", 0, [&](WebRequest&) { ++calls; });
    r->Abort();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), WebRequest::kAbortedError);
    EXPECT_EQ(calls, 0);
    f.manager->Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(f.fake->Pending().empty());

    // Aborting a request that already finished changes nothing.
    auto done = f.manager->Get("http://x.test/");
    f.fake->Respond(*done, 200, "ok");
    f.manager->Poll();
    done->Abort();
    EXPECT_EQ(done->Error(), "");
}

TEST(WebRequestManager, AbortFromAnotherCompletionCancelsItsTransfer) {
    Fixture f;
    std::shared_ptr<WebRequest> second;
    auto first = f.manager->Get("http://x.test/1", 0, [&](WebRequest&) { second->Abort(); });
    second = f.manager->Get("http://x.test/2");
    f.fake->Respond(*first, 200, "");
    f.manager->Poll();
    EXPECT_EQ(second->Error(), WebRequest::kAbortedError);
    EXPECT_TRUE(f.fake->Pending().empty());
    EXPECT_EQ(f.manager->ActiveCount(), 0u);
}

TEST(WebRequestManager, ThrowingCompletionIsLoggedAndOthersStillRun) {
    Fixture f;
    Log::Capture log;
    bool secondRan = false;
    auto a = f.manager->Get("http://x.test/1", 0,
                            [](WebRequest&) { throw std::runtime_error("boom in completion"); });
    auto b = f.manager->Get("http://x.test/2", 0, [&](WebRequest&) { secondRan = true; });
    f.fake->Respond(*a, 200, "");
    f.fake->Respond(*b, 200, "");
    f.manager->Poll();
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom in completion"));
}

TEST(WebRequestManager, CompletionMayStartRequests) {
    Fixture f;
    std::shared_ptr<WebRequest> next;
    f.fake->SetResponder([](const WebRequest& r) -> std::optional<WebResponse> {
        return WebResponse{"", 200, std::vector<std::uint8_t>(r.Url().begin(), r.Url().end())};
    });
    auto first = f.manager->Get("http://x.test/1", 0,
                                [&](WebRequest&) { next = f.manager->Get("http://x.test/2"); });
    f.manager->Poll();
    ASSERT_TRUE(next);
    f.manager->Poll();
    EXPECT_EQ(next->Text(), "http://x.test/2");
}

TEST(WebRequestManager, OnlyHttpAndHttpsReachTheTransport) {
    for (const char* url : {"ftp://x.test/", "file:///etc/passwd", "gopher://x", "x.test/", ""}) {
        Fixture f;
        auto r = f.manager->Get(url);
        f.manager->Poll();
        EXPECT_EQ(r->Error(), WebRequest::kSchemeError) << url;
        EXPECT_TRUE(f.fake->Begun().empty()) << url;
    }
    Fixture f;
    f.manager->Get("HTTPS://x.test/");
    f.manager->Get("Http://x.test/");
    EXPECT_EQ(f.fake->Begun().size(), 2u);
}

TEST(WebRequestManager, PostsCarryFormFieldsAndHeadersInOrder) {
    Fixture f;
    WebForm form;
    form.AddField("z", "1");
    form.AddField("a", "x y&=%/\xE4\xB8\xAD");
    form.AddField("z", "");
    auto posted = f.manager->PostForm("http://x.test/", form);
    EXPECT_EQ(posted->Body(), "z=1&a=x+y%26%3D%25%2F%E4%B8%AD&z=");
    EXPECT_EQ(posted->Headers()[0].value, "application/x-www-form-urlencoded");

    auto raw =
        f.manager->Post("http://x.test/", std::string("\x00\x01", 2),
                        {{"Content-Type", "application/json"}, {"Content-Encoding", "deflate"}});
    ASSERT_EQ(raw->Headers().size(), 2u);
    EXPECT_EQ(raw->Headers()[1].name, "Content-Encoding");
    EXPECT_EQ(raw->Body().size(), 2u);

    auto untyped = f.manager->Post("http://x.test/", "b", {{"X-A", "1"}});
    EXPECT_EQ(untyped->Headers().back().value, "application/octet-stream");

    // The transport saw the same, in order.
    ASSERT_EQ(f.fake->Begun().size(), 3u);
    EXPECT_EQ(f.fake->Begun()[0].body, posted->Body());
    EXPECT_EQ(f.fake->Begun()[1].headers[0].value, "application/json");
    EXPECT_EQ(f.fake->Begun()[2].method, WebMethod::Post);
}

TEST(WebRequestManager, HeadersThatWouldForgeLinesAreRefused) {
    Fixture f;
    for (WebHeader bad : {WebHeader{"X-A", "1\r\nX-Injected: 1"}, WebHeader{"X-A", "1\n"},
                          WebHeader{"Bad Name", "1"}, WebHeader{"X:A", "1"}, WebHeader{"", "1"}}) {
        EXPECT_THROW(f.manager->Post("http://x.test/", "", {bad}), std::invalid_argument)
            << bad.name << "=" << bad.value;
    }
    EXPECT_TRUE(f.fake->Begun().empty());
}

}  // namespace
}  // namespace Engine
