/*
 * Wraps POSIX file calls for whole-file reads and writes, atomic replacement, folder creation and
 * the clearing of leftover staging files. Most failures go through Fail and surface as FileError
 * with the path and error code. AtomicReplace writes a temporary file whose name holds the process
 * id, and RemoveStaleStagingFiles later reads that id back to find files whose process has died.
 * The two must agree on the name's form.
 */
#include "engine/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>
#include <mutex>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

FileError::FileError(const std::string& message, fs::path path, int errorCode)
    : std::runtime_error(message), path_(std::move(path)), errorCode_(errorCode) {}

namespace {

// The error code comes in as a value, so errno changes made while the message is built do no harm.
// With 0 the system's text is left out.
[[noreturn]] void Fail(std::string_view what, const fs::path& path, int error) {
    std::string message(what);
    message += " '";
    message += path.string();
    message += "'";
    if (error != 0) {
        message += ": ";
        message += std::strerror(error);
    }
    throw FileError(message, path, error);
}

// Closes a descriptor on every path out of a scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Gives up ownership, so the destructor does not close the descriptor again. Writers use it to
    // close by hand and check the result.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// One write may take fewer bytes than asked, so this goes on from where the last one stopped. The
// path serves only the error message.
void WriteFully(int fd, std::string_view bytes, const fs::path& path) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

template <class Out>
Out ReadWhole(const fs::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail("cannot open", path, errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail("cannot stat", path, errno);
    // Opening a folder for reading succeeds, so it is caught here.
    if (S_ISDIR(st.st_mode)) Fail("cannot read a folder", path, EISDIR);
    // Straight into a result of the size that stat gives, in one read as a rule; then on to the
    // end in pieces, for a file that grew meanwhile or reports no size (as /proc does).
    auto readSome = [&](char* into, std::size_t room) -> std::size_t {
        for (;;) {
            const ssize_t n = ::read(fd.Get(), into, room);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) Fail("cannot read", path, errno);
        }
    };
    Out out(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0, 0);
    std::size_t used = 0;
    while (used < out.size()) {
        const std::size_t n =
            readSome(reinterpret_cast<char*>(out.data()) + used, out.size() - used);
        // The file has shrunk since fstat; the unused tail is cut off below.
        if (n == 0) break;
        used += n;
    }
    out.resize(used);
    // Fewer bytes than stat promised means the end was already seen. With 100 of 100 read, or a
    // reported size of 0, the end is still unknown, so the loop below reads until it gets 0 bytes.
    if (used < static_cast<std::size_t>(std::max<off_t>(st.st_size, 0))) return out;
    char buffer[64 * 1024];
    while (const std::size_t n = readSome(buffer, sizeof buffer))
        out.insert(out.end(), buffer, buffer + n);
    return out;
}

// Flushing a file does not flush its entry in the folder; without this a finished rename could be
// lost in a power cut.
void SyncDirectory(const fs::path& directory) {
    Fd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) Fail("cannot open folder", directory, errno);
    // EINVAL is let through: some file systems cannot flush a folder.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) Fail("cannot flush folder", directory, errno);
}

std::mutex stagingMutex;
fs::path stagingDirectory;
// Keeps the temporary names of one process apart, across threads and calls.
std::atomic<unsigned> tempCounter{0};

// A bare "prefs.json" has an empty parent, which open would refuse.
fs::path ParentOrDot(const fs::path& path) {
    fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

namespace FileSystem {

// Looks at the link itself, so a dangling symbolic link exists here, while IsFile and IsDirectory
// follow links.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::uint8_t> ReadAllBytes(const fs::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::string ReadAllText(const fs::path& path) {
    return ReadWhole<std::string>(path);
}

// Truncates and writes in place, so a crash midway leaves a partial file; AtomicReplace avoids
// that. The umask narrows the 0666.
void WriteAllBytes(const fs::path& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.Get() < 0) Fail("cannot create", path, errno);
    WriteFully(fd.Get(), bytes, path);
    // Closed by hand because some file systems report a failed write only at close, and the
    // destructor ignores the result.
    if (::close(fd.Release()) != 0) Fail("cannot close", path, errno);
}

void WriteAllBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteAllBytes(path,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteAllText(const fs::path& path, std::string_view text) {
    WriteAllBytes(path, text);
}

const fs::path& StagingDirectory() {
    std::lock_guard lock(stagingMutex);
    return stagingDirectory;
}

void SetStagingDirectory(fs::path directory) {
    std::lock_guard lock(stagingMutex);
    stagingDirectory = std::move(directory);
}

// Readers of the path see either the old content or the whole new one, since the bytes go to a
// temporary file that is then renamed over the target. The staging folder is the one in the
// options, else the global one, else one derived from the target. It must be on the target's file
// system, as rename cannot cross to another.
void AtomicReplace(const fs::path& path, std::string_view bytes,
                   const AtomicWriteOptions& options) {
    if (path.filename().empty()) Fail("cannot replace a folder", path, EISDIR);
    const fs::path targetDir = ParentOrDot(path);
    fs::path staging = options.stagingDirectory;
    if (staging.empty()) staging = StagingDirectory();
    // Beside the served folder, never inside it: a listing of the target's folder must not pick
    // up a half-written file.
    if (staging.empty()) {
        std::error_code ec;
        // Resolving links and ".." first makes parent_path give the real parent: for
        // /srv/data/prefs.json, dir is /srv/data and staging becomes /srv/.staging.
        fs::path dir = fs::weakly_canonical(fs::absolute(targetDir), ec);
        if (ec) dir = fs::absolute(targetDir).lexically_normal();
        staging = dir.parent_path() / ".staging";
    }
    CreateDirectories(staging);

    fs::path temp;
    int raw = -1;
    // O_EXCL refuses a name that is taken, perhaps by a leftover of an earlier process with the
    // same pid. Each attempt draws a new counter value; errors other than EEXIST end the loop at
    // once.
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = staging / (path.filename().string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string(tempCounter.fetch_add(1)) + ".tmp");
        const mode_t mode =
            options.mode ? static_cast<mode_t>(*options.mode & fs::perms::mask) : 0666;
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (raw < 0 && errno != EEXIST) Fail("cannot create", temp, errno);
    }
    if (raw < 0) Fail("cannot create", temp, EEXIST);
    Fd fd(raw);
    try {
        // The umask must not widen or narrow a mode that was asked for explicitly.
        if (options.mode &&
            ::fchmod(fd.Get(), static_cast<mode_t>(*options.mode & fs::perms::mask)) != 0)
            Fail("cannot set the mode of", temp, errno);
        WriteFully(fd.Get(), bytes, temp);
        // Must come before the rename; otherwise a crash could leave the target's name on a file
        // whose bytes never reached the disk.
        if (::fsync(fd.Get()) != 0) Fail("cannot flush", temp, errno);
        if (::close(fd.Release()) != 0) Fail("cannot close", temp, errno);
        // The hook sees the complete, closed file. If it throws, the temporary file is removed and
        // the target stays as it was.
        if (options.beforeRename) options.beforeRename(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Outside the try block, as the temporary name no longer exists. An error raised here does not
    // mean that the old content is still in place.
    SyncDirectory(targetDir);
}

void AtomicReplace(const fs::path& path, const std::vector<std::uint8_t>& bytes,
                   const AtomicWriteOptions& options) {
    AtomicReplace(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  options);
}

void CreateDirectories(const fs::path& path) {
    std::error_code ec;
    // A folder that already exists keeps its mode.
    if (fs::is_directory(path, ec)) return;
    // Each folder made here is the player's alone: 0700, set after mkdir so that no umask
    // narrows or widens it.
    fs::path partial;
    // For "a/b/c" this tries a, a/b and a/b/c in turn. EEXIST is accepted, as another process may
    // make the same folder meanwhile; the check at the end catches a plain file in the way.
    for (const fs::path& part : path) {
        partial /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            if (::chmod(partial.c_str(), 0700) != 0) Fail("cannot set the mode of", partial, errno);
        } else if (errno != EEXIST) {
            Fail("cannot create folder", partial, errno);
        }
    }
    if (!fs::is_directory(path, ec)) Fail("not a folder", path, ENOTDIR);
}

// A file that is already gone gives false; other failures raise FileError.
bool DeleteFile(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    Fail("cannot delete", path, errno);
}

std::vector<fs::path> ListFiles(const fs::path& directory) {
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) Fail("cannot list", directory, ec.value());
    std::vector<fs::path> files;
    for (const auto& entry : it) {
        // symlink_status: a link planted in a served folder is not one of its files.
        if (fs::is_regular_file(entry.symlink_status(ec))) files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace FileSystem

namespace {

// The pid in a staging file's name ("prefs.json.<pid>.<n>.tmp"), or 0.
pid_t StagingOwner(const std::string& name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() <= kSuffix.size() || name.compare(name.size() - 4, 4, kSuffix) != 0) return 0;
    // "prefs.json.4711.3.tmp" leaves the stem "prefs.json.4711.3", whose last two dots give the
    // counter "3" and the pid "4711". Searching from the right lets the target's own name hold
    // dots.
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    const std::size_t counterDot = stem.rfind('.');
    // A dot at position 0 has nothing before it, and counterDot - 1 would wrap around.
    if (counterDot == std::string::npos || counterDot == 0) return 0;
    const std::size_t pidDot = stem.rfind('.', counterDot - 1);
    if (pidDot == std::string::npos) return 0;
    const std::string counter = stem.substr(counterDot + 1);
    const std::string pid = stem.substr(pidDot + 1, counterDot - pidDot - 1);
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 10 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(counter) || !digits(pid)) return 0;
    const long value = std::stol(pid);
    // Ten digits can still exceed pid_t: 9999999999 gives 0, as does a pid of 0.
    return value > 0 && value <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(value) : 0;
}

bool ProcessRuns(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

namespace FileSystem {

std::chrono::system_clock::time_point ProcessStartTime() {
    // /proc/self/stat: field 22 is the start in clock ticks after boot; /proc/stat's btime is the
    // boot in seconds since the epoch.
    const auto now = std::chrono::system_clock::now();
    try {
        const std::string stat = ReadAllText("/proc/self/stat");
        const std::size_t paren = stat.rfind(')');  // the command name may hold spaces
        if (paren == std::string::npos) return now;
        // Skipping the parenthesis and the space makes field 3 the first one read, so the loop
        // ends with field 22 in hand.
        std::istringstream fields(stat.substr(paren + 2));
        std::string field;
        for (int i = 3; i <= 22 && (fields >> field); ++i) {
        }
        const unsigned long long ticks = std::stoull(field);
        const std::string boot = ReadAllText("/proc/stat");
        const std::size_t at = boot.find("\nbtime ");
        if (at == std::string::npos) return now;
        // The 7 skips the newline and "btime "; the newline in the search ties the match to the
        // start of a line.
        const long long btime = std::stoll(boot.substr(at + 7));
        const long hz = ::sysconf(_SC_CLK_TCK);
        if (hz <= 0) return now;
        // With 100 ticks a second, 12345 ticks are 123450 ms after boot. The boot time is in whole
        // seconds, so the result is no finer than that.
        return std::chrono::system_clock::time_point(std::chrono::seconds(btime)) +
               std::chrono::milliseconds(static_cast<long long>(ticks * 1000 / hz));
    } catch (const std::exception&) {
        return now;
    }
}

std::size_t RemoveStaleStagingFiles(const fs::path& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return 0;
    const auto started = ProcessStartTime();
    std::size_t removed = 0;
    for (const fs::path& file : ListFiles(directory)) {
        const pid_t owner = StagingOwner(file.filename().string());
        // Unrecognised names, this process's own files and those of running processes stay. If a
        // dead owner's pid has been reused, its file looks owned and stays too, which errs on the
        // side of keeping.
        if (owner == 0 || owner == ::getpid() || ProcessRuns(owner)) continue;
        struct stat st {};
        // The file may have vanished since the listing, for instance when another copy is clearing
        // the same folder.
        if (::lstat(file.c_str(), &st) != 0) continue;
        const auto written = std::chrono::system_clock::time_point(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        // Newer than this process: perhaps a copy that started after us; not ours to judge.
        if (written >= started) continue;
        // A file that cannot be removed is left uncounted and raises no error.
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace FileSystem
}  // namespace Engine
