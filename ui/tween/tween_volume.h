// Tweens the volume of the object's audio source; the source plays only while its volume is
// above 0.01. Without a source it logs, disables itself and writes nothing.
#pragma once

#include "engine/audio/audio_source.h"
#include "ui/tween/tweener_base.h"

class TweenVolume : public TweenerBase {
public:
    float from = 1;
    float to = 1;

    float value();
    void SetValue(float v);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenVolume* Begin(Engine::SceneObject& go, float duration, float volume);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::AudioSource* Source();
    Engine::Ref<Engine::AudioSource> mSource;
};
