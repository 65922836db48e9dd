// The patch updater: asks the update service whether a full new package, patch files or nothing
// is due, downloads patch files one at a time into the download folder, keeps the local index
// current after every file, verifies installed files when nothing new is offered and repairs
// what does not match, and reports each step to one listener.
//
// A run never leaves a half-written file or index: each download is checked against its MD5 in
// memory and installed whole (PatchInstall), and the index is rewritten whole after each entry.
// An interrupted run leaves old and new files, each whole, with the index listing the finished
// ones; the next check completes it. States: idle, checking (one form post in flight), answered
// (the answer kept until the next one) and downloading (one GET in flight). A check asked for
// while checking or downloading is ignored. After a finished run a new check starts at once, at
// most three times in a row. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/update/patch_index.h"
#include "framework/update/update_listener.h"

namespace Engine {
class WebRequest;
}

namespace ZPlugin::Update {

class PatchFileOps;

class UpdateManager : public Engine::Behaviour {
public:
    using JObjectPtr = ZPlugin::Data::Json::JObjectPtr;

    static constexpr std::string_view INDEX_FILE_NAME = ".patchIndex";
    /// The object made when `Ins` finds no instance.
    static constexpr std::string_view AUTO_NAME = "UpdateManager(AUTO)";
    /// The largest check answer accepted.
    static constexpr std::uint64_t kMaxAnswerBytes = std::uint64_t{1} << 20;
    /// Automatic re-checks after finished runs, in a row.
    static constexpr int kMaxChecksInARow = 3;

    enum class RunState { Idle, Checking, Answered, Downloading };

    UpdateManager();
    ~UpdateManager() override;

    /// The live instance; on first use a persistent object "UpdateManager(AUTO)" (kept across
    /// scene loads) is made to carry it.
    static UpdateManager& Ins();
    /// The instance if one exists, else null (never makes one).
    static UpdateManager* Existing();
    /// The download folder + ".patchIndex".
    static std::filesystem::path Full_Index_File_Path();

    /// The application's version code given to `Init`.
    int VersionCode = 0;
    /// The update service's address.
    std::string CheckUpdateUrl;
    /// Extra members of the check request, in their order.
    JObjectPtr CustomData;

    /// The listener, or null (also once a listener that is an engine object is destroyed).
    IUpdateListener* Listener() const;
    /// A listener that is an engine object is held by its handle.
    void SetListener(IUpdateListener* listener);

    /// Loads the local index for `versionCode`; an index for another version, an unfinished
    /// first run, or an index that cannot be read wipes the download folder. A version code of 0
    /// or less, or a missing DES key asset, logs an error and leaves the updater uninitialized.
    void Init(int versionCode);
    /// Stores the three values and checks.
    void CheckUpdate(std::string url, JObjectPtr customData, IUpdateListener* listener);
    /// `Init(VersionCode)` again, then sends the check.
    void CheckUpdate();
    /// Starts the download run of the pending list (after a patch answer or a failed
    /// verification).
    void GotoPatchUpdate();
    /// Opens the last full-package answer's address when it is https.
    void GoToMainUpdate();
    /// The local index's patch level, or -1 before `Init`.
    int PatchVersionCode() const;

    RunState State() const { return state_; }

    /// Test seam: the file operations of installs (null: the real ones).
    static void UseFileOps(PatchFileOps* ops);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Run;

    void StartCheck();
    void OnCheckAnswer(const std::optional<std::string>& error, Engine::WebRequest& www);
    void Verify();
    void NextEntry();
    void OnEntryDownloaded(const std::optional<std::string>& error, Engine::WebRequest& www);
    void EntryDone();
    /// Writes the local index; on failure the run fails and false is returned.
    bool SaveLocalIndex();
    void FailRun(const std::string& error);
    void FinishRun();
    void Wipe();
    template <class Call>
    void Notify(const Call& call);

    RunState state_ = RunState::Idle;
    IUpdateListener* listener_ = nullptr;
    bool listenerIsObject_ = false;
    Engine::Ref<Engine::Object> listenerObject_;

    std::optional<PatchIndex> _patchIndexLocal;
    std::optional<PatchIndex> _patchIndexNew;
    std::optional<MainPakIndex> _mainPakIndexFromServer;
    UpdateType _updateType = UpdateType::NoUpdate;
    // Whether the answer leaves a list for GotoPatchUpdate (a patch answer or a failed
    // verification).
    bool patchPending_ = false;
    int finishesInARow_ = 0;
    std::unique_ptr<Run> run_;
    // Bumped by each new check or run: late callbacks of an older one are ignored.
    std::uint64_t generation_ = 0;
};

}  // namespace ZPlugin::Update
