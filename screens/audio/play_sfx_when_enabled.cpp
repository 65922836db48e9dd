#include "screens/audio/play_sfx_when_enabled.h"

#include "engine/reflect/reflect.h"
#include "screens/audio/audio_link.h"

void PlaySfxWhenEnabled::OnEnable() {
    Behaviour::OnEnable();
    Screens::PlaySfx(clip);
}

ENGINE_REFLECT(PlaySfxWhenEnabled) {
    Engine::Class<PlaySfxWhenEnabled, Engine::Behaviour>("PlaySfxWhenEnabled")
        .Field("clip", &PlaySfxWhenEnabled::clip);
}
