/*
 * Registers ModTip for reflection, with ZUI::UIMod named as its base.
 */
#include "screens/boot/mod_tip.h"

#include "engine/reflect/reflect.h"

ENGINE_REFLECT(ModTip) {
    Engine::Class<ModTip, ZUI::UIMod>("ModTip");
}
