// Web requests over libcurl against cpp-httplib servers on loopback: the wire form of GET and
// POST, status errors, time-outs against a stalled server, many requests side by side,
// progress, and the security rules (schemes, redirects, TLS verification).
#include "engine/net/curl_web_transport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "engine/net/web_request_manager.h"
#include "tests/engine/net/loopback_http_server.h"

namespace Engine {
namespace {

using Testing::LoopbackHttpServer;
using Testing::TestDataPath;
using namespace std::chrono_literals;

struct Client {
    double now = 0;
    WebRequestManager manager;

    explicit Client(CurlWebSettings settings = {})
        : manager([this] { return now; }, std::make_unique<CurlWebTransport>(settings)) {}

    // Real sockets: bounded by a count of polls, each waiting at most 10 ms for activity.
    bool PollUntil(const std::function<bool()>& done, int rounds = 3000) {
        for (int i = 0; i < rounds; ++i) {
            manager.Poll();
            if (done()) return true;
            manager.WaitForActivity(10ms);
        }
        return false;
    }
    bool Finish(const std::shared_ptr<WebRequest>& r) {
        return PollUntil([&] { return r->IsDone() && manager.ActiveCount() == 0; });
    }
};

// A test whose server is never used stops it straight after starting it; that stop must end
// the serving thread even when the thread has barely begun.
TEST(LoopbackHttpServer, StoppedStraightAfterStartingItEnds) {
    for (int i = 0; i < 50; ++i) {
        LoopbackHttpServer server(i % 2 == 1);
        server.Start();
        server.Stop();
    }
}

TEST(CurlWebTransport, GetReturnsBodyAndCompletesOnce) {
    LoopbackHttpServer server;
    server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("hi\0there", 8), "application/octet-stream");
    });
    std::string base = server.Start();
    Client client;
    int calls = 0;
    auto r = client.manager.Get(base + "/hello", 0, [&](WebRequest&) { ++calls; });
    ASSERT_TRUE(client.Finish(r));
    client.manager.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_EQ(r->Text(), std::string("hi\0there", 8));
    EXPECT_FLOAT_EQ(r->Progress(), 1);
}

