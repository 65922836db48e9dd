#include "engine/platform/platform.h"

#include <csignal>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/load_queue.h"
#include "engine/platform/preference_store.h"

namespace Engine::Platform {

namespace {
// Held for the life of the process; the system releases it when the process ends.
std::unique_ptr<DataFolderLock> folderLock;
}  // namespace

void IgnoreWriteSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

bool Start() {
    IgnoreWriteSignals();
    const auto& folder = DataPaths::PersistentDataPath();
    bool alone = true;
    if (!folderLock) {
        try {
            folderLock = DataFolderLock::TryAcquire(folder);
            alone = folderLock != nullptr;
        } catch (const FileError& e) {
            // A folder we cannot even make a lock file in will refuse the saves too.
            Log::Warning(std::string("the data folder cannot be locked: ") + e.what());
        }
    }
    PreferenceStore& prefs = PreferenceStore::Main();
    if (!alone) {
        const std::string line = "another copy of the game is using " + folder.string();
        Log::Error(line);
        prefs.DisableSaving(line);
    }
    // After the store has loaded: a copy that was killed mid-save leaves its staging file.
    try {
        FileSystem::RemoveStaleStagingFiles(FileSystem::StagingDirectory());
    } catch (const FileError& e) {
        Log::Warning(std::string("staging files not cleared: ") + e.what());
    }
    return alone;
}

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
