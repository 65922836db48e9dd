/*
 * Turns elapsed time into a visible-character count. `OnEnable` finds the components and starts
 * the reveal routine, which advances once a frame until the count passes the text's length;
 * `OnDisable` stops it. `mRoutine` holds the one running reveal.
 */
#include "ui/widgets/typewriter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/text/text_util.h"
#include "engine/core/time.h"
#include "engine/reflect/reflect.h"

void Typewriter::OnEnable() {
    if (!_revealLimitComponent)
        _revealLimitComponent = GetComponent<Engine::UI::VisibleCharacterLimit>();
    if (!_textComponent) _textComponent = GetComponent<Engine::UI::Text>();
    // A reveal left running would write to the same limit and timer as the new one.
    if (mRoutine) StopRoutine(mRoutine);
    mRoutine = {};
    if (!_revealLimitComponent || !_textComponent) {
        // The flag limits the error to one message, however often the object is enabled again.
        if (!mWarned) {
            Engine::Log::Error("Typewriter needs a VisibleCharacterLimit and a Text on its object",
                               this);
            mWarned = true;
        }
        return;
    }
    mRoutine = StartRoutine(PlayTypewriter());
}

void Typewriter::OnDisable() {
    if (mRoutine) StopRoutine(mRoutine);
    mRoutine = {};
}

Engine::Routine Typewriter::PlayTypewriter() {
    _timer = 0;
    int visible = 0;
    // Counted afresh at each use, so a text that changes during the reveal is followed.
    auto length = [this] {
        return static_cast<int>(Engine::Text::CodePointCount(_textComponent->text()));
    };
    if (delayBetweenSymbols <= 0) {  // no time per character: everything at once
        // The count is set once, so text added later is not followed until the next enable.
        _revealLimitComponent->SetVisibleCharacterCount(length());
        co_return;
    }
    _revealLimitComponent->SetVisibleCharacterCount(visible);
    // The enabling frame shows no characters, and its frame time is not added to the timer.
    co_await Engine::NextFrame();
    for (;;) {
        // The reveal ends only once the count exceeds the length, and then settles on the exact
        // length. With 3 characters at 0.1 s, a timer of 0.45 gives 4; the next frame finds 3 < 4,
        // sets 3 and ends. A text shortened below the current count ends it the same way.
        if (length() < visible) {
            _revealLimitComponent->SetVisibleCharacterCount(length());
            co_return;
        }
        _timer += Engine::Time::deltaTime();
        // Past the end the count only needs to exceed the length; the cap keeps it an integer.
        const double n = std::min(std::floor(static_cast<double>(_timer) / delayBetweenSymbols),
                                  static_cast<double>(length()) + 1);
        const int next = static_cast<int>(n);
        // Must run before `visible` takes the new count. A long frame that reveals several
        // characters still plays a single clip.
        if (!typeSoundEffects.empty() && audioSourceForTypeEffect && visible != next) {
            const auto& clip =
                typeSoundEffects[Engine::Random::Cosmetic().Index(typeSoundEffects.size())];
            if (clip) audioSourceForTypeEffect->PlayOneShot(clip);
        }
        visible = next;
        _revealLimitComponent->SetVisibleCharacterCount(visible);
        co_await Engine::NextFrame();
    }
}

ENGINE_REFLECT(Typewriter) {
    Engine::Class<Typewriter, Engine::Behaviour>("Typewriter")
        .Field("delayBetweenSymbols", &Typewriter::delayBetweenSymbols)
        .Field("typeSoundEffects", &Typewriter::typeSoundEffects)
        .Field("audioSourceForTypeEffect", &Typewriter::audioSourceForTypeEffect)
        .Field("_timer", &Typewriter::_timer)
        .Field("_revealLimitComponent", &Typewriter::_revealLimitComponent)
        .Field("_textComponent", &Typewriter::_textComponent);
}
