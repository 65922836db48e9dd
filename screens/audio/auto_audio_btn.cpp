#include "screens/audio/auto_audio_btn.h"

#include "engine/reflect/reflect.h"
#include "screens/audio/audio_link.h"

void AutoAudioBtn::OnPointerDown(Engine::UI::PointerEventData& /*e*/) {}

void AutoAudioBtn::OnPointerClick(Engine::UI::PointerEventData& /*e*/) {
    Screens::PlaySfx(AudioClipPath);
}

ENGINE_REFLECT(AutoAudioBtn) {
    Engine::Class<AutoAudioBtn, Engine::Behaviour>("AutoAudioBtn")
        .Field("AudioClipPath", &AutoAudioBtn::AudioClipPath);
}
