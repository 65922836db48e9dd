// The platform module's hooks into the frame and the application's life cycle.
//
//   Start()         once, before the game reads anything it keeps: a write that cannot be done
//                   (a file-size limit, a closed pipe) fails as a write error instead of killing
//                   the process; the data folder's lock is taken; the preference store is opened
//                   (with saving off when another copy of the game holds the folder); then the
//                   staging files that killed runs left behind are removed.
//   Poll()          step 5 of the frame, with the web request polling: finishes the asynchronous
//                   asset, bundle and file loads queued before it and runs their completions.
//   SaveIfDirty()   step 11, the end of the frame: saves the preference store if it changed.
//   SaveNow()       on pause and on quit: saves the preference store if it changed, and says
//                   whether it is safely on disk.
#pragma once

namespace Engine::Platform {

/// False when another copy of the game is using the data folder: that is logged ("another copy
/// of the game is using <folder>") and this copy saves nothing.
bool Start();
/// SIGXFSZ and SIGPIPE ignored, so the writes they would interrupt fail with an error (Start
/// does it).
void IgnoreWriteSignals();
void Poll();
void SaveIfDirty();
bool SaveNow();

}  // namespace Engine::Platform
