// Sends the Android Back key to the app side's "quit": each frame, on Android, Escape released in
// this frame quits through the bridge. Does nothing elsewhere.
#pragma once

#include "engine/core/component.h"

namespace GameClient {

class NativeBackPress : public Engine::Behaviour {
protected:
    void Update() override;
};

}  // namespace GameClient
