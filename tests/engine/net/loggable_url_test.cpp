#include "engine/net/loggable_url.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* url;
    const char* loggable;
};

TEST(LoggableUrl, KeepsSchemeHostAndPortOnly) {
    const Case cases[] = {
        {"https://example.test/api/v1?token=SECRET#frag", "https://example.test"},
        {"http://user:SECRET@127.0.0.1:8080/path/SECRET?q=SECRET", "http://127.0.0.1:8080"},
        {"WSS://Host.Test:443/ws", "wss://Host.Test:443"},
        {"ws://[::1]:9000/chat", "ws://[::1]:9000"},
        {"https://a@b@host.test/x", "https://host.test"},
        {"https://host.test?SECRET", "https://host.test"},
        {"https://host.test#SECRET", "https://host.test"},
        {"", "<address>"},
        {"host.test/SECRET", "<address>"},
        {"://host.test", "<address>"},
        {"1http://host.test", "<address>"},
        {"https:///SECRET", "<address>"},
        {"https://SECRET@/x", "<address>"},
        {"ws:// host/SECRET", "<address>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::LoggableUrl(c.url), c.loggable) << c.url;
    }
}

}  // namespace
