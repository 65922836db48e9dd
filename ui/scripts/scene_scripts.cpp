/*
 * Small independent behaviours, each driven by its own engine callbacks and sharing no state in
 * this code. The setup callbacks run the base version first, then fill references or set starting
 * values; the per-frame ones scale movement by elapsed time, so speed does not depend on frame
 * rate. AnimatorCheckEnd alone reports outward, through a callback.
 */
#include "ui/scripts/scene_scripts.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/reflect/reflect.h"
#include "engine/render/shader.h"

namespace Game {

void DontDestroyThis::Awake() {
    Behaviour::Awake();
    Engine::DontDestroyOnLoad(sceneObject());
}

void VegetationWind::Start() {
    Behaviour::Start();
    // The colour is only a carrier for the vector's four numbers. Both globals hold it unswayed
    // until the first Update.
    const Engine::Color wind(Wind.x, Wind.y, Wind.z, Wind.w);
    Engine::Shader::SetGlobalColor("_Wind", wind);
    Engine::Shader::SetGlobalColor("_GrassWind", wind);
}

void VegetationWind::Update() {
    const float r = Engine::Time::realtimeSinceStartup();
    // Only z sways, between -Wind.z and +Wind.z. The frequencies are radians per second: 0.75
    // repeats about every 8.4 seconds, 1.5 about every 4.2.
    Engine::Shader::SetGlobalColor(
        "_Wind", Engine::Color(Wind.x, Wind.y, Wind.z * std::sin(r * WindFrequency), Wind.w));
    Engine::Shader::SetGlobalColor(
        "_GrassWind",
        Engine::Color(Wind.x, Wind.y, Wind.z * std::sin(r * GrassWindFrequency), Wind.w));
}

}  // namespace Game

void UVMove::Awake() {
    Behaviour::Awake();
    if (!Renderer) Renderer = GetComponent<Engine::Renderer>();
}

void UVMove::Update() {
    // Advances before the renderer is checked, so the offset keeps running while there is none.
    _offset = _offset + Speed * Engine::Time::deltaTime();
    Engine::Renderer* r = Renderer.Get();
    if (!r) return;
    Engine::Material* m = SharedMaterial ? r->EditSharedMaterial() : r->material();
    // Sets the accumulated offset outright, replacing whatever offset the material had.
    if (m) m->SetTextureOffset(PropertyName, _offset);
}

void Move::Update() {
    // With the default speed, a frame of 0.02 seconds moves the object 0.2 units along z.
    transform().Translate(speed * Engine::Time::deltaTime());
}

void Rotate::Update() {
    const float dt = timeScale ? Engine::Time::deltaTime() : Engine::Time::unscaledDeltaTime();
    transform().Rotate(eulerAngle * dt);
}

void CameraFly::Update() {
    // The boost replaces the normal speed; it is not added to it.
    const float s = Engine::Input::GetKey(Engine::KeyCode::LeftShift) ? boostSpeed : speed;
    const float dt = Engine::Time::deltaTime();
    transform().Translate(Engine::Vector3(s * dt * Engine::Input::GetAxis("Horizontal"), 0,
                                          s * dt * Engine::Input::GetAxis("Vertical")));
}

void AnimatorCheckEnd::Start() {
    Behaviour::Start();
    if (!animator) animator = GetComponent<Engine::Animator>();
}

// The whole part of normalizedTime counts finished cycles and the fraction is progress in the
// current one. Going 0.85, 0.92, 1.05, 1.10 reports at 0.92, stays latched at 1.05 because the
// whole part grew, and clears the latch at 1.10. Going 0.85 to 1.05 skips the last tenth, yet the
// grown whole part still reports the end.
void AnimatorCheckEnd::Update() {
    Engine::Animator* a = animator.Get();
    if (!a) return;
    const Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    const float t = info.normalizedTime;
    const bool ended =
        std::fmod(t, 1.0f) >= 0.9f || std::floor(t) > std::floor(_lastNormalizedTime);
    if (ended) {
        if (!thisAnimAlreadyEnd) {
            thisAnimAlreadyEnd = true;
            const auto clips = a->GetCurrentAnimatorClipInfo(0);
            std::optional<Engine::AnimatorClipInfo> clip;
            // A state without clips still reports, with an empty optional.
            if (!clips.empty()) clip = clips.front();
            if (OnAnimatorStateEnd) OnAnimatorStateEnd(info, clip);
        }
    } else {
        thisAnimAlreadyEnd = false;
    }
    // Stored after the test, which needs the previous frame's value.
    _lastNormalizedTime = t;
}

// The classes in `Game` are registered with the namespace in their name, the others by bare name.
// AnimatorCheckEnd exposes only its animator; the callback and latch stay out of the reflected
// fields.
ENGINE_REFLECT(UISceneScripts) {
    Engine::Class<Game::DontDestroyThis, Engine::Behaviour>("Game.DontDestroyThis");
    Engine::Class<Game::VegetationWind, Engine::Behaviour>("Game.VegetationWind")
        .Field("VertexLitTranslucencyColor", &Game::VegetationWind::VertexLitTranslucencyColor)
        .Field("ShadowStrength", &Game::VegetationWind::ShadowStrength)
        .Field("Wind", &Game::VegetationWind::Wind)
        .Field("WindFrequency", &Game::VegetationWind::WindFrequency)
        .Field("GrassWindFrequency", &Game::VegetationWind::GrassWindFrequency);
    Engine::Class<UVMove, Engine::Behaviour>("UVMove")
        .Field("Speed", &UVMove::Speed)
        .Field("PropertyName", &UVMove::PropertyName)
        .Field("Renderer", &UVMove::Renderer)
        .Field("SharedMaterial", &UVMove::SharedMaterial);
    Engine::Class<Move, Engine::Behaviour>("Move").Field("speed", &Move::speed);
    Engine::Class<Rotate, Engine::Behaviour>("Rotate")
        .Field("eulerAngle", &Rotate::eulerAngle)
        .Field("timeScale", &Rotate::timeScale);
    Engine::Class<CameraFly, Engine::Behaviour>("CameraFly")
        .Field("speed", &CameraFly::speed)
        .Field("boostSpeed", &CameraFly::boostSpeed);
    Engine::Class<MulMatParticle, Engine::Behaviour>("MulMatParticle")
        .Field("mats", &MulMatParticle::mats);
    Engine::Class<AnimatorCheckEnd, Engine::Behaviour>("AnimatorCheckEnd")
        .Field("animator", &AnimatorCheckEnd::animator);
    Engine::Class<SampleAnimation, Engine::Behaviour>("SampleAnimation");
    Engine::Class<ShowGizmosIcon, Engine::Behaviour>("ShowGizmosIcon");
}
