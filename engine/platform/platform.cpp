#include "engine/platform/platform.h"

#include "engine/platform/load_queue.h"
#include "engine/platform/preference_store.h"

namespace Engine::Platform {

void Poll() {
    LoadQueue::Main().Poll();
}

// The store is opened by its first user; saving never opens it (which would create the data
// folder of a run that keeps no preferences).
void SaveIfDirty() {
    if (PreferenceStore* prefs = PreferenceStore::MainIfOpen()) prefs->SaveIfDirty();
}

bool SaveNow() {
    PreferenceStore* prefs = PreferenceStore::MainIfOpen();
    return !prefs || prefs->SaveIfDirty();
}

}  // namespace Engine::Platform
