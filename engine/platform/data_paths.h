// Where the game's files live.
//
// Persistent data: $XDG_DATA_HOME/<application id>/ (XDG_DATA_HOME defaulting to
// ~/.local/share); the environment variable PARKING_DATA_DIR or SetPersistentDataPath (the
// command-line option, and every test with a fresh temporary folder) moves it. Its hidden
// ".staging" folder holds the temporary files of atomic replaces. Folders the game makes are
// 0700; a data folder that other users can write to is kept (the player chose it) with a warning.
//
// Assets: the build's assets/ folder (PARKING_ASSETS_DIR or SetAssetsPath moves it), with the
// built-in store under Resources/ and the read-only streaming assets under StreamingAssets/.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::DataPaths {

/// The application id, a build constant; names the persistent data folder.
inline constexpr std::string_view kApplicationId = "parking";

/// The persistent data folder (created on first use), without a trailing slash.
const std::filesystem::path& PersistentDataPath();
/// Moves the persistent data folder (and the atomic-replace staging folder with it).
void SetPersistentDataPath(std::filesystem::path path);

/// The assets folder of the build.
const std::filesystem::path& AssetsPath();
void SetAssetsPath(std::filesystem::path path);
/// AssetsPath()/"Resources", the built-in store's root.
std::filesystem::path ResourcesPath();
/// AssetsPath()/"StreamingAssets"; read-only.
std::filesystem::path StreamingAssetsPath();

/// Resolves the default persistent folder from the environment values given (for tests).
std::filesystem::path DefaultPersistentDataPath(const char* dataDirOverride,
                                                const char* xdgDataHome, const char* home);

}  // namespace Engine::DataPaths
