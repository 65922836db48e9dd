/*
 * Takes an exclusive flock on a file in the data folder without waiting, and ties it to an object
 * whose destructor closes the descriptor and so drops the lock.
 */
#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/file_system.h"

namespace Engine {

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC keeps the descriptor out of programs the game starts; one that inherited it would
    // hold the lock after the game had gone. O_NOFOLLOW refuses a symbolic link under this name.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw FileError(
            "cannot open the lock file '" + file.string() + "': " + std::strerror(errno), file,
            errno);
    // flock locks belong to the open file: a second open, in this process or another, is refused.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return nullptr;
        throw FileError("cannot lock '" + file.string() + "': " + std::strerror(error), file,
                        error);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace Engine
