// Small engine scripts that scene data places on objects; nothing in the game calls them.
// `Game::DontDestroyThis` keeps the start scene's UI root (and so both screen stacks) alive
// across every level load.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Game {

/// Marks its object to survive every later scene load, when the object is created.
class DontDestroyThis : public Engine::Behaviour {
protected:
    void Awake() override;
};

/// Shader wind for vegetation: "_Wind" and "_GrassWind" sway with real time (a time scale of 0
/// does not stop them); the fourth channel is never scaled.
class VegetationWind : public Engine::Behaviour {
public:
    Engine::Color VertexLitTranslucencyColor{0.73f, 0.85f, 0.4f, 1};
    float ShadowStrength = 0.8f;
    Engine::Vector4 Wind{0.85f, 0.075f, 0.4f, 0.5f};
    float WindFrequency = 0.75f;
    float GrassWindFrequency = 1.5f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Game

/// Scrolls a texture of the renderer's material by `Speed` per second of game time: on the shared
/// material (every user scrolls) or on the renderer's own copy.
class UVMove : public Engine::Behaviour {
public:
    Engine::Vector2 Speed;
    std::string PropertyName = "_MainTex";
    Engine::Ref<Engine::Renderer> Renderer;
    bool SharedMaterial = true;
    Engine::Vector2 _offset;

protected:
    void Awake() override;
    void Update() override;
};

/// Moves along its own axes by `speed` per second of game time.
class Move : public Engine::Behaviour {
public:
    Engine::Vector3 speed{0, 0, 10};

protected:
    void Update() override;
};

/// Turns about its own axes by `eulerAngle` per second, of game time or (with `timeScale` off)
/// of real time.
class Rotate : public Engine::Behaviour {
public:
    Engine::Vector3 eulerAngle;
    bool timeScale = true;

protected:
    void Update() override;
};

/// Flies with the "Horizontal" and "Vertical" axes, faster while Left Shift is held.
class CameraFly : public Engine::Behaviour {
public:
    float speed = 10;
    float boostSpeed = 20;

protected:
    void Update() override;
};

/// Carries a material list for particle renderers authored with it; nothing happens at run time.
class MulMatParticle : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<const Engine::Material>> mats;
};

/// Reports once per cycle when the animator's current state reaches 90 % of it (or passed a
/// whole cycle since the last frame).
class AnimatorCheckEnd : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    /// The state and its clip (none when the state has no clip).
    std::function<void(const Engine::AnimatorStateInfo&,
                       const std::optional<Engine::AnimatorClipInfo>&)>
        OnAnimatorStateEnd =
            [](const Engine::AnimatorStateInfo&, const std::optional<Engine::AnimatorClipInfo>&) {};
    float _lastNormalizedTime = 0;
    bool thisAnimAlreadyEnd = false;

protected:
    void Start() override;
    void Update() override;
};

/// Markers that do nothing.
class SampleAnimation : public Engine::Behaviour {};
class ShowGizmosIcon : public Engine::Behaviour {};