// libcurl comes with the first request, not with the program or the transport.
TEST(CurlWebTransport, LibcurlIsLoadedWithTheFirstRequest) {
    auto loaded = [] {
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    if (loaded()) GTEST_SKIP() << "an earlier test of this process loaded libcurl";
    LoopbackHttpServer server;
    server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    std::string base = server.Start();
    Client client;
    client.manager.Poll();
    client.manager.WaitForActivity(10ms);
    EXPECT_FALSE(loaded());
    auto r = client.manager.Get(base + "/hello", 0, nullptr);
    ASSERT_TRUE(client.Finish(r));
    EXPECT_TRUE(loaded());
    EXPECT_EQ(r->Text(), "hi");
}

TEST(CurlWebTransport, PostsArriveAsSent) {
    LoopbackHttpServer server;
    // Handed from the server's threads; the socket orders them, but only a lock says so.
    std::mutex seen;
    httplib::Request form, raw;
    server->Post("/form", [&](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(seen);
        form = req;
    });
    server->Post("/raw", [&](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(seen);
        raw = req;
    });
    std::string base = server.Start();
    Client client;

    WebForm fields;
    fields.AddField("zeta", "1");
    fields.AddField("alpha", "a b&c");
    fields.AddField("mid", "\xE4\xB8\xAD");
    auto f = client.manager.PostForm(base + "/form", fields);
    std::string body("\x78\x00\x9c\xff{\"P\":{}}", 12);
    auto r = client.manager.Post(base + "/raw", body,
                                 {{"Content-Type", "application/json"}, {"X-Body-Kind", "opaque"}});
    ASSERT_TRUE(client.PollUntil([&] { return f->IsDone() && r->IsDone(); }));
    std::lock_guard lock(seen);
    EXPECT_EQ(f->Error(), "");
    EXPECT_EQ(form.body, "zeta=1&alpha=a+b%26c&mid=%E4%B8%AD");
    EXPECT_EQ(form.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    // httplib parses form bodies: the fields come back in the order they were sent.
    ASSERT_EQ(form.params.size(), 3u);
    EXPECT_EQ(form.get_param_value("alpha"), "a b&c");

    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(raw.body, body);
    EXPECT_EQ(raw.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(raw.get_header_value("X-Body-Kind"), "opaque");
    EXPECT_EQ(raw.get_header_value("Content-Length"), "12");
    EXPECT_FALSE(raw.has_header("Transfer-Encoding"));
    EXPECT_FALSE(raw.has_header("Expect"));
    EXPECT_FALSE(raw.has_header("Accept-Encoding"));
}

TEST(CurlWebTransport, StatusAndTransportErrors) {
    LoopbackHttpServer server;
    server->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server->Get("/broken",
                [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    std::string base = server.Start();
    int closedPort = server.Port();
    Client client;
    auto missing = client.manager.Get(base + "/missing");
    auto broken = client.manager.Get(base + "/broken");
    ASSERT_TRUE(client.PollUntil([&] { return client.manager.ActiveCount() == 0; }));
    EXPECT_EQ(missing->Error(), "HTTP 404");
    EXPECT_EQ(missing->Text(), "not here");
    EXPECT_EQ(broken->Error(), "HTTP 500");

    server.Stop();
    auto refused = client.manager.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    ASSERT_TRUE(client.Finish(refused));
    EXPECT_NE(refused->Error(), "");
    EXPECT_EQ(refused->ResponseCode(), 0);
}

TEST(CurlWebTransport, StalledServerTimesOutOnTheEngineClockOnly) {
    LoopbackHttpServer server;
    std::atomic<int> arrived = 0;
    server->Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        ++arrived;
        server.Hold().Wait();
        res.set_content("late", "text/plain");
    });
    std::string base = server.Start();
    Client client;
    int calls = 0;
    auto timed = client.manager.Get(base + "/stall", 20, [&](WebRequest&) { ++calls; });
    auto patient = client.manager.Get(base + "/stall", 0);
    ASSERT_TRUE(client.PollUntil([&] { return arrived == 2; }));
    client.now = 19.5;
    client.manager.Poll();
    EXPECT_FALSE(timed->IsDone());
    client.now = 20;
    client.manager.Poll();
    EXPECT_EQ(timed->Error(), WebRequest::kTimeoutError);
    EXPECT_EQ(calls, 1);
    client.now = 10000;
    client.manager.Poll();
    EXPECT_FALSE(patient->IsDone());

    server.Hold().Open();
    ASSERT_TRUE(client.Finish(patient));
    EXPECT_EQ(patient->Text(), "late");
    EXPECT_EQ(calls, 1) << "the timed-out request is never reported again";
}

TEST(CurlWebTransport, LowSpeedLimitEndsATransferThatStopsSending) {
    LoopbackHttpServer server;
    server->Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100, "text/plain",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) {
                                         sink.write("0123456789", 10);
                                         return true;
                                     }
                                     server.Hold().Wait();
                                     return false;
                                 });
    });
    std::string base = server.Start();
    CurlWebSettings settings;
    settings.lowSpeedSeconds = 1;
    settings.lowSpeedBytesPerSecond = 1000;
    Client client(settings);
    auto r = client.manager.Get(base + "/trickle");
    ASSERT_TRUE(client.Finish(r));
    EXPECT_NE(r->Error(), "");
    EXPECT_NE(r->Error(), WebRequest::kTimeoutError);
}

TEST(CurlWebTransport, HundredRequestsSideBySide) {
    LoopbackHttpServer server;
    server->Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("reply " + req.matches[1].str(), "text/plain");
    });
    std::string base = server.Start();
    // The test server's listen queue is short (5): more connections at once would see their
    // first packets dropped and resent seconds later. All hundred still run side by side.
    CurlWebSettings settings;
    settings.maxConnections = 4;
    Client client(settings);
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<int> completed;
    for (int i = 0; i < 100; ++i) {
        requests.push_back(
            client.manager.Get(base + "/n/" + std::to_string(i), 0,
                               [&completed, i](WebRequest&) { completed.push_back(i); }));
    }
    ASSERT_TRUE(client.PollUntil([&] { return client.manager.ActiveCount() == 0; }));
    ASSERT_EQ(completed.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(requests[i]->Text(), "reply " + std::to_string(i));
    }
}

TEST(CurlWebTransport, ProgressFollowsAKnownLengthAndStaysZeroWithoutOne) {
    LoopbackHttpServer server;
    Testing::Gate known, chunked;
    server->Get("/known", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(8, "text/plain",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) {
                                         sink.write("1234", 4);
                                     } else {
                                         known.Wait();
                                         sink.write("5678", 4);
                                     }
                                     return true;
                                 });
    });
    server->Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write("1234", 4);
            } else {
                chunked.Wait();
                sink.done();
            }
            return true;
        });
    });
    std::string base = server.Start();
    Client client;
    auto k = client.manager.Get(base + "/known");
    auto c = client.manager.Get(base + "/chunked");
    ASSERT_TRUE(client.PollUntil([&] { return k->Progress() == 0.5f; }));
    EXPECT_FALSE(k->IsDone());
    known.Open();
    ASSERT_TRUE(client.PollUntil([&] { return k->IsDone(); }));
    EXPECT_FLOAT_EQ(k->Progress(), 1);
    EXPECT_FALSE(c->IsDone());
    EXPECT_EQ(c->Progress(), 0);
    chunked.Open();
    ASSERT_TRUE(client.Finish(c));
    EXPECT_EQ(c->Text(), "1234");
    EXPECT_FLOAT_EQ(c->Progress(), 1);
}

