// The demo scene the app opens until the game's own scenes exist: a board seen from above at an
// angle, lit by one directional light, with a lit box, a drawn road (thick line) and a sprite.
#pragma once

namespace App {

/// Builds the demo objects into the active scene.
void BuildDemoScene();

}  // namespace App
