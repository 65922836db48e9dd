#include "framework/resources/atlas.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/texture.h"
#include "json/jtoken.h"

namespace ZPlugin::Update {

std::shared_ptr<const Engine::Sprite> Atlas::GetSprite(std::string_view spriteName) const {
    if (!built_) BuildTable();
    const auto it = Dics.find(spriteName);
    return it == Dics.end() ? nullptr : it->second;
}

void Atlas::BuildTable() const {
    built_ = true;
    Dics.clear();
    for (std::size_t i = 0; i < Sprites.size(); ++i) {
        // Lists that are not parallel would index past the names: the rest is unnamed.
        if (i >= SpriteNames.size()) {
            Engine::Log::Error("Atlas " + Name() + ": " + std::to_string(Sprites.size() - i) +
                               " sprites have no name");
            break;
        }
        const std::string& spriteName = SpriteNames[i];
        if (!Sprites[i]) {
            Engine::Log::Error("null sprite for " + spriteName);
            continue;
        }
        Dics.emplace(spriteName, Sprites[i]);  // a repeated name keeps its first sprite
    }
}

std::shared_ptr<Atlas> Atlas::FromJson(std::string_view text, const std::string& name) {
    // The engine atlas checks the whole description and makes the sprites.
    auto spriteAtlas = Engine::SpriteAtlas::FromJson(text, name, [](const std::string& path) {
        return Engine::AssetCast<Engine::Texture2D>(
            Engine::ResolveAsset(path, Engine::AssetTypeOf<Engine::Texture2D>()));
    });
    auto atlas = std::make_shared<Atlas>();
    const auto sprites = (*ZPlugin::Data::Json::JToken::Parse(text))["sprites"];
    for (int i = 0; i < sprites->Count(); ++i) {
        std::string spriteName = (*(*sprites)[i])["name"]->OptString();
        atlas->Sprites.push_back(spriteAtlas->SpriteAt(i));  // by position: repeats stay apart
        atlas->SpriteNames.push_back(std::move(spriteName));
    }
    atlas->SpriteAtlas = std::move(spriteAtlas);
    return atlas;
}

namespace {

const bool kRegistered = [] {
    Engine::AssetLoaderRegistry::Main().Register<Atlas>(
        {"atlas"}, [](const Engine::AssetSource& s) {
            auto atlas = Atlas::FromJson(s.bytes, std::string(s.path));
            atlas->BuildTable();  // the asset's creation step
            return atlas;
        });
    return true;
}();

}  // namespace

}  // namespace ZPlugin::Update
