// Sprite fields in data: a whole picture by path, or a sprite of an atlas by {"atlas", "sprite"},
// written back in the form it was read in; what cannot be found is a problem of the field.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"

namespace Engine {
namespace {

struct Context : ReadContext {
    std::shared_ptr<SpriteAtlas> atlas;
    std::shared_ptr<Sprite> picture;
    std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                           const AssetType& type) override {
        if (path == "UIDemo" && type.IsA(AssetTypeOf<SpriteAtlas>())) return atlas;
        if (path == "Art/Logo" && type.IsA(AssetTypeOf<Sprite>())) return picture;
        return nullptr;
    }
    void Problem(const std::string& message) override { problems.push_back(message); }
};

// One value, parsed inside an array (the reader takes documents).
struct Value {
    JsonPtr doc;
    explicit Value(const std::string& json) : doc(JsonIO::Parse("[" + json + "]")) {}
    const Json::JToken& operator*() const { return JsonIO::At(*doc, 0); }
};

TEST(SpriteField, AtlasSpritesAndWholePictures) {
    Context ctx;
    auto tex = std::make_shared<Texture2D>(64, 64);
    ctx.atlas = std::make_shared<SpriteAtlas>(tex);
    ctx.atlas->Add("Panel",
                   Sprite::Create(tex, Rect(0, 0, 32, 32), {0.5f, 0.5f}, 100, {8, 8, 8, 8}));
    ctx.picture = Sprite::Create(tex, Rect(0, 0, 64, 64));
    using Codec = FieldCodec<std::shared_ptr<const Sprite>>;

    std::shared_ptr<const Sprite> v;
    Codec::Read(*Value(R"({"atlas": "UIDemo", "sprite": "Panel"})"), v, ctx);
    ASSERT_EQ(v, ctx.atlas->GetSprite("Panel"));
    EXPECT_EQ(v->border(), Vector4(8, 8, 8, 8));
    WriteContext out;
    EXPECT_EQ(JsonIO::Write(*Codec::Write(v, out), false),
              R"({"atlas":"UIDemo","sprite":"Panel"})");

    Codec::Read(*Value(R"("Art/Logo")"), v, ctx);
    EXPECT_EQ(v, ctx.picture);
    EXPECT_TRUE(ctx.problems.empty());

    struct Bad {
        const char* json;
        const char* problem;
    };
    const Bad bad[] = {{R"({"atlas": "Nope", "sprite": "Panel"})", "no SpriteAtlas \"Nope\""},
                       {R"({"atlas": "UIDemo", "sprite": "Nope"})", "no sprite \"Nope\" in atlas"},
                       {R"({"atlas": "UIDemo"})", "expected a resource path or"},
                       {R"(12)", "expected a resource path or"},
                       {R"("Art/Missing")", "no Sprite \"Art/Missing\""}};
    for (const Bad& b : bad) {
        ctx.problems.clear();
        Codec::Read(*Value(b.json), v, ctx);
        ASSERT_EQ(ctx.problems.size(), 1u) << b.json;
        EXPECT_NE(ctx.problems[0].find(b.problem), std::string::npos) << ctx.problems[0];
        EXPECT_EQ(v, ctx.picture);  // the field keeps its value
    }
}

}  // namespace
}  // namespace Engine
