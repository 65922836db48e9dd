// Gives an image its sprite by name when its object is created, through the
// localized loader, so a language folder can carry its own pictures: from
// the atlas at `atlasPath` (Atlas::GetSprite), or, with no atlas path, the
// sprite asset at `spriteName` itself.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Image;
}

namespace ZPlugin::UI {

class ImageSpriteReassign : public Engine::Behaviour {
public:
    std::string atlasPath;
    std::string spriteName;
    /// Size the image to the sprite's native size after setting it.
    bool autoResize = false;
    /// The image to set; the one on this object when empty.
    Engine::Ref<Engine::UI::Image> image;

    /// Loads the sprite again and sets it (none when the atlas or sprite is
    /// missing); does nothing without an image.
    void ReAssign();

protected:
    void Awake() override;
};

}  // namespace ZPlugin::UI
