/*
 * Offsets the camera from a rest position stored in Start. ShakeFor only records the request:
 * startShake lasts for the whole shake and blocks further ones, while started is used up by the
 * next LateUpdate, which starts the timer routine once.
 */
#include "game/fx/camera_shake.h"

#include "engine/core/random/random_stream.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

namespace FX {

void CameraShake::Start() {
    Singleton::Start();
    camPOS = transform().localPosition();
}

void CameraShake::ShakeFor(float s, float q) {
    if (startShake) return;
    seconds = s;
    quake = q;
    started = true;
    startShake = true;
}

void CameraShake::LateUpdate() {
    if (startShake) {
        // The offset is added to the rest position, not the current one, so the shake does not
        // drift: with quake 0.2 the camera stays within 0.2 of camPOS.
        transform().SetLocalPosition(camPOS +
                                     Engine::Random::Cosmetic().InsideUnitSphere() * quake);
    }
    if (started) {
        started = false;
        StartRoutine(StopAfter(seconds));
    }
}

Engine::Routine CameraShake::StopAfter(float s) {
    co_await Engine::WaitForSeconds(s);
    startShake = false;
    transform().SetLocalPosition(camPOS);
}

ENGINE_REFLECT(CameraShake) {
    Engine::Class<CameraShake, Engine::Behaviour>("FX.CameraShake")
        .Field("quake", &CameraShake::quake);
}

}  // namespace FX
