/*
 * Sets the width of the sprite on its own object from the screen's aspect, once, in Awake; a later
 * change of screen size is not followed.
 */
#include "game/board/pot_screen_fit.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "ui/sprite/pot_sprite.h"

namespace Game {

void PotScreenFit::Awake() {
    Behaviour::Awake();
    auto* sprite = GetComponent<ZPlugin::PotSprite>();
    if (sprite == nullptr) {
        Engine::Log::Error("PotScreenFit on '" + sceneObject().name() + "' has no PotSprite");
        return;
    }
    const int w = Engine::Screen::Width();
    const int h = Engine::Screen::Height();
    // No drawable yet (a minimised window): keep the authored size.
    if (w <= 0 || h <= 0) return;
    const Engine::Vector2 size = sprite->Size();
    // Without the casts the integer division would give 0 on a portrait screen; 1080 by 1920 with
    // height 10 gives 0.5625 * 10 = 5.625.
    sprite->SetSize({static_cast<float>(w) / static_cast<float>(h) * size.y, size.y});
}

ENGINE_REFLECT(PotScreenFit) {
    Engine::Class<PotScreenFit, Engine::Behaviour>("Game.PotScreenFit");
}

}  // namespace Game
