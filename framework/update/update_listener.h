// What the patch updater reports, one call per step of a check or a download run. The boot
// screen implements it; tests record it. Calls come on the main thread, from the updater's
// request completions or from the calls that start a run.
#pragma once

#include <string>

namespace ZPlugin::Update {

class IUpdateListener {
public:
    virtual ~IUpdateListener() = default;

    /// Nothing to download and every installed file verified (always right after
    /// `OnVerifySuccess`).
    virtual void OnPassUpdate() = 0;
    /// The service offers a full new package; `UpdateManager::GoToMainUpdate` opens it.
    virtual void OnFindMainUpdate(const std::string& info) = 0;
    /// Patch files are due (offered, or needed to repair installed files); `size` is the
    /// index's total patch size. `UpdateManager::GotoPatchUpdate` starts the download.
    virtual void OnFindPatchUpdate(const std::string& info, float size) = 0;
    /// Progress 0..1 of the entry `patchName`, the `currentPatch`-th (from 1) of `totalPatch`.
    virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress,
                                         int currentPatch, int totalPatch) = 0;
    /// An entry failed and the run stopped.
    virtual void OnPatchDownloadFail(const std::string& error) = 0;
    /// Every entry was installed or deleted and the index finalized; a new check follows.
    virtual void OnPatchDownloadFinish() = 0;
    /// The service reported nothing new; installed files are being checked.
    virtual void OnVerifyStart() = 0;
    /// Some installed file is missing, damaged or due for deletion (`OnFindPatchUpdate` with the
    /// repair list came just before).
    virtual void OnVerifyFail() = 0;
    /// Every installed file matches the local index.
    virtual void OnVerifySuccess() = 0;
    /// The check's transport error or the service's error text.
    virtual void OnError(const std::string& error) = 0;
};

}  // namespace ZPlugin::Update
