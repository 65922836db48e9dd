/*
 * Fades an audio source and switches it on or off with its volume. Source() finds the component on
 * first use and serves both reading and writing.
 */
#include "ui/tween/tween_volume.h"

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"

Engine::AudioSource* TweenVolume::Source() {
    if (!mSource) {
        mSource = GetComponent<Engine::AudioSource>();
        if (!mSource) {
            Engine::Log::Error("TweenVolume needs an AudioSource to work with", this);
            // Without a source the tween disables itself, value() gives 0 and writes are dropped.
            SetEnabled(false);
        }
    }
    return mSource.Get();
}

float TweenVolume::value() {
    Engine::AudioSource* s = Source();
    return s ? s->volume() : 0.0f;
}

void TweenVolume::SetValue(float v) {
    Engine::AudioSource* s = Source();
    if (!s) return;
    s->SetVolume(v);
    // A fade to 0 leaves the source disabled; a later write above 0.01 enables it again.
    s->SetEnabled(v > 0.01f);
}

void TweenVolume::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue((1.0f - factor) * from + factor * to);
}

TweenVolume* TweenVolume::Begin(Engine::SceneObject& go, float duration, float volume) {
    TweenVolume* comp = TweenerBase::Begin<TweenVolume>(go, duration);
    comp->from = comp->value();
    comp->to = volume;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenVolume) {
    Engine::Class<TweenVolume, TweenerBase>("TweenVolume")
        .Field("from", &TweenVolume::from)
        .Field("to", &TweenVolume::to);
}
