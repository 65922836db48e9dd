/*
 * Builds bundles in memory with BundleWriter and reads them back through AssetBundle, checking
 * names, types, scenes, unloading and refusals. Most tests start from one sample bundle; the
 * malformed ones change single fields of its bytes, so they depend on the exact binary layout and
 * on the sample's record count. The writer reports bad input as std::invalid_argument, the reader
 * as BundleFormatError. Asynchronous opens and loads go through a LoadQueue and finish only when
 * it is polled, with failures arriving as a null result and an error text instead of an exception.
 */
#include "engine/platform/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/platform/bundle_writer.h"

using Engine::AssetBundle;
using Engine::AssetTypeOf;
using Engine::BundleFormatError;
using Engine::BundleWriter;
using Engine::TextAsset;

namespace {

// Three assets and one scene make four records. The malformed-header cases count on that number,
// so adding a record here means adjusting them.
std::string SampleBundle() {
    return BundleWriter()
        .AddAsset("Shop", "json", R"({"shop":true})")
        .AddAsset("language", "txt", "zh")
        .AddAsset("Empty", "bytes", "")
        .AddScene("Scenes/Level_5.json", "json", R"({"scene":5})")
        .Build();
}

// Overwrites a little-endian field of a bundle.
std::string Patched(std::string bytes, std::size_t at, std::uint64_t value, int width) {
    // Lowest byte first: 4000 is 0x0FA0, so a width of 4 writes A0 0F 00 00. The string is a copy,
    // which leaves the caller's good bundle intact; at + width must stay within it.
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(AssetBundle, WrittenBundleReadsBackByNameAndType) {
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    // Assets are listed in the order they were added, with their original spelling, and scenes are
    // kept in a list of their own.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Shop", "language", "Empty"}));
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Scenes/Level_5.json"});
    EXPECT_EQ(bundle->SceneData("scenes/level_5.json"), R"({"scene":5})");
    EXPECT_EQ(bundle->SceneData("Shop"), "");  // an asset is not a scene

    auto shop = bundle->LoadAsset<TextAsset>("shop");  // names ignore ASCII case
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Name(), "Shop");
    EXPECT_EQ(shop->Text(), R"({"shop":true})");
    // An asset with no content is still an asset of size 0, unlike a missing name, which gives
    // null.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Empty")->Size(), 0u);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Missing"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Scenes/Level_5.json"), nullptr);
    // Same bytes in, same bytes out.
    EXPECT_EQ(SampleBundle(), SampleBundle());
}

class Picture : public Engine::AssetOf<Picture> {
public:
    static constexpr std::string_view kAssetTypeName = "Picture";
};

// Neither case throws: a content type without a loader and a loaded asset of another type both
// come back as null.
TEST(AssetBundle, ContentWithoutAFittingLoaderGivesNothing) {
    auto bundle = AssetBundle::LoadFromMemory(
        BundleWriter().AddAsset("Car", "nosuchkind", "px").AddAsset("Cfg", "json", "{}").Build());
    EXPECT_EQ(bundle->LoadAsset("Car", AssetTypeOf<Engine::Asset>()), nullptr);  // no loader
    EXPECT_EQ(bundle->LoadAsset("Cfg", AssetTypeOf<Picture>()), nullptr);        // wrong type
}

TEST(AssetBundle, UnloadKeepsLoadedAssets) {
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    auto shop = bundle->LoadAsset<TextAsset>("Shop");
    bundle->Unload();
    EXPECT_TRUE(bundle->IsUnloaded());
    // The loaded asset must hold its text independently of the bundle, whose bytes are gone by
    // now.
    EXPECT_EQ(shop->Text(), R"({"shop":true})");
    EXPECT_THROW(bundle->LoadAsset<TextAsset>("language"), std::logic_error);
    EXPECT_EQ(bundle->GetAllScenePaths().size(), 1u);  // the listing stays
}

TEST(AssetBundle, EveryTruncationIsAClearError) {
    const std::string good = SampleBundle();
    // Stops one short of the full size, since the complete bundle is valid. Length 0, the empty
    // input, is included.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(AssetBundle::LoadFromMemory(good.substr(0, n)), BundleFormatError) << n;
}

TEST(AssetBundle, MalformedHeadersAndRecordsAreRefused) {
    const std::string good = SampleBundle();
    const std::size_t firstRecord = Engine::BundleFormat::kHeaderSize;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each patched case changes one field, so a particular check has to catch it. The header holds
    // the version at 8, the count at 12, the table size at 16, a reserved field at 20 and the data
    // size at 24. A count of 0xFFFFFFFF must hit the record limit, while 4000 passes it and fails
    // against the table size. A count of 3 leaves the fourth record's bytes unclaimed. The size of
    // ~0 must not get through by overflowing when added to an offset.
    const Case cases[] = {
        {"garbage", std::string(200, 'x'), "not a bundle"},
        {"json", R"({"not":"a bundle"})", "not a bundle"},
        {"version", Patched(good, 8, 2, 4), "unsupported version"},
        {"huge count", Patched(good, 12, 0xFFFFFFFF, 4), "too many records"},
        {"count beyond table", Patched(good, 12, 4000, 4), "record table too small"},
        {"huge table", Patched(good, 16, 0xFFFFFFFF, 4), "truncated"},
        {"reserved", Patched(good, 20, 1, 4), "reserved"},
        {"huge data", Patched(good, 24, ~0ull, 8), "truncated"},
        {"trailing bytes", good + "!", "trailing bytes"},
        {"unknown kind", Patched(good, firstRecord, 7, 1), "unknown kind"},
        {"offset past data", Patched(good, firstRecord + 4, 1ull << 40, 8), "out of bounds"},
        {"size wraps", Patched(good, firstRecord + 12, ~0ull, 8), "out of bounds"},
        {"zero type length", Patched(good, firstRecord + 1, 0, 1), "content type"},
        {"type length past table", Patched(good, firstRecord + 2, 0xFFFF, 2),
         "truncated record table"},
        {"one record fewer", Patched(good, 12, 3, 4), "table size does not match"},
    };
    for (const Case& c : cases) {
        // A plain try block is used because the message matters too: a refusal for a different
        // reason means the intended check did not fire.
        try {
            AssetBundle::LoadFromMemory(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BundleFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(AssetBundle, BadNamesAndDuplicatesAreRefusedByReaderAndWriter) {
    // The writer refuses them up front...
    EXPECT_THROW(BundleWriter().AddAsset("", "json", ""), std::invalid_argument);
    EXPECT_THROW(BundleWriter().AddAsset("a\nb", "json", ""), std::invalid_argument);
    // C0 AF is an overlong encoding of a slash, which is not valid UTF-8.
    EXPECT_THROW(BundleWriter().AddAsset("\xC0\xAF", "json", ""), std::invalid_argument);
    EXPECT_THROW(BundleWriter().AddAsset("a", "JSON", ""), std::invalid_argument);
    EXPECT_THROW(BundleWriter().AddAsset("a", "../x", ""), std::invalid_argument);
    // Names clash when they differ only in ASCII case, even with different content types. Assets
    // and scenes are separate, so the same name in both is allowed below.
    EXPECT_THROW(BundleWriter().AddAsset("Shop", "json", "").AddAsset("SHOP", "png", ""),
                 std::invalid_argument);
    EXPECT_NO_THROW(BundleWriter().AddAsset("Shop", "json", "").AddScene("Shop", "json", ""));

    // ...and the reader refuses them in bytes that some other writer made.
    std::string dup =
        BundleWriter().AddAsset("Shop", "json", "").AddAsset("Shoq", "json", "").Build();
    const std::size_t secondName = dup.rfind("Shoq");
    // Turns "Shoq" into "ShoP", equal to "Shop" when case is ignored. The length stays the same,
    // so the rest of the layout remains valid and only the duplicate can be refused.
    dup[secondName + 3] = 'P';
    EXPECT_THROW(AssetBundle::LoadFromMemory(dup), BundleFormatError);
    std::string control = BundleWriter().AddAsset("Sh", "json", "").Build();
    control[control.rfind("Sh") + 1] = '\x01';
    EXPECT_THROW(AssetBundle::LoadFromMemory(control), BundleFormatError);
}

TEST(AssetBundle, AsyncOpenAndLoadCompleteAtThePoll) {
    Engine::LoadQueue queue;
    std::shared_ptr<AssetBundle> opened;
    auto good = AssetBundle::LoadFromMemoryAsync(
        SampleBundle(), [&](auto b) { opened = b; }, Engine::AssetLoaderRegistry::Main(), queue);
    auto bad =
        AssetBundle::LoadFromMemoryAsync("garbage", {}, Engine::AssetLoaderRegistry::Main(), queue);
    // Even with the bytes already in memory, completion waits for the poll.
    EXPECT_FALSE(good->isDone());
    queue.Poll();
    ASSERT_TRUE(good->isDone());
    EXPECT_EQ(good->GetBundle(), opened);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(bad->isDone());
    // The bad open was given no callback, so its outcome is read from the request alone.
    EXPECT_EQ(bad->GetBundle(), nullptr);
    EXPECT_NE(bad->Error().find("not a bundle"), std::string::npos);

    std::string text;
    auto load = opened->LoadAssetAsync(
        "language", AssetTypeOf<TextAsset>(),
        [&](auto a) { text = a ? Engine::AssetCast<TextAsset>(a)->Text() : "null"; }, queue);
    opened->Unload();  // the bytes go; the queued load then fails cleanly
    queue.Poll();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->GetAsset(), nullptr);
    EXPECT_NE(load->Error().find("unloaded"), std::string::npos);
    // The callback runs for a failed load too, with null, so callbacks must test their argument.
    EXPECT_EQ(text, "null");
}

}  // namespace
