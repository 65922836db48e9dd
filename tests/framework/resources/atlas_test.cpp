/*
 * Checks sprite lookup by name in an Atlas, first on atlases assembled in code and then on ones
 * loaded through UResources. An atlas holds two parallel lists, sprites and names, from which the
 * first lookup builds a table. The loading tests write a text description and its texture to a
 * temporary store, then lay a downloaded bundle over it to see which one wins. Sprite sizes differ
 * on purpose, so nativeSize tells which entry was returned.
 */
#include "framework/resources/atlas.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/bundle_writer.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/render/texture.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/u_resources.h"
#include "tests/framework/support/scoped_store.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Update;

namespace {

// Cuts a 4x4 sprite at the given x; 0, 4 and 8 give three separate sprites on the 16x4 texture.
std::shared_ptr<const Engine::Sprite> SpriteOf(const std::shared_ptr<const Engine::Texture2D>& tex,
                                               float x) {
    return Engine::Sprite::Create(tex, Engine::Rect(x, 0, 4, 4));
}

}  // namespace

TEST(AtlasTest, TableKeepsFirstOfARepeatedNameAndSkipsEmptySprites) {
    auto tex = std::make_shared<Engine::Texture2D>(16, 4);
    const auto a1 = SpriteOf(tex, 0), b = SpriteOf(tex, 4), a2 = SpriteOf(tex, 8);
    Atlas atlas;  // assembled in code: the table is built by the first lookup
    // Entries belong together by position: "a" appears at 0 and 2 with different sprites, and
    // "gone" is paired with the null one.
    atlas.Sprites = {a1, b, a2, nullptr};
    atlas.SpriteNames = {"a", "b", "a", "gone"};
    Engine::Log::Capture log;
    EXPECT_EQ(atlas.GetSprite("a"), a1);
    EXPECT_EQ(atlas.GetSprite("b"), b);
    EXPECT_EQ(atlas.GetSprite("gone"), nullptr);
    EXPECT_EQ(atlas.GetSprite("missing"), nullptr);
    // One error for the empty entry, built once, and nothing for the repeat.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "null sprite for gone"));

    Atlas empty;
    EXPECT_EQ(empty.GetSprite("a"), nullptr);

    // Lists that are not parallel: the unnamed rest is dropped with an error, no overrun.
    Atlas ragged;
    ragged.Sprites = {a1, b};
    // One name for two sprites: only the first pair enters the table. The log is still the same
    // capture, so this error brings the count to 2.
    ragged.SpriteNames = {"a"};
    EXPECT_EQ(ragged.GetSprite("a"), a1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

namespace {

// "Coin" is listed twice, as 4x4 and as 2x2, so the size shows which of the two a lookup returned.
constexpr const char* kAtlasText = R"({"texture": "Atlases/UITex", "sprites": [
    {"name": "Icon_Main_13", "rect": [0, 0, 8, 8]},
    {"name": "Icon_Park1", "rect": [8, 0, 8, 4]},
    {"name": "Coin", "rect": [0, 8, 4, 4]},
    {"name": "Coin", "rect": [4, 8, 2, 2]}]})";

// A built-in store with the atlas "UI" over its texture, and a download folder.
class AtlasLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        Engine::FileSystem::CreateDirectories(root_ / "res" / "Atlases");
        Engine::FileSystem::WriteAllText(root_ / "res" / "Atlases" / "UITex.png",
                                         Engine::Texture2D(16, 16).EncodeToPNG());
        Engine::FileSystem::WriteAllText(root_ / "res" / "UI.atlas", kAtlasText);
        Engine::DataPaths::SetPersistentDataPath(root_ / "data");
        store_ = std::make_unique<FrameworkTest::ScopedStore>(root_ / "res");
    }
    // Packs the text as asset "UI" in a bundle of the same name in the download folder. The
    // manager has to read that folder again afterwards to take in the new file; a second call
    // overwrites the first patch.
    void WritePatch(std::string_view text) {
        Engine::BundleWriter writer;
        writer.AddAsset("UI", "atlas", text);
        Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
        Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "UI", writer.Build());
        ResManager::Ins().ReadDownloadDir();
    }

    FrameworkTest::TempDir temp_;
    Engine::HeadlessRunner runner_;
    std::filesystem::path root_;
    std::unique_ptr<FrameworkTest::ScopedStore> store_;
};

}  // namespace

TEST_F(AtlasLoadTest, AtlasDescriptionLoadsAsAnAtlasInFileOrder) {
    const auto atlas = UResources::Load<Atlas>("UI");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->SpriteNames,
              (std::vector<std::string>{"Icon_Main_13", "Icon_Park1", "Coin", "Coin"}));
    ASSERT_NE(atlas->SpriteAtlas, nullptr);
    // The repeated name is still counted: four entries in the file, four sprites, though only
    // three names can be looked up.
    EXPECT_EQ(atlas->SpriteAtlas->spriteCount(), 4);
    const auto park = atlas->GetSprite("Icon_Park1");
    ASSERT_NE(park, nullptr);
    EXPECT_EQ(park->nativeSize(), Engine::Vector2(8, 4));
    EXPECT_EQ(park->texture(), atlas->SpriteAtlas->texture());
    EXPECT_EQ(atlas->GetSprite("Icon_Park2"), nullptr);
    // A repeated name: the sprites are taken by position, and the first one wins both here
    // and in the engine's own atlas of the same file.
    ASSERT_EQ(atlas->Sprites.size(), 4u);
    EXPECT_EQ(atlas->Sprites[3]->nativeSize(), Engine::Vector2(2, 2));
    ASSERT_NE(atlas->GetSprite("Coin"), nullptr);
    EXPECT_EQ(atlas->GetSprite("Coin")->nativeSize(), Engine::Vector2(4, 4));
    // The same path can be loaded as either type; the requested type decides which object is built
    // from the description.
    const auto engineAtlas = UResources::Load<Engine::SpriteAtlas>("UI");
    ASSERT_NE(engineAtlas, nullptr);
    EXPECT_EQ(engineAtlas->GetSprite("Coin")->nativeSize(), Engine::Vector2(4, 4));
    EXPECT_EQ(engineAtlas->SpriteAt(3)->nativeSize(), Engine::Vector2(2, 2));
}

TEST_F(AtlasLoadTest, PatchedAtlasWinsAndABrokenOneGivesNothing) {
    WritePatch(
        R"({"texture": "Atlases/UITex", "sprites": [{"name": "Coin", "rect": [4, 4, 2, 2]}]})");
    const auto patched = UResources::Load<Atlas>("UI");
    ASSERT_NE(patched, nullptr);
    // The patch lists only "Coin". A missing "Icon_Main_13" shows that the patch replaces the
    // built-in atlas and is not merged with it.
    EXPECT_EQ(patched->GetSprite("Icon_Main_13"), nullptr);
    ASSERT_NE(patched->GetSprite("Coin"), nullptr);
    EXPECT_EQ(patched->GetSprite("Coin")->nativeSize(), Engine::Vector2(2, 2));

    // This entry has no rect. The whole load then gives null with a warning, and neither the
    // built-in atlas nor the earlier patch steps in.
    WritePatch(R"({"texture": "Atlases/UITex", "sprites": [{"name": "Coin"}]})");
    Engine::Log::Capture log;
    EXPECT_EQ(UResources::Load<Atlas>("UI"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no rect"));
}
