// Sprite fields in scene data: a resource path names a whole picture as a sprite ("Art/Logo"),
// and {"atlas": "UIDemo", "sprite": "Panel"} names one sprite of an atlas (its 9-slice borders
// included). A sprite read the second way is written back the same way. A missing atlas or
// sprite is a problem of that field: shipped data fails to load, patched data logs it.
// Included by sprite.h, so every sprite field uses this converter.
#pragma once

#include <memory>
#include <string>

#include "engine/reflect/field_codec.h"

namespace Engine {

class Sprite;

template <>
struct FieldCodec<std::shared_ptr<const Sprite>> : NoRefs {
    static constexpr FieldKind kind = FieldKind::Asset;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, std::shared_ptr<const Sprite>& v, ReadContext& ctx);
    static JsonPtr Write(const std::shared_ptr<const Sprite>& v, WriteContext& ctx);
};

/// The atlas and sprite name a sprite was read from in data; false for any other sprite.
bool AtlasSpriteOrigin(const Sprite& sprite, std::string& atlas, std::string& name);

}  // namespace Engine
