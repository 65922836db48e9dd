/*
 * Runs AssetStore against a temporary folder: typed loads by path, sharing, asynchronous loads and
 * names that differ only in case. Paths are given without extension; the file's extension selects
 * the loader, and the resulting asset is returned only if it fits the requested type. A missing or
 * unfitting asset gives null, while a loader's exception reaches a direct caller but becomes a
 * logged error on an asynchronous request. Asynchronous work sits in a LoadQueue until Poll, and
 * may still be there when its store is destroyed. The last test applies the collision check to the
 * project's own resources.
 */
#include "engine/platform/asset_store.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
using Engine::Asset;
using Engine::AssetStore;
using Engine::AssetTypeOf;
using Engine::TextAsset;

namespace {

// A stand-in for a module's own asset type, loaded from ".png" files.
class Picture : public Engine::AssetOf<Picture> {
public:
    static constexpr std::string_view kAssetTypeName = "Picture";
    explicit Picture(std::size_t size) : size(size) {}
    std::size_t size;
};
// Naming Picture as the base makes a Sprite acceptable wherever a Picture is requested, but not
// the reverse.
class Sprite : public Engine::AssetOf<Sprite, Picture> {
public:
    static constexpr std::string_view kAssetTypeName = "Sprite";
    using AssetOf::AssetOf;
};

// Members are destroyed in reverse order, so the store goes before the queue, the loaders and the
// folder it was built with. Keep it last.
struct AssetStoreTest : ::testing::Test {
    PlatformTest::TempFolder tmp;
    Engine::AssetLoaderRegistry loaders;
    Engine::LoadQueue queue;
    std::unique_ptr<AssetStore> store;

    // Creates missing parent folders first, so tests can name nested paths freely. Files added
    // after the store was built need a Rescan before they are looked up.
    void Put(const std::string& relative, const std::string& content) {
        Engine::FileSystem::CreateDirectories((tmp / relative).parent_path());
        Engine::FileSystem::WriteAllText(tmp / relative, content);
    }
    void SetUp() override {
        loaders.Register<Picture>({"png"}, [](const Engine::AssetSource& s) {
            // This content stands for an undecodable file. The message includes the source's path,
            // which still has its extension, and later checks look for it.
            if (s.bytes == "broken")
                throw std::runtime_error("cannot decode " + std::string(s.path));
            return std::make_shared<Picture>(s.bytes.size());
        });
        loaders.Register<Sprite>(
            {"sprite"}, [](const Engine::AssetSource&) { return std::make_shared<Sprite>(1); });
        Put("UI/GameBoard.json", R"({"name":"GameBoard"})");
        // The length is given explicitly because the content has a zero byte in the middle, where
        // a plain C string would end.
        Put("ClientConfig.bytes", std::string("\x01\x00\x02", 3));
        Put("Prefabs/Cars/Car1R.png", "pixels");
        Put("UI/Coin.sprite", "");
        Put("UI/Broken.png", "broken");
        Put("UI/.hidden.txt", "no");
        // Made after the files are written, so they are there when the store first looks at the
        // folder.
        store = std::make_unique<AssetStore>(tmp.Path(), loaders, queue);
    }
};

TEST_F(AssetStoreTest, TypedLoadsByPath) {
    struct Case {
        const char* path;
        const Engine::AssetType& type;
        const char* expectType;  // null: nothing
    };
    // A load succeeds when the asset's type is the requested one or derived from it, and the last
    // column names the actual type. UI/.hidden.txt does exist on disk, so its null shows that
    // hidden files are left out.
    const Case cases[] = {
        {"UI/GameBoard", AssetTypeOf<TextAsset>(), "TextAsset"},
        {"UI/GameBoard", AssetTypeOf<Asset>(), "TextAsset"},
        {"ui/GAMEBOARD", AssetTypeOf<TextAsset>(), "TextAsset"},  // ASCII case is ignored
        {"ClientConfig", AssetTypeOf<TextAsset>(), "TextAsset"},
        {"Prefabs/Cars/Car1R", AssetTypeOf<Picture>(), "Picture"},
        {"Prefabs/Cars/Car1R", AssetTypeOf<Asset>(), "Picture"},
        {"UI/Coin", AssetTypeOf<Picture>(), "Sprite"},              // a derived type is a Picture
        {"Prefabs/Cars/Car1R", AssetTypeOf<TextAsset>(), nullptr},  // wrong type
        {"Prefabs/Cars/Car1R", AssetTypeOf<Sprite>(), nullptr},     // a base is not a derived
        {"UI/GameBoard.json", AssetTypeOf<Asset>(), nullptr},       // paths carry no extension
        {"UI/Missing", AssetTypeOf<Asset>(), nullptr},
        {"UI/.hidden", AssetTypeOf<Asset>(), nullptr},
        {"../UI/GameBoard", AssetTypeOf<Asset>(), nullptr},
    };
    for (const Case& c : cases) {
        auto asset = store->Load(c.path, c.type);
        if (!c.expectType) {
            EXPECT_EQ(asset, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(asset, nullptr) << c.path;
        EXPECT_EQ(asset->Type().Name(), c.expectType) << c.path;
    }
    auto board = store->Load<TextAsset>("UI/GameBoard");
    EXPECT_EQ(board->Name(), "GameBoard");
    EXPECT_EQ(board->Text(), R"({"name":"GameBoard"})");
    // All three bytes must come back, including the zero.
    EXPECT_EQ(store->Load<TextAsset>("ClientConfig")->Bytes(),
              (std::vector<std::uint8_t>{1, 0, 2}));
}

TEST_F(AssetStoreTest, CastToAnotherTypeIsAnError) {
    auto picture = store->Load("Prefabs/Cars/Car1R");
    // Asking for the wrong type in Load gives null, but casting an asset already in hand throws. A
    // null asset casts to null without an error.
    EXPECT_THROW(Engine::AssetCast<TextAsset>(picture), Engine::InvalidCastError);
    EXPECT_EQ(Engine::AssetCast<Picture>(picture)->size, 6u);
    EXPECT_EQ(Engine::AssetCast<TextAsset>(nullptr), nullptr);
}

TEST_F(AssetStoreTest, LoadsShareOneAssetWhileItIsHeld) {
    auto a = store->Load<TextAsset>("UI/GameBoard");
    // Holding the first result keeps the asset alive, so a second load, even in another spelling,
    // must return the same object and not an equal copy.
    EXPECT_EQ(a, store->Load<TextAsset>("ui/gameboard"));
    EXPECT_THROW(store->Load("UI/Broken"), std::runtime_error);  // a loader's error reaches us
}

TEST_F(AssetStoreTest, AsyncLoadsCompleteAtThePollInOrder) {
    std::vector<std::string> done;
    auto first =
        store->LoadAsync<TextAsset>("UI/GameBoard", [&](auto a) { done.push_back(a->Name()); });
    // Both requests are queued before the poll, and their callbacks must run in the order of the
    // requests.
    auto missing = store->LoadAsync("UI/Missing", AssetTypeOf<Asset>(), [&](auto a) {
        done.push_back(a ? "found" : "null");
        // A load started by a completion waits for the next poll.
        store->LoadAsync("UI/Coin", AssetTypeOf<Asset>(),
                         [&](auto a) { done.push_back(a->Name()); });
    });
    EXPECT_FALSE(first->isDone());
    EXPECT_TRUE(done.empty());

    queue.Poll();
    // "Coin" must not be here yet: the poll handles only what was queued when it began, so
    // callbacks that keep starting loads cannot hold it in a loop.
    EXPECT_EQ(done, (std::vector<std::string>{"GameBoard", "null"}));
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(first->As<TextAsset>()->Name(), "GameBoard");
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->GetAsset(), nullptr);
    // Not finding an asset is an ordinary result: null with an empty error text. The text is
    // filled when a loader throws or the store is gone.
    EXPECT_TRUE(missing->Error().empty());

    queue.Poll();
    EXPECT_EQ(done.back(), "Coin");
}

// No exception comes out of Poll. The loader's message goes to the request and to the log at
// Exception level, and the callback still runs with null.
TEST_F(AssetStoreTest, AsyncLoaderErrorIsLoggedAndCompletesWithNothing) {
    Engine::Log::Capture log;
    bool called = false;
    auto request = store->LoadAsync("UI/Broken", AssetTypeOf<Picture>(), [&](auto a) {
        called = true;
        EXPECT_EQ(a, nullptr);
    });
    queue.Poll();
    EXPECT_TRUE(called);
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->Error().find("cannot decode"), std::string::npos);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "cannot decode UI/Broken.png"));
}

