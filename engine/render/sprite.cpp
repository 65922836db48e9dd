/*
 * Builds sprites over a texture and loads atlases of them from JSON. Sprite::Create checks its
 * input and works out the texture coordinates once, so a finished sprite needs no further checks
 * when drawn. FromJson parses the text, loads the texture, then creates and adds the sprites in
 * list order. Any bad entry throws, so a caller gets a whole atlas or none.
 */
#include "engine/render/sprite.h"

#include <functional>
#include <stdexcept>

#include "json/jtoken.h"

namespace Engine {

using namespace ZPlugin::Data::Json;

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect,
                                       Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    if (!texture) throw std::invalid_argument("Sprite: no texture");
    // The far edges may touch the texture's border: on a texture 64 wide, x 32 with width 32
    // passes and width 33 is refused.
    if (rect.width < 0 || rect.height < 0 || rect.x < 0 || rect.y < 0 ||
        rect.xMax() > float(texture->width()) || rect.yMax() > float(texture->height()))
        throw std::invalid_argument("Sprite: rectangle outside the texture");
    // Negating the test refuses NaN as well as zero and negatives; worldSize() divides by this
    // number.
    if (!(pixelsPerUnit > 0))
        throw std::invalid_argument("Sprite: pixels per unit must be positive");
    // The constructor is private, which std::make_shared could not reach.
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    // The `texture` parameter was moved from above, so the size has to be read through the sprite.
    const float tw = float(s->texture_->width()), th = float(s->texture_->height());
    // Pixels become fractions of the texture: on a width of 128, x 32 with width 64 gives u from
    // 0.25 to 0.75. A texture without size gets zeros instead of a division by zero.
    const float u0 = tw > 0 ? rect.xMin() / tw : 0, u1 = tw > 0 ? rect.xMax() / tw : 0;
    const float v0 = th > 0 ? rect.yMin() / th : 0, v1 = th > 0 ? rect.yMax() / th : 0;
    s->uv_ = {Vector2(u0, v0), Vector2(u0, v1), Vector2(u1, v1), Vector2(u1, v0)};
    return s;
}

void SpriteAtlas::Add(std::string name, std::shared_ptr<const Sprite> sprite) {
    // Copied here first, since the next line moves the pointer away. The list takes repeated names
    // too, which keeps positions equal to the order of adding.
    ordered_.push_back(sprite);
    sprites_.try_emplace(std::move(name), std::move(sprite));  // the first of a name wins
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<const Sprite> SpriteAtlas::SpriteAt(int index) const {
    // spriteCount() is signed, so the negative and upper checks both work before the cast to an
    // unsigned index.
    if (index < 0 || index >= spriteCount()) return nullptr;
    return ordered_[static_cast<std::size_t>(index)];
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_)
        out.push_back(n);
    return out;
}

namespace {

// An absent value gives an empty vector, which the caller reads as "not given". A value that is
// present must be an array of exactly `count` numbers, otherwise this throws with `where` in front
// of the message.
std::vector<float> Numbers(const JTokenPtr& tok, std::size_t count, const std::string& where) {
    std::vector<float> out;
    if (!tok || tok->IsNone()) return out;
    if (tok->Type() != JType::Array || tok->Count() != int(count))
        throw std::invalid_argument(where + ": expected " + std::to_string(count) + " numbers");
    for (int i = 0; i < int(count); ++i) {
        auto item = (*tok)[i];
        if (item->Type() != JType::Number) throw std::invalid_argument(where + ": not a number");
        out.push_back(item->OptFloat(0));
    }
    return out;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(
    std::string_view text, const std::string& name,
    const std::function<std::shared_ptr<const Texture2D>(const std::string&)>& loadTexture) {
    JTokenPtr doc;
    try {
        doc = JToken::Parse(text);
    } catch (const std::exception& e) {
        throw std::invalid_argument("atlas " + name + ": " + e.what());
    }
    if (doc->Type() != JType::Object)
        throw std::invalid_argument("atlas " + name + ": not an object");
    const std::string texPath = (*doc)["texture"]->OptString();
    auto texture = loadTexture(texPath);
    if (!texture) throw std::invalid_argument("atlas " + name + ": no texture \"" + texPath + "\"");
    const float ppu = (*doc)["pixelsPerUnit"]->OptFloat(100.0f);
    auto atlas = std::make_shared<SpriteAtlas>(texture);
    auto sprites = (*doc)["sprites"];
    if (sprites->Type() != JType::Array)
        throw std::invalid_argument("atlas " + name + ": \"sprites\" is not a list");
    for (int i = 0; i < sprites->Count(); ++i) {
        auto entry = (*sprites)[i];
        const std::string where = "atlas " + name + " sprite " + std::to_string(i);
        const std::string spriteName = (*entry)["name"]->OptString();
        if (spriteName.empty()) throw std::invalid_argument(where + ": no name");
        auto r = Numbers((*entry)["rect"], 4, where + " rect");
        // The rectangle is the one array an entry must have. Pivot and border may be left out and
        // then fall back to the centre and a default border.
        if (r.empty()) throw std::invalid_argument(where + ": no rect");
        auto p = Numbers((*entry)["pivot"], 2, where + " pivot");
        auto b = Numbers((*entry)["border"], 4, where + " border");
        std::shared_ptr<Sprite> sprite;
        try {
            sprite = Sprite::Create(texture, Rect(r[0], r[1], r[2], r[3]),
                                    p.empty() ? Vector2(0.5f, 0.5f) : Vector2(p[0], p[1]), ppu,
                                    b.empty() ? Vector4() : Vector4(b[0], b[1], b[2], b[3]));
        } catch (const std::invalid_argument& e) {
            // Puts the atlas name and the entry's position, counted from 0, before the message,
            // since Create knows neither.
            throw std::invalid_argument(where + ": " + e.what());
        }
        // The name is set while the pointer still allows changes; the atlas keeps its sprites as
        // const.
        sprite->SetName(spriteName);
        atlas->Add(spriteName, std::move(sprite));
    }
    return atlas;
}

}  // namespace Engine
