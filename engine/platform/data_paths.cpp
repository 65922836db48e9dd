/*
 * Resolves the data and assets folders on first use, from the environment or a default, and keeps
 * them until a setter replaces them. Both ways of choosing the data folder end in UseDataPath,
 * which also creates it and points the staging folder into it.
 */
#include "engine/platform/data_paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"

namespace Engine::DataPaths {

namespace fs = std::filesystem;

namespace {

// Guards both paths below. It is not recursive, so code that holds it must not call the public
// getters or setters.
std::mutex mutex;
fs::path dataPath;
fs::path assetsPath;

// Called with the mutex held. dataPath is assigned last, so a folder that cannot be created raises
// an error and leaves the earlier path in force.
void UseDataPath(fs::path path) {
    FileSystem::CreateDirectories(path);
    // The player may have chosen a shared folder: said, not changed.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        Log::Warning("the data folder " + path.string() +
                     " can be written by other users, who could change the game's files");
    FileSystem::SetStagingDirectory(path / ".staging");
    dataPath = std::move(path);
}

}  // namespace

fs::path DefaultPersistentDataPath(const char* dataDirOverride, const char* xdgDataHome,
                                   const char* home) {
    // The override is used as it stands; the other choices get the application id appended, so a
    // home of /home/u gives /home/u/.local/share/parking.
    if (dataDirOverride && *dataDirOverride) return fs::path(dataDirOverride);
    fs::path base;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && *xdgDataHome == '/') {
        base = xdgDataHome;
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    return base / std::string(kApplicationId);
}

const fs::path& PersistentDataPath() {
    std::lock_guard lock(mutex);
    // The environment counts only while no path is set.
    if (dataPath.empty()) {
        UseDataPath(DefaultPersistentDataPath(std::getenv("PARKING_DATA_DIR"),
                                              std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    }
    return dataPath;
}

void SetPersistentDataPath(fs::path path) {
    std::lock_guard lock(mutex);
    UseDataPath(std::move(path));
}

const fs::path& AssetsPath() {
    std::lock_guard lock(mutex);
    if (assetsPath.empty()) {
        const char* env = std::getenv("PARKING_ASSETS_DIR");
        assetsPath = env && *env ? fs::path(env) : fs::path("assets");
    }
    return assetsPath;
}

void SetAssetsPath(fs::path path) {
    std::lock_guard lock(mutex);
    assetsPath = std::move(path);
}

fs::path ResourcesPath() {
    return AssetsPath() / "Resources";
}
fs::path StreamingAssetsPath() {
    return AssetsPath() / "StreamingAssets";
}

}  // namespace Engine::DataPaths
