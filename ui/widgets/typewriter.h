// Reveals a UI text character by character through the text's visible-character limit, with an
// optional typing sound: one clip, picked at random, in every frame in which the count grows.
// The reveal restarts from nothing every time the script is enabled. Counts are in the
// characters the limit counts (code points, line breaks included).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

class Typewriter : public Engine::Behaviour {
public:
    /// Seconds per revealed character; 0 or less shows the whole text at once.
    float delayBetweenSymbols = 0.1f;
    std::vector<std::shared_ptr<const Engine::AudioClip>> typeSoundEffects;
    Engine::Ref<Engine::AudioSource> audioSourceForTypeEffect;
    float _timer = 0.0f;
    Engine::Ref<Engine::UI::VisibleCharacterLimit> _revealLimitComponent;
    Engine::Ref<Engine::UI::Text> _textComponent;

    /// Whether the reveal routine is running.
    bool revealing() const { return mRoutine.running(); }

    std::string TypeName() const override { return "Typewriter"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine PlayTypewriter();
    Engine::RoutineHandle mRoutine;
    bool mWarned = false;
};
