/*
 * Checks that content fetched from a URL can be saved to a file named after the URL's hash and
 * served from there later without another fetch. A fake transport echoes each URL as the body, so
 * the text shows which request was answered, and a counter shows whether the web was used at all.
 * Loading does not write the file; the caller passes the finished request to SaveAsset.
 * Asynchronous loads need both the web manager and the load queue polled.
 */
#include <gtest/gtest.h>

#include "engine/net/web_request_manager.h"
#include "engine/net/web_transport.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/load_queue.h"
#include "framework/resources/u_resources.h"
#include "framework/resources/url_file_cache.h"
#include "framework/resources/url_hash.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Update;

namespace {

// A fake web answering every request with the URL's own text, counting fetches.
class UrlFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataPaths::SetPersistentDataPath(temp_.Path() / "data");
        auto transport = std::make_unique<Engine::FakeWebTransport>();
        transport->SetResponder([this](const Engine::WebRequest& r) {
            ++fetches_;
            return std::optional<Engine::WebResponse>(
                Engine::WebResponse{"", 200, {r.Url().begin(), r.Url().end()}});
        });
        // The clock stands still at zero, so no time passes for a request however often it is
        // polled.
        web_ =
            std::make_unique<Engine::WebRequestManager>([] { return 0.0; }, std::move(transport));
        UrlFileCache::UseWebRequests(web_.get());
        // A name prefix rather than a folder: the hash is appended directly, giving files such as
        // "ads/12_" followed by the number.
        dir_ = (temp_.Path() / "data" / "ads").string() + "/12_";
    }
    // The cache holds only a bare pointer to web_, so it is cleared before the fixture destroys
    // the manager.
    void TearDown() override { UrlFileCache::UseWebRequests(nullptr); }
    void PollAll() {
        for (int i = 0; i < 4; ++i) {
            // The web goes first in each round, so whatever its answer puts on the load queue can
            // be handled in the same round.
            web_->Poll();
            Engine::LoadQueue::Main().Poll();
        }
    }

    FrameworkTest::TempDir temp_;
    std::unique_ptr<Engine::WebRequestManager> web_;
    std::string dir_;
    int fetches_ = 0;
};

}  // namespace

TEST_F(UrlFileCacheTest, FetchSaveThenServeFromTheCacheFile) {
    const std::string url = "https://ads.example.com/图片/1.png";
    std::shared_ptr<CachedUrlRequest> got;
    UrlFileCache::LoadAssetAsync(dir_, url, [&](auto r) { got = r; });
    PollAll();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->FromCache());
    EXPECT_EQ(got->Error(), "");
    EXPECT_EQ(got->Text(), url);
    EXPECT_TRUE(UrlFileCache::SaveAsset(dir_, url, *got));

    const std::string file = dir_ + std::to_string(UrlTextHash(url));
    EXPECT_EQ(UrlFileCache::CacheFile(dir_, url), file);
    // The atomic replace leaves nothing else in the folder the next scan lists.
    EXPECT_EQ(Engine::FileSystem::ListFiles(temp_.Path() / "data" / "ads"),
              std::vector<std::filesystem::path>{file});

    const auto cached = UrlFileCache::LoadAsset(dir_, url);
    EXPECT_TRUE(cached->FromCache());
    EXPECT_EQ(cached->Text(), url);
    // Still one fetch after two loads: the second was served from the file alone.
    EXPECT_EQ(fetches_, 1);
    EXPECT_TRUE(UrlFileCache::SaveAsset(dir_, url, *cached));  // already there

    EXPECT_TRUE(UResources::RemoveAsset(dir_, url));
    EXPECT_FALSE(Engine::FileSystem::Exists(file));
    // Removing a file that is already gone also reports success.
    EXPECT_TRUE(UResources::RemoveAsset(dir_, url));
}

TEST_F(UrlFileCacheTest, OnlyHttpAndHttpsAreFetched) {
    // The file really exists, so a file URL that was let through would return its text instead of
    // the scheme error.
    Engine::FileSystem::WriteAllText(temp_.Path() / "secret.txt", "secret");
    for (std::string url : {"file://" + (temp_.Path() / "secret.txt").string(),
                            std::string("ftp://example.com/a.png"), std::string("/etc/hostname")}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UrlFileCache::LoadAsset(dir_, url)->Error(), Engine::WebRequest::kSchemeError);
        std::string error;
        UrlFileCache::LoadAssetAsync(dir_, url, [&](auto r) { error = r->Error(); });
        PollAll();
        EXPECT_EQ(error, Engine::WebRequest::kSchemeError);
    }
    // Refused URLs never reach the transport, neither through the synchronous nor the asynchronous
    // call.
    EXPECT_EQ(fetches_, 0);
}
