// Joins the level code and the client layer at start-up: the level's run counters, chosen car
// and vibration go to the client's modules and the device, and the client's gameplay seams (car
// model reload, pooled effects) reach the level controller and the effect manager. The app and
// the test harness call it once; the sounds and the level-complete dialog join later.
#pragma once

namespace Game {

/// Fills the seams of both sides that this layer can serve.
void LinkClient();

}  // namespace Game
