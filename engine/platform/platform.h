// The platform module's hooks into the frame and the application's life cycle.
//
//   Poll()          step 5 of the frame, with the web request polling: finishes the asynchronous
//                   asset, bundle and file loads queued before it and runs their completions.
//   SaveIfDirty()   step 11, the end of the frame: saves the preference store if it changed.
//   SaveNow()       on pause and on quit: saves the preference store if it changed, and says
//                   whether it is safely on disk.
#pragma once

namespace Engine::Platform {

void Poll();
void SaveIfDirty();
bool SaveNow();

}  // namespace Engine::Platform
