// The one writer of the download folder: installs checked patch files, carries out deletions,
// writes the patch index and wipes the folder.
//
// A file is installed only when its bytes match the entry's MD5 (checked in memory, ignoring
// case), and then as a whole: the new content goes to a temporary file in the platform's staging
// folder (outside the served folder) and is renamed over the target, so the loader never reads a
// half-written patch. Targets are `folder / name` for a plain file name only; renames and
// deletions act on the name itself, so a link found there is replaced or removed and its target
// is never touched. Every change to the disk goes through `PatchFileOps`, which a test replaces
// to stand for a crash at any step.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ZPlugin::Update {

/// The file operations an install performs.
class PatchFileOps {
public:
    virtual ~PatchFileOps() = default;
    /// Replaces `target` whole (temporary file in the staging folder, flushed, renamed over it).
    /// Raises Engine::FileError.
    virtual void Replace(const std::filesystem::path& target, std::string_view bytes) = 0;
    /// Removes a file or a link itself; false when nothing was there. Raises Engine::FileError,
    /// also for a folder.
    virtual bool Delete(const std::filesystem::path& target) = 0;

    /// The operations on the real file system.
    static PatchFileOps& Real();
};

class PatchInstall {
public:
    explicit PatchInstall(std::filesystem::path folder, PatchFileOps& ops = PatchFileOps::Real());

    const std::filesystem::path& Folder() const { return folder_; }

    /// Installs `bytes` as the file `name` when they match `md5`. Empty on success, else the
    /// failure: "MD5 mismatch: <name>" or "Cannot install patch <name>: <reason>"; the old file
    /// is left as it was.
    std::string Install(std::string_view name, std::string_view bytes, std::string_view md5);
    /// Deletes the file (or link) `name` when present; a folder there is left alone with a
    /// warning. Empty on success, else "Cannot delete patch <name>: <reason>".
    std::string Remove(std::string_view name);
    /// Replaces the index file `name` with `text`. Raises Engine::FileError.
    void WriteIndex(std::string_view name, std::string_view text);
    /// Removes every regular file and link directly in the folder (the index too), nothing
    /// below it; what cannot be removed is logged. A missing folder is fine.
    void Wipe();

private:
    std::filesystem::path folder_;
    PatchFileOps* ops_;
};

}  // namespace ZPlugin::Update
