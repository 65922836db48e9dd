#include "framework/localization/image_sprite_reassign.h"

#include "engine/reflect/reflect.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "framework/localization/l_resources.h"
#include "framework/resources/atlas.h"

namespace ZPlugin::UI {

void ImageSpriteReassign::Awake() {
    Behaviour::Awake();
    ReAssign();
}

void ImageSpriteReassign::ReAssign() {
    if (!image) image = Engine::Ref<Engine::UI::Image>(GetComponent<Engine::UI::Image>());
    Engine::UI::Image* target = image.Get();
    if (!target) return;
    std::shared_ptr<const Engine::Sprite> sprite;
    if (atlasPath.empty()) {
        sprite = Localization::LResources::Load<Engine::Sprite>(spriteName);
    } else if (auto atlas = Localization::LResources::Load<Update::Atlas>(atlasPath)) {
        sprite = atlas->GetSprite(spriteName);
    }
    target->SetSprite(sprite);
    if (autoResize) target->SetNativeSize();
}

ENGINE_REFLECT(ImageSpriteReassign) {
    Engine::Class<ImageSpriteReassign, Engine::Behaviour>("ZPlugin.UI.ImageSpriteReassign")
        .Field("atlasPath", &ImageSpriteReassign::atlasPath)
        .Field("spriteName", &ImageSpriteReassign::spriteName)
        .Field("autoResize", &ImageSpriteReassign::autoResize)
        .Field("image", &ImageSpriteReassign::image);
}

}  // namespace ZPlugin::UI