TEST(CurlWebTransport, AbortStopsARunningTransfer) {
    LoopbackHttpServer server;
    std::atomic<int> arrived = 0;
    server->Get("/stall", [&](const httplib::Request&, httplib::Response&) {
        ++arrived;
        server.Hold().Wait();
    });
    std::string base = server.Start();
    Client client;
    auto r = client.manager.Get(base + "/stall");
    ASSERT_TRUE(client.PollUntil([&] { return arrived == 1; }));
    r->Abort();
    client.manager.Poll();
    EXPECT_EQ(r->Error(), WebRequest::kAbortedError);
    EXPECT_EQ(client.manager.ActiveCount(), 0u);
}

TEST(CurlWebTransport, ResponseLimitEndsTheTransferAndDropsTheBytes) {
    LoopbackHttpServer server;
    server->Get("/exact", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'x'), "application/octet-stream");
    });
    // Declares a gigabyte and sends four bytes: only the declared length can refuse it.
    server->Get("/declared", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(std::size_t{1} << 30, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write("1234", 4);
                                     server.Hold().Wait();
                                     return false;
                                 });
    });
    // No length and no end: only counting the bytes can stop it.
    server->Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [](size_t, httplib::DataSink& sink) {
                                             std::string chunk(64 * 1024, 'y');
                                             return sink.write(chunk.data(), chunk.size());
                                         });
    });
    server->Post("/form", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) return sink.write("0123456789", 10);
            sink.done();
            return true;
        });
    });
    std::string base = server.Start();
    Client client;
    struct Case {
        std::string path;
        bool post;
        std::uint64_t limit;
        std::string error;
        std::size_t bytes;
    };
    std::vector<Case> cases = {
        {"/exact", false, 1000, "", 1000},
        {"/exact", false, 999, "Response too large", 0},
        {"/exact", false, 0, "", 1000},
        {"/declared", false, 1000, "Response too large", 0},
        {"/endless", false, 1 << 20, "Response too large", 0},
        {"/form", true, 10, "", 10},
        {"/form", true, 9, "Response too large", 0},
    };
    for (const Case& c : cases) {
        auto r = c.post ? client.manager.PostForm(base + c.path, WebForm{}, 0, {}, c.limit)
                        : client.manager.Get(base + c.path, 0, {}, c.limit);
        ASSERT_TRUE(client.Finish(r)) << c.path << " " << c.limit;
        EXPECT_EQ(r->Error(), c.error) << c.path << " " << c.limit;
        EXPECT_EQ(r->Bytes().size(), c.bytes) << c.path << " " << c.limit;
    }
}

struct TlsServers {
    LoopbackHttpServer https{true};
    LoopbackHttpServer http;
    std::string secure, plain;

    TlsServers() {
        https->Get("/secret", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("tls ok", "text/plain");
        });
        https->Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(secure + "/secret");
        });
        https->Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain + "/open");
        });
        https->Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        http->Get("/open", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("plain", "text/plain");
        });
        http->Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain + "/open");
        });
        secure = https.Start();
        plain = http.Start();
    }
};

TEST(CurlWebTransport, TlsIsVerifiedAndRedirectsGoToHttpsOnly) {
    TlsServers servers;
    CurlWebSettings trusted;
    trusted.certificateAuthorityFile = TestDataPath("ca.pem");
    Client client(trusted);
    struct Case {
        std::string url;
        bool ok;
        std::string text;
    };
    std::vector<Case> cases = {
        {servers.secure + "/secret", true, "tls ok"},
        {"https://localhost:" + std::to_string(servers.https.Port()) + "/secret", true, "tls ok"},
        {servers.secure + "/to-https", true, "tls ok"},
        {servers.secure + "/to-http", false, ""},
        {servers.plain + "/to-http", false, ""},
        {servers.secure + "/loop", false, ""},
        {servers.plain + "/open", true, "plain"},
    };
    for (const Case& c : cases) {
        auto r = client.manager.Get(c.url);
        ASSERT_TRUE(client.Finish(r)) << c.url;
        EXPECT_EQ(r->Error().empty(), c.ok) << c.url << ": " << r->Error();
        if (c.ok) {
            EXPECT_EQ(r->Text(), c.text) << c.url;
        } else {
            EXPECT_NE(r->Text(), "plain") << c.url << " followed a redirect to http";
        }
    }

    // Without the test authority the system store is used, and it does not know this server.
    Client untrusting;
    auto r = untrusting.manager.Get(servers.secure + "/secret");
    ASSERT_TRUE(untrusting.Finish(r));
    EXPECT_NE(r->Error(), "");
    EXPECT_TRUE(r->Bytes().empty());
}

}  // namespace
}  // namespace Engine
