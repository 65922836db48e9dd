/*
 * Checks that file URLs are turned into local paths and that reads of them report failure as text
 * in the request instead of throwing. A plain read is finished when it returns, while an
 * asynchronous one finishes only when its queue is polled, which is also when its callback runs.
 */
#include "engine/platform/file_request.h"

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(FileRequest, UrlsNameLocalFilesOnly) {
    const std::pair<const char*, std::optional<fs::path>> cases[] = {
        {"file:///data/Update/language", fs::path("/data/Update/language")},
        {"FILE:///a", fs::path("/a")},
        {"file://localhost/a/b", fs::path("/a/b")},
        {"file:////abs/cache/123", fs::path("//abs/cache/123")},
        {"/plain/path", fs::path("/plain/path")},
        {"file://otherhost/a", std::nullopt},
        {"http://example.com/a", std::nullopt},
        {"https://example.com/a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(Engine::LocalPathOfUrl(url), expected) << url;
}

TEST(FileRequest, ReadsReportErrorsAsTextAndAsyncOnesWaitForThePoll) {
    PlatformTest::TempFolder tmp;
    // StreamingAssetUrl names files below this folder, so it has to be set before the first URL is
    // built.
    Engine::DataPaths::SetAssetsPath(tmp.Path());
    Engine::FileSystem::CreateDirectories(tmp / "StreamingAssets");
    Engine::FileSystem::WriteAllText(tmp / "StreamingAssets" / "language.txt", "zh");

    auto found = Engine::ReadFileUrl(Engine::StreamingAssetUrl("language.txt"));
    EXPECT_TRUE(found->isDone());
    EXPECT_EQ(found->Error(), "");
    EXPECT_EQ(found->Text(), "zh");

    auto missing = Engine::ReadFileUrl(Engine::StreamingAssetUrl("missing.txt"));
    EXPECT_TRUE(missing->isDone());
    // The message must name the file, as the text is all a caller gets to find out what went
    // wrong.
    EXPECT_NE(missing->Error().find("missing.txt"), std::string::npos);
    EXPECT_EQ(Engine::ReadFileUrl("https://example.com/x")->Error(), "not a local file URL");

    Engine::LoadQueue queue;
    std::string seen;
    // The callback refers to the local string, which is declared first and still exists when the
    // poll runs it.
    auto later = Engine::ReadFileUrlAsync(
        Engine::StreamingAssetUrl("language.txt"), [&](auto r) { seen = r->Text(); }, queue);
    EXPECT_FALSE(later->isDone());
    queue.Poll();
    EXPECT_TRUE(later->isDone());
    EXPECT_EQ(seen, "zh");
    Engine::DataPaths::SetAssetsPath({});
}

}  // namespace
