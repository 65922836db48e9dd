// Sprites over texture rectangles (outer texture coordinates, native and world size, checked
// rectangles), atlases read from their description, and the registered loaders that turn PNG
// bytes into textures and sprites and material files into materials.
#include <gtest/gtest.h>

#include "engine/platform/asset_loader_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace Engine {
namespace {

// Checks how pixel rectangles become sprites, first made directly, then read from an atlas
// description, then produced by the registered loaders from file bytes. The atlas test supplies
// its texture through a callback, so it needs no files. The loader test encodes a tiny picture in
// memory and asks the main registry for it as different types. Refusals are checked throughout by
// exception type, and by a piece of the message where the text has to lead someone to the bad
// asset.
TEST(SpriteTest, RectangleGivesOuterUVsAndSizes) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    auto s = Sprite::Create(tex, Rect(50, 25, 100, 50), {0.5f, 0.5f}, 50);
    // Corner 0 is the lower left, 50/200 and 25/100; corner 2 is the upper right, 150/200 and
    // 75/100. The world size divides the pixel size by the 50 pixels per unit: 100/50 by 50/50.
    EXPECT_EQ(s->uv()[0], Vector2(0.25f, 0.25f));
    EXPECT_EQ(s->uv()[2], Vector2(0.75f, 0.75f));
    EXPECT_EQ(s->nativeSize(), Vector2(100, 50));
    EXPECT_EQ(s->worldSize(), Vector2(2, 1));
    // The right edge would be 150 + 100 = 250, past the 200 pixel width.
    EXPECT_THROW(Sprite::Create(tex, Rect(150, 0, 100, 10)), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(nullptr, Rect()), std::invalid_argument);
    // The last argument is pixels per unit, which the world size divides by, so zero is refused.
    EXPECT_THROW(Sprite::Create(tex, Rect(0, 0, 1, 1), {}, 0), std::invalid_argument);
}

TEST(SpriteAtlasTest, ReadsNamedSpritesAndNamesWhatIsWrong) {
    auto tex = std::make_shared<Texture2D>(256, 128);
    // Knows a single path and answers null for others, which is how the "Nope" case below gets its
    // "no texture" error.
    auto load = [&](const std::string& path) -> std::shared_ptr<const Texture2D> {
        return path == "UI/UIAtlas" ? tex : nullptr;
    };
    auto atlas = SpriteAtlas::FromJson(R"({"texture": "UI/UIAtlas", "pixelsPerUnit": 100,
        "sprites": [{"name": "Icon_Main_13", "rect": [0, 0, 64, 32]},
                    {"name": "RedEnd", "rect": [64, 0, 64, 64], "pivot": [0, 1],
                     "border": [4, 4, 4, 4]}]})",
                                       "UI", load);
    EXPECT_EQ(atlas->spriteCount(), 2);
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"Icon_Main_13", "RedEnd"}));
    auto end = atlas->GetSprite("RedEnd");
    // Stops the test on null, because the lines below dereference the sprite.
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->texture(), tex);
    EXPECT_EQ(end->pivot(), Vector2(0, 1));
    EXPECT_EQ(end->border(), Vector4(4, 4, 4, 4));
    EXPECT_EQ(end->Name(), "RedEnd");
    EXPECT_EQ(atlas->GetSprite("Missing"), nullptr);

    struct Case {
        const char* json;
        const char* mentions;
    };
    // The first text is not even valid JSON, yet it must surface as the same exception type with
    // the atlas named. In the last one the right edge is 250 + 10 = 260 in a texture 256 wide.
    const Case bad[] = {
        {"[", "atlas UI"},
        {R"({"texture": "Nope", "sprites": []})", "no texture"},
        {R"({"texture": "UI/UIAtlas", "sprites": {}})", "not a list"},
        {R"({"texture": "UI/UIAtlas", "sprites": [50, 578, 14, 19]})", "sprite 0: not an object"},
        {R"({"texture": "UI/UIAtlas", "sprites": [{"rect": [0, 0, 1, 1]}]})", "no name"},
        {R"({"texture": "UI/UIAtlas", "sprites": [{"name": "a", "rect": [0, 0, 1]}]})", "rect"},
        {R"({"texture": "UI/UIAtlas", "sprites": [{"name": "a", "rect": [250, 0, 10, 10]}]})",
         "outside the texture"},
    };
    for (const auto& c : bad) {
        try {
            SpriteAtlas::FromJson(c.json, "UI", load);
            ADD_FAILURE() << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

TEST(RenderLoadersTest, PngBytesLoadAsTexturesOrSpritesAndMaterialsFromTheirFile) {
    Texture2D source(4, 2);
    // The marked pixel is the top right one of a 4 x 2 picture, so a flipped or mirrored load
    // would put it elsewhere.
    source.SetPixel32(3, 1, Color32(1, 2, 3, 4));
    const std::string png = source.EncodeToPNG();
    const auto& loaders = AssetLoaderRegistry::Main();
    AssetSource s{"BG1", "BG/BG1", "png", png};
    auto tex = AssetCast<Texture2D>(loaders.Load(s, AssetTypeOf<Texture2D>()));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetPixel32(3, 1), Color32(1, 2, 3, 4));
    // The same bytes are loaded again; only the requested type decides between texture and sprite.
    // The sprite covers the whole picture, hence the 4 x 2 native size.
    auto sprite = AssetCast<Sprite>(loaders.Load(s, AssetTypeOf<Sprite>()));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->nativeSize(), Vector2(4, 2));
    EXPECT_NE(AssetCast<Texture>(loaders.Load(s, AssetTypeOf<Asset>())), nullptr)
        << "a plain load of a picture gives its texture";

    const std::string mat = R"({"shader": "Unlit/Sprite/Opaque", "color": [1, 0, 0],
        "mainTextureScale": [2, 2], "floats": {"_Speed": 3}, "colors": {"_Wind": [0, 1, 0, 1]}})";
    auto m = AssetCast<Material>(
        loaders.Load({"Red", "Materials/Red", "mat", mat}, AssetTypeOf<Material>()));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader()->name(), "Unlit/Sprite/Opaque");
    // The file gives three colour components; the missing alpha becomes 1.
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 2));
    EXPECT_EQ(m->GetFloat("_Speed"), 3);
    EXPECT_EQ(m->GetColor("_Wind"), Color(0, 1, 0, 1));
    EXPECT_THROW(
        loaders.Load({"Bad", "Materials/Bad", "mat", "{\"color\": 3}"}, AssetTypeOf<Material>()),
        std::invalid_argument);
    // Text that parses to nothing (empty, blank, a bare number) is no object either: the
    // loader's error naming the asset, never a crash.
    for (const char* extension : {"mat", "mesh", "atlas"}) {
        // "123" is valid JSON and still no object, so a successful parse alone is not enough to
        // accept a file.
        for (const char* text : {"", " \n\t", "123"}) {
            try {
                // The type asked for is the base Asset, so the extension has to select the loader.
                loaders.Load({"Empty", "Patch/Empty", extension, text}, AssetTypeOf<Asset>());
                ADD_FAILURE() << extension << " '" << text << "' loaded";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("Patch/Empty: not an object"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace Engine
