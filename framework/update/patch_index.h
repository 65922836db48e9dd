// Patch indexes: what the update service offers (read from its answer) and what is installed
// (the enciphered local file ".patchIndex" among the downloaded files), with the two comparisons
// the updater needs: the download list and the repair list. Also the answer for a full new
// package, and the answer types.
//
// The local file holds the Base64 text of the DES encryption (default key asset) of the compact
// JSON {"Version", "PatchVersion", "PatchBaseURL", "Patches"}; the base address is written for
// information only and not read back.
#pragma once

#include <optional>
#include <string>

#include "framework/update/patch.h"

namespace ZPlugin::Update {

class PatchInstall;

enum class UpdateType : int { NoUpdate = 0, MainPak = 1, Patch = 2 };

class PatchIndex {
public:
    using JObjectPtr = ZPlugin::Data::Json::JObjectPtr;

    static constexpr const char* kDefaultBaseUrl = "http://192.168.1.2/PatchDownload/{0}-{1}";
    static constexpr const char* kDefaultInfo = "默认补丁包更新公告";

    /// Local: the application version for which the installed files are complete (-1 until a
    /// run has finished). Answer: the version it is for.
    int Version = -1;
    /// The patch level.
    int PatchVersion = 0;
    /// The download address format: "{0}" the entry's name, "{1}" its version.
    std::optional<std::string> PatchBaseURL = std::string(kDefaultBaseUrl);
    /// The notice for the player.
    std::optional<std::string> PatchInfo = std::string(kDefaultInfo);
    PatchDic Patches;
    /// Sum of `Size` over the entries that are not deletions.
    float TotalPatchSize = 0;

    /// All defaults, no entries.
    PatchIndex() = default;
    /// From an answer's "P" object or the local file's object: "Version" (default
    /// `versionCode`), "PatchVersion" (default 0), "Info" and "URL" (default none), "Patches".
    PatchIndex(int versionCode, const JObjectPtr& jobj);

    void CalcTotalSize();
    /// Sets or adds one entry (the total is not recomputed, as a run only records).
    void UpdatePatch(const std::string& name, const Patch& patch);
    /// Replaces every entry and recomputes the total.
    void SetNewPatches(PatchDic newPatch);

    /// The local file's JSON object, members in the file's order.
    JObjectPtr ToFileJson() const;
    /// The local file's content: Base64 DES of the compact JSON.
    std::string ToFileText() const;
    /// Replaces the local index file in the download folder. Raises Engine::FileError.
    void WriteToFile() const;
    void WriteToFile(PatchInstall& install) const;

    /// The repair list of a local index: entries whose file is missing, unreadable or does not
    /// match its MD5, and deletions whose file is still there; with their local values.
    PatchDic VerifyPatches() const;
    /// The download list: every server entry that is new here, a deletion, or of a higher version
    /// than the local one, in the server's order.
    static PatchDic FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server);
};

class MainPakIndex {
public:
    using JObjectPtr = ZPlugin::Data::Json::JObjectPtr;

    int Version = 10000;
    std::string URL = "http://192.168.1.2/MainDownload/110.apk";
    std::string Info = "默认整包更新公告";

    MainPakIndex() = default;
    /// "Version" (default `versionCode`), "Info" and "URL" (default "").
    MainPakIndex(int versionCode, const JObjectPtr& jobj);
};

}  // namespace ZPlugin::Update
