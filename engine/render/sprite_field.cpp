/*
 * Converts sprite fields between scene JSON and live sprites. Since a sprite does not know its
 * atlas, Read notes where each atlas sprite came from in a side table keyed by address, and Write
 * looks there before asking for an asset path. Failures in Read are reported to the context and
 * leave the field's earlier value alone.
 */
#include "engine/render/sprite_field.h"

#include <map>

#include "engine/render/sprite.h"

namespace Engine {

namespace {

struct Origin {
    std::weak_ptr<const Sprite> sprite;  // the address is only trusted while the sprite lives
    std::string atlas, name;
};
// Main thread only, like scene loading.
std::map<const Sprite*, Origin>& Origins() {
    static std::map<const Sprite*, Origin> origins;
    return origins;
}

}  // namespace

bool AtlasSpriteOrigin(const Sprite& sprite, std::string& atlas, std::string& name) {
    auto it = Origins().find(&sprite);
    // An expired entry belongs to a sprite that is gone, even if a new one now has the same
    // address, so it counts as not found.
    if (it == Origins().end() || it->second.sprite.expired()) return false;
    atlas = it->second.atlas;
    name = it->second.name;
    return true;
}

void FieldCodec<std::shared_ptr<const Sprite>>::Read(const Json::JToken& t,
                                                     std::shared_ptr<const Sprite>& v,
                                                     ReadContext& ctx) {
    if (JsonIO::KindOf(t) == JsonIO::Kind::Null) {
        v.reset();
        return;
    }
    if (JsonIO::KindOf(t) == JsonIO::Kind::String) {
        // A whole picture by path.
        std::string path;
        JsonIO::GetString(t, path);
        // LoadAsset can report a problem itself. Comparing the count before and after avoids a
        // second message for the same failure.
        const size_t before = ctx.problems.size();
        auto asset = AssetCast<Sprite>(ctx.LoadAsset(path, AssetTypeOf<Sprite>()));
        if (ctx.problems.size() != before) return;
        if (!asset) return ctx.Problem(ctx.where + ": no Sprite \"" + path + "\"");
        v = std::move(asset);
        return;
    }
    std::string atlasPath, spriteName;
    const bool object = JsonIO::KindOf(t) == JsonIO::Kind::Object;
    const Json::JToken* a = object ? JsonIO::Member(t, "atlas") : nullptr;
    const Json::JToken* s = object ? JsonIO::Member(t, "sprite") : nullptr;
    // Both pointers are null unless the token is an object with these members, so they must be
    // tested before GetString dereferences them.
    if (JsonIO::KindOf(t) != JsonIO::Kind::Object || !a || !s ||
        !JsonIO::GetString(*a, atlasPath) || !JsonIO::GetString(*s, spriteName)) {
        return ctx.Problem(ctx.where +
                           ": expected a resource path or {\"atlas\": path, \"sprite\": name}");
    }
    const size_t before = ctx.problems.size();
    auto asset = ctx.LoadAsset(atlasPath, AssetTypeOf<SpriteAtlas>());
    if (ctx.problems.size() != before) return;
    auto atlas = AssetCast<SpriteAtlas>(asset);
    if (!atlas) return ctx.Problem(ctx.where + ": no SpriteAtlas \"" + atlasPath + "\"");
    auto sprite = atlas->GetSprite(spriteName);
    if (!sprite) {
        return ctx.Problem(ctx.where + ": no sprite \"" + spriteName + "\" in atlas \"" +
                           atlasPath + "\"");
    }
    auto& origins = Origins();
    // Entries of dead sprites are swept on each successful atlas read, which keeps the table from
    // growing over many scene loads. erase() returns the next iterator, so the loop never steps on
    // from a removed entry.
    for (auto it = origins.begin(); it != origins.end();) {
        it = it->second.sprite.expired() ? origins.erase(it) : std::next(it);
    }
    // The latest read wins: a sprite reached through two atlas paths is written back with the one
    // read last.
    origins[sprite.get()] = Origin{sprite, atlasPath, spriteName};
    v = std::move(sprite);
}

JsonPtr FieldCodec<std::shared_ptr<const Sprite>>::Write(const std::shared_ptr<const Sprite>& v,
                                                         WriteContext& ctx) {
    std::string atlas, name;
    if (v && AtlasSpriteOrigin(*v, atlas, name)) {
        JsonPtr o = JsonIO::MakeObject();
        JsonIO::Set(o, "atlas", JsonIO::MakeString(atlas));
        JsonIO::Set(o, "sprite", JsonIO::MakeString(name));
        return o;
    }
    if (!v) return JsonIO::MakeNull();
    std::string path = ctx.AssetPath(*v);
    // A sprite with neither an atlas origin nor an asset path, such as one made in code, is
    // written as null.
    return path.empty() ? JsonIO::MakeNull() : JsonIO::MakeString(std::move(path));
}

}  // namespace Engine
