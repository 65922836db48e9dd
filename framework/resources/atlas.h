// The sprite-atlas data asset that screens load through UResources (the
// atlas "UI" of the shop and the boards). A ".atlas" description loads as an
// Atlas as well as the engine's SpriteAtlas: the Atlas keeps that sprite
// atlas, its sprites and their names in file order, and a lookup table by
// name. The table is built when the loader makes the asset, or on the first
// lookup of an atlas assembled in code. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/asset.h"
#include "engine/render/sprite.h"

namespace ZPlugin::Update {

class Atlas : public Engine::AssetOf<Atlas> {
public:
    static constexpr std::string_view kAssetTypeName = "Atlas";

    /// The engine's atlas of the same sprites (kept for drawing; lookups use the lists).
    std::shared_ptr<const Engine::SpriteAtlas> SpriteAtlas;
    /// The sprites and, parallel to them, their names.
    std::vector<std::shared_ptr<const Engine::Sprite>> Sprites;
    std::vector<std::string> SpriteNames;

    /// The sprite of that name, or null. Builds the table first when needed.
    std::shared_ptr<const Engine::Sprite> GetSprite(std::string_view spriteName) const;

    /// Builds the table from the lists: an empty sprite logs "null sprite for "
    /// and its name and is skipped; a repeated name keeps its first sprite.
    void BuildTable() const;

    /// The Atlas of an atlas description (see Engine::SpriteAtlas::FromJson for
    /// the form): the sprite list follows the description's order. Malformed
    /// text raises std::invalid_argument naming the atlas.
    static std::shared_ptr<Atlas> FromJson(std::string_view text, const std::string& name);

private:
    mutable std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>> Dics;
    mutable bool built_ = false;
};

}  // namespace ZPlugin::Update
