// The analytics client's files under the persistent data folder ("orbit/..."): every write is an
// atomic replace with mode 0600 (the files hold the device id and the device information), and
// a missing folder is made again. A failing write or delete is logged once per file until that
// file works again; nothing throws out of here.
//
// Every write and delete goes through this one writer, so a test can stand for a crash: from the
// Nth operation on, every operation fails and nothing is cleaned up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZPlugin::OrbitCenter {

class OrbitFiles {
public:
    /// The full path of a relative one.
    static std::filesystem::path Full(std::string_view relative);
    /// The file's text; nullopt when it is missing or cannot be read.
    static std::optional<std::string> Read(std::string_view relative);
    static bool Exists(std::string_view relative);
    /// Replaces the file; false (logged once per file) when that failed.
    static bool Write(std::string_view relative, std::string_view text);
    /// Removes the file if it is there; false (logged once per file) when that failed.
    static bool Delete(std::string_view relative);
    /// The names of the regular files of a folder, sorted; none when it is missing.
    static std::vector<std::string> List(std::string_view relativeFolder);
    /// Makes a folder (and its parents) when missing; false when that failed.
    static bool MakeFolder(std::string_view relative);

    // --- test hooks ------------------------------------------------------------------------
    /// From the `n`-th write or delete after this call on (1 is the next one), every one fails;
    /// 0 lets them all work again. Counting starts afresh.
    static void FailFrom(std::int64_t n);
    /// Writes and deletes attempted since the last FailFrom.
    static std::int64_t Operations();
    /// Back to working files with no failure remembered (a new process).
    static void Reset();
};

}  // namespace ZPlugin::OrbitCenter
