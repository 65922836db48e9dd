/*
 * Runs one current state at a time as an index into the state list plus a normalized time. Play
 * and OnEnable choose the state, Update advances its time, and the two getters copy out what
 * Current finds. Refuse guards both ways in, AddState and scene data at Awake, because Update
 * divides by the state's length.
 */
#include "engine/render/animator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/reflect.h"

namespace Engine {

namespace {
bool Refuse(const AnimatorState& s, const Object* context) {
    if (s.length > 0) return false;
    Log::Error("Animator: state \"" + s.name + "\" has length " + std::to_string(s.length) +
                   "; a state needs a length above 0",
               context);
    return true;
}
}  // namespace

bool Animator::AddState(AnimatorState state) {
    if (Refuse(state, this)) return false;
    states.push_back(std::move(state));
    return true;
}

void Animator::Awake() {
    Behaviour::Awake();
    // States from scene data get the same check as added ones.
    states.erase(std::remove_if(states.begin(), states.end(),
                                [this](const AnimatorState& s) { return Refuse(s, this); }),
                 states.end());
}

// With duplicate names the first match wins. An unknown name leaves the current state and its time
// untouched.
bool Animator::Play(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            current_ = static_cast<int>(i);
            time_ = 0;
            return true;
        }
    }
    Log::Error("Animator: no state \"" + std::string(name) + "\"", this);
    return false;
}

// Each enable restarts from the default state instead of resuming. If Play fails on the default
// name it logs the error, and the first state runs instead.
void Animator::OnEnable() {
    Behaviour::OnEnable();
    if (states.empty()) return;
    if (defaultState.empty() || !Play(defaultState)) {
        current_ = 0;
        time_ = 0;
    }
}

void Animator::Update() {
    const AnimatorState* s = Current();
    if (!s) return;
    // A delta of 0.5 s at speed 1 in a 2 s state adds 0.25.
    time_ += Time::deltaTime() * speed / s->length;
    if (!s->loop) time_ = std::min(time_, 1.0f);
}

const AnimatorState* Animator::Current() const {
    // Covers the initial -1 as well as a list that has become shorter than the index.
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<std::size_t>(current_)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorState* s = layer == 0 ? Current() : nullptr;
    if (!s) return {};
    return {s->name, time_, s->length, s->loop};
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const AnimatorState* s = layer == 0 ? Current() : nullptr;
    if (!s || s->clip.empty()) return {};
    return {AnimatorClipInfo{s->clip, 1}};
}

ENGINE_REFLECT(Animator) {
    Class<AnimatorState>("Engine.AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("clip", &AnimatorState::clip);
    Class<Animator, Behaviour>("Engine.Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed);
}

}  // namespace Engine
