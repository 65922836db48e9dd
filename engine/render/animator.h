// A minimal animator: named states of a given length in seconds (looping or one-shot, with the
// name of a clip or none) and a normalized time that the current state runs through. No poses
// are animated; scripts read the state's time to follow an animation (AnimatorCheckEnd).
//
// The default state starts when the animator is enabled; `Play` switches state and restarts its
// time. Each Update adds scaled delta × speed / length: a looping state counts on past 1 (2.5
// means half-way through its third cycle), a one-shot stops at 1. There is one layer, 0. A
// state of length 0 or less is refused with an error naming it. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    /// The clip the state plays; empty for none.
    std::string clip;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

struct AnimatorClipInfo {
    std::string clipName;
    float weight = 1;
};

class Animator : public Behaviour {
public:
    std::vector<AnimatorState> states;
    /// Played from enable; empty: the first state.
    std::string defaultState;
    float speed = 1;

    /// Adds a state; false (with an error) for a length of 0 or less.
    bool AddState(AnimatorState state);
    /// Switches to a state from its start; false (with an error) for an unknown name.
    bool Play(std::string_view name);

    /// The current state on layer 0 (empty for other layers or without a state).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The current state's clip on layer 0: one entry, or none without a clip.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

    std::string TypeName() const override { return "Animator"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* Current() const;
    int current_ = -1;
    float time_ = 0;
};

}  // namespace Engine
