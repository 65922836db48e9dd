// Whole-file I/O and the atomic replace.
//
// Everything the game keeps on disk (preferences, the patch index, patch files, the URL cache,
// analytics files) is written whole. Writers that must never leave a torn file go through
// AtomicReplace: the new content is written to a temporary file in a staging folder on the same
// file system but outside the folder being replaced into (so a folder listing never sees a half
// written file), flushed to disk, renamed over the target, and the target's folder is flushed.
//
// Failures of the file system raise Engine::FileError carrying the path and the system's reason.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A file-system failure; what() names the operation, the path and the system's reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::filesystem::path path, int errorCode);
    /// The path the failed operation worked on.
    const std::filesystem::path& Path() const { return path_; }
    /// The errno value of the failure (ENOENT for a missing file), 0 when there is none.
    int ErrorCode() const { return errorCode_; }

private:
    std::filesystem::path path_;
    int errorCode_;
};

/// Options of one atomic replace.
struct AtomicWriteOptions {
    /// Folder for the temporary file; empty: FileSystem::StagingDirectory(), else a ".staging"
    /// folder beside the target's folder. Must be on the target's file system.
    std::filesystem::path stagingDirectory;
    /// Permission bits of the new file (0600 for preferences and account data); unset: 0666 less
    /// the process umask.
    std::optional<std::filesystem::perms> mode;
    /// Called after the temporary file is written and flushed, before the rename. Tests throw
    /// from it to stand for a crash at the worst moment.
    std::function<void(const std::filesystem::path& tempFile)> beforeRename;
};

namespace FileSystem {

/// True when something (file, folder or link) exists at the path; a dangling link counts.
bool Exists(const std::filesystem::path& path);
/// True for a regular file (links are followed).
bool IsFile(const std::filesystem::path& path);
/// True for a folder (links are followed).
bool IsDirectory(const std::filesystem::path& path);

/// The whole file as bytes; a missing file raises FileError with ENOENT.
std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
/// The whole file as text (its bytes as they are: UTF-8 by convention).
std::string ReadAllText(const std::filesystem::path& path);

/// Writes the whole file in place (truncating). For anything that must survive a crash, use
/// AtomicReplace.
void WriteAllBytes(const std::filesystem::path& path, std::string_view bytes);
void WriteAllBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteAllText(const std::filesystem::path& path, std::string_view text);

/// Replaces the file at `path` with `bytes` so that a reader (or the next start after a crash)
/// sees either the old content or the new one, never a mix.
void AtomicReplace(const std::filesystem::path& path, std::string_view bytes,
                   const AtomicWriteOptions& options = {});
void AtomicReplace(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                   const AtomicWriteOptions& options = {});

/// The default staging folder of AtomicReplace (the platform sets it to a hidden folder of the
/// persistent data folder). Empty when none is set.
const std::filesystem::path& StagingDirectory();
void SetStagingDirectory(std::filesystem::path directory);

/// mkdir -p; an existing folder is fine, an existing file in the way raises FileError. Every
/// folder it makes is 0700 whatever the umask: what the game keeps is the player's alone.
void CreateDirectories(const std::filesystem::path& path);

/// Removes a file or a link (never what a link points to). False when nothing was there; a folder
/// raises FileError.
bool DeleteFile(const std::filesystem::path& path);

/// The regular files directly inside a folder (no folders, no links, nothing below), sorted by
/// name. A missing folder raises FileError.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& directory);

/// When this process started (now, where the system does not say).
std::chrono::system_clock::time_point ProcessStartTime();

/// Removes the temporary files of atomic replaces that a killed process left in a staging folder:
/// those whose name holds the pid of no running process and that are older than this process.
/// Returns how many went.
std::size_t RemoveStaleStagingFiles(const std::filesystem::path& directory);

}  // namespace FileSystem
}  // namespace Engine