// The queue outlives a store made for one job: a load still queued when its store goes away
// completes with an error instead of reading the store's freed index.
TEST_F(AssetStoreTest, ALoadQueuedByAStoreThatIsGoneCompletesWithAnError) {
    Engine::Log::Capture log;
    bool called = false;
    auto request = store->LoadAsync("UI/GameBoard", AssetTypeOf<Asset>(), [&](auto a) {
        called = true;
        EXPECT_EQ(a, nullptr);
    });
    // Destroyed between queueing and polling, while the test still holds the request. The callback
    // must run even so, or a caller waiting for it would never continue.
    store.reset();
    queue.Poll();
    EXPECT_TRUE(called);
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->Error().find("closed before \"UI/GameBoard\""), std::string::npos);
}

TEST_F(AssetStoreTest, CaseCollisionsAreListedAndTheExactSpellingWins) {
    // These are two separate files only where the file system distinguishes case; elsewhere the
    // second write replaces the first.
    Put("UI/AlphaBG.txt", "upper");
    Put("UI/AlphaBg.txt", "lower");
    Put("UI/Twin.txt", "t");
    Put("UI/Twin.png", "p");
    store->Rescan();
    // Extensions are dropped before comparing, so Twin.png and Twin.txt collide as well. Within a
    // group the names are sorted by byte, which puts "BG" before "Bg".
    EXPECT_EQ(store->CaseCollisions(),
              (std::vector<std::vector<std::string>>{{"UI/AlphaBG.txt", "UI/AlphaBg.txt"},
                                                     {"UI/Twin.png", "UI/Twin.txt"}}));
    EXPECT_EQ(store->Load<TextAsset>("UI/AlphaBg")->Text(), "lower");
    EXPECT_EQ(store->Load<TextAsset>("UI/AlphaBG")->Text(), "upper");
    // No file has this exact spelling, so the first of the sorted group answers: AlphaBG.txt,
    // holding "upper".
    EXPECT_EQ(store->Load<TextAsset>("ui/alphabg")->Text(), "upper");  // first by name
}

TEST(ShippedAssets, NoTwoResourcePathsDifferOnlyInCase) {
    const fs::path shipped = fs::path(PARKING_SOURCE_DIR) / "assets" / "Resources";
    if (!fs::is_directory(shipped)) GTEST_SKIP() << "no shipped resources yet";
    AssetStore store(shipped);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list. It names the first file of the first collision.
    EXPECT_TRUE(store.CaseCollisions().empty()) << store.CaseCollisions().front().front();
}

}  // namespace
