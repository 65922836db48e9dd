#include <gtest/gtest.h>

#include "framework/resources/url_hash.h"

using namespace ZPlugin::Update;

// Expected values from an independent implementation of the same walk over
// UTF-16 units; they name files on players' devices and must never change.
TEST(UrlHash, StableNamesIncludingNonAsciiAndSurrogates) {
    struct Case {
        std::string_view url;
        std::int32_t hash;
    };
    const Case cases[] = {
        {"", 371857150},
        {"a", 372029373},
        {"http://ads.example.com/pic/1.png", -1793562747},
        {"https://例子.测试/图片.png", -171030661},
        {"😀", 1126268081},  // one surrogate pair: both units count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlTextHash(c.url), c.hash);
    }
    EXPECT_EQ(UrlCacheFileName("/data/ads/7", "http://ads.example.com/pic/1.png"),
              "/data/ads/7-1793562747");
    // The walk stops at a zero unit, as the hash has always done.
    EXPECT_EQ(UrlTextHash(std::string_view("a\0b", 3)), UrlTextHash("a"));
}
