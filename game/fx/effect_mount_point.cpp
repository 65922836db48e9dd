/*
 * Registers the mount point, with `mountEffect` as its one scene field, and the field-less marker
 * for reflection.
 */
#include "game/fx/effect_mount_point.h"

#include "engine/reflect/reflect.h"

namespace FX {

ENGINE_REFLECT(EffectMountPoint) {
    Engine::Class<EffectMountPoint, Engine::Behaviour>("FX.EffectMountPoint")
        .Field("mountEffect", &EffectMountPoint::mountEffect);
    Engine::Class<EffectObject, Engine::Behaviour>("FX.EffectObject");
}

}  // namespace FX
