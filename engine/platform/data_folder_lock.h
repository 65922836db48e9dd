// One copy of the game per data folder.
//
// Each copy rewrites the whole preference file, so two copies on one folder would drop each
// other's changes. At start the game takes an advisory lock on ".lock" in its data folder and holds
// it until it exits (the system lets go of it when the process dies, however it dies). A copy that
// finds the lock taken runs without saving.
#pragma once

#include <filesystem>
#include <memory>

namespace Engine {

class DataFolderLock {
public:
    /// The lock file's name inside the data folder.
    static constexpr const char* kFileName = ".lock";

    /// The folder's lock, or null when another process holds it. A lock file that cannot be
    /// opened at all raises FileError.
    static std::unique_ptr<DataFolderLock> TryAcquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace Engine
