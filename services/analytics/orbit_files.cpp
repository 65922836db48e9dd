/*
 * Resolves names relative to the persistent data folder and turns exceptions from file work into
 * return values. Writes and deletes pass through Attempt, which keeps one process-wide
 * WriterState: the operation count, the failure order from FailFrom and the files already
 * reported. Reading, listing and making folders bypass it, so they are neither counted nor made to
 * fail.
 */
#include "services/analytics/orbit_files.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"

namespace ZPlugin::OrbitCenter {

namespace {

namespace fs = std::filesystem;

struct WriterState {
    std::int64_t failFrom = 0;
    std::int64_t operations = 0;
    // Files whose last write or delete failed and was logged.
    std::set<std::string, std::less<>> failing;
};

WriterState& State() {
    static WriterState state;
    return state;
}

std::string Reason(const std::exception& e) {
    // A FileError with a nonzero code gives the system's text for that code; the rest fall back to
    // what().
    if (const auto* file = dynamic_cast<const Engine::FileError*>(&e); file && file->ErrorCode())
        return std::strerror(file->ErrorCode());
    return e.what();
}

// One write or delete: counted, failing on the test's order, logged once per file.
template <class Op>
bool Attempt(std::string_view verb, std::string_view relative, Op op) {
    WriterState& s = State();
    ++s.operations;
    std::string reason;
    try {
        // The operation is counted before this check, so with failFrom 3 operations 1 and 2 run,
        // and 3 onwards throw without touching the disk.
        if (s.failFrom > 0 && s.operations >= s.failFrom) throw std::runtime_error("stopped");
        op();
        s.failing.erase(std::string(relative));
        return true;
    } catch (const std::exception& e) {
        reason = Reason(e);
    }
    // insert reports true just for a name not yet in the set, so repeats stay silent until a
    // success erases it. Writes and deletes of a file share the entry.
    if (s.failing.insert(std::string(relative)).second)
        Engine::Log::Error("[OrbitCenter] Cannot " + std::string(verb) + " " +
                           std::string(relative) + ": " + reason);
    return false;
}

}  // namespace

fs::path OrbitFiles::Full(std::string_view relative) {
    // The name must not be absolute, because operator/ would then drop the data folder.
    return Engine::DataPaths::PersistentDataPath() / fs::path(relative);
}

std::optional<std::string> OrbitFiles::Read(std::string_view relative) {
    try {
        return Engine::FileSystem::ReadAllText(Full(relative));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool OrbitFiles::Exists(std::string_view relative) {
    return Engine::FileSystem::Exists(Full(relative));
}

bool OrbitFiles::Write(std::string_view relative, std::string_view text) {
    return Attempt("write", relative, [&] {
        const fs::path path = Full(relative);
        Engine::FileSystem::CreateDirectories(path.parent_path());
        Engine::AtomicWriteOptions options;
        options.mode = fs::perms::owner_read | fs::perms::owner_write;
        Engine::FileSystem::AtomicReplace(path, text, options);
    });
}

bool OrbitFiles::Delete(std::string_view relative) {
    return Attempt("delete", relative, [&] { Engine::FileSystem::DeleteFile(Full(relative)); });
}

std::vector<std::string> OrbitFiles::List(std::string_view relativeFolder) {
    std::vector<std::string> names;
    try {
        for (const fs::path& file : Engine::FileSystem::ListFiles(Full(relativeFolder)))
            names.push_back(file.filename().string());
    } catch (const std::exception&) {
        // Drops names gathered before the failure, so no partial list gets out.
        names.clear();
    }
    return names;
}

bool OrbitFiles::MakeFolder(std::string_view relative) {
    try {
        Engine::FileSystem::CreateDirectories(Full(relative));
        return true;
    } catch (const std::exception& e) {
        // Logged on every failure, as the failing set is not consulted here.
        Engine::Log::Error("[OrbitCenter] Cannot make " + std::string(relative) + ": " + Reason(e));
        return false;
    }
}

void OrbitFiles::FailFrom(std::int64_t n) {
    State().failFrom = n;
    State().operations = 0;
}

std::int64_t OrbitFiles::Operations() {
    return State().operations;
}

void OrbitFiles::Reset() {
    State() = WriterState{};
}

}  // namespace ZPlugin::OrbitCenter
