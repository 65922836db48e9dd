/*
 * Drives patch updates from the check to the finished install, as a state machine over Idle,
 * Checking, Answered and Downloading. StartCheck reloads the local index and posts the request;
 * OnCheckAnswer offers what the server lists or has Verify build a repair list. GotoPatchUpdate
 * then works through the list with NextEntry and EntryDone until FinishRun, which normally starts
 * another check. FailRun ends a run but keeps the answer for a retry. generation_ is raised when a
 * check or run starts, when a run ends and on destruction, so late request callbacks can tell that
 * they are stale.
 */
#include "framework/update/update_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/net/loggable_url.h"
#include "engine/net/web_request.h"
#include "engine/platform/ascii.h"
#include "engine/platform/device.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/cipher_file_util.h"
#include "framework/crypto/key_asset.h"
#include "framework/http/http_manager.h"
#include "framework/resources/patch_install.h"
#include "framework/resources/res_manager.h"
#include "json/json_exception.h"

namespace ZPlugin::Update {

using ZPlugin::Data::Json::JObject;
using ZPlugin::Http::HttpManager;

namespace {

UpdateManager* gInstance = nullptr;
// Null selects PatchFileOps::Real(); the pointer is not owned, so a set object must outlive its
// use here.
PatchFileOps* gFileOps = nullptr;

PatchFileOps& FileOps() {
    return gFileOps ? *gFileOps : PatchFileOps::Real();
}

// Built anew for each operation, so a change made through UseFileOps takes effect from the next
// one.
PatchInstall Installer() {
    return PatchInstall(ResManager::FullDownloadDir(), FileOps());
}

// The host of an address as `LoggableUrl` reads it ("" when there is none), lower case,
// without brackets or port.
std::string HostOf(std::string_view url) {
    const std::string loggable = Engine::LoggableUrl(url);
    const auto start = loggable.find("://");
    if (start == std::string::npos) return {};
    std::string_view authority = std::string_view(loggable).substr(start + 3);
    std::string_view host;
    if (authority.starts_with('[')) {
        // For "[::1]:8080" the bracket is at index 4, so three characters are taken from index 1:
        // "::1". The colons inside the brackets are why this case cannot use the port split below.
        host = authority.substr(1, authority.find(']') - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return Engine::AsciiLower(host);
}

std::string SchemeOf(std::string_view url) {
    const auto end = url.find("://");
    return end == std::string_view::npos ? std::string() : Engine::AsciiLower(url.substr(0, end));
}

// The answer is what the MD5s are trusted from: https, or http to this machine.
bool IsTrustedCheckAddress(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    // An https address from which no host can be read is refused as well.
    if (scheme == "https") return !HostOf(url).empty();
    if (scheme != "http") return false;
    const std::string host = HostOf(url);
    // The whole host is compared, so a longer name that merely begins with "localhost" does not
    // match.
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

// "{0}" and "{1}" replaced literally, every occurrence; nothing else is formatted.
std::string PatchAddress(const std::string& format, const std::string& name, int version) {
    const std::string versionText = std::to_string(version);
    std::string out;
    out.reserve(format.size() + name.size());
    for (std::size_t i = 0; i < format.size();) {
        // One pass over the format only: a "{1}" inside the name is copied as it is. Format
        // "{0}-{1}" with name "a.png" and version 3 gives "a.png-3". Near the end of the text
        // compare() sees fewer than three characters and simply does not match.
        if (format.compare(i, 3, "{0}") == 0) {
            out += name;
            i += 3;
        } else if (format.compare(i, 3, "{1}") == 0) {
            out += versionText;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace

// The state of one download run. It owns a copy of its list, and `index` is the entry in work; it
// moves on only after that entry has been recorded and reported.
struct UpdateManager::Run {
    PatchDic list;
    std::size_t index = 0;
    // Whether the current entry's download has ended (its last progress call is ignored).
    bool entryEnded = false;
};

UpdateManager::UpdateManager() = default;

UpdateManager::~UpdateManager() {
    // The comparison keeps an old updater from clearing the pointer when a newer one has already
    // taken its place.
    if (gInstance == this) gInstance = nullptr;
}

void UpdateManager::Awake() {
    Behaviour::Awake();
    gInstance = this;
}

void UpdateManager::OnDestroy() {
    Behaviour::OnDestroy();
    if (gInstance == this) gInstance = nullptr;
    // Requests still in flight carry the old number, so their callbacks do nothing from here on.
    ++generation_;
}

UpdateManager& UpdateManager::Ins() {
    if (Existing() == nullptr) {
        Engine::SceneObject* carrier = Engine::SceneObject::Create(std::string(AUTO_NAME));
        Engine::DontDestroyOnLoad(*carrier);
        // gInstance is assigned only in Awake, so the return below relies on AddComponent having
        // run it.
        carrier->AddComponent<UpdateManager>();
    }
    return *gInstance;
}

UpdateManager* UpdateManager::Existing() {
    return gInstance != nullptr && gInstance->alive() ? gInstance : nullptr;
}

std::filesystem::path UpdateManager::Full_Index_File_Path() {
    return ResManager::FullDownloadDir() / std::string(INDEX_FILE_NAME);
}

void UpdateManager::UseFileOps(PatchFileOps* ops) {
    gFileOps = ops;
}

IUpdateListener* UpdateManager::Listener() const {
    // listener_ alone cannot show that its object has been destroyed, so for engine objects the
    // tracked handle decides. A listener that is not an engine object is not tracked and must stay
    // valid until it is replaced.
    if (listenerIsObject_ && listenerObject_ == nullptr) return nullptr;
    return listener_;
}

void UpdateManager::SetListener(IUpdateListener* listener) {
    listener_ = listener;
    auto* object = dynamic_cast<Engine::Object*>(listener);
    listenerIsObject_ = object != nullptr;
    listenerObject_ = object;
}

// Looks the listener up afresh for each call, as an earlier call may have replaced or destroyed
// it. A standard exception thrown by the listener is logged and stopped here, so the updater's own
// steps carry on.
template <class Call>
void UpdateManager::Notify(const Call& call) {
    IUpdateListener* listener = Listener();
    if (listener == nullptr) return;
    try {
        call(*listener);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

int UpdateManager::PatchVersionCode() const {
    return _patchIndexLocal ? _patchIndexLocal->PatchVersion : -1;
}

void UpdateManager::Init(int versionCode) {
    if (state_ == RunState::Checking || state_ == RunState::Downloading) {
        // A fresh index would wipe the files of the run in flight.
        Engine::Log::Info("Patch updater Init ignored: a check or a download is running");
        return;
    }
    VersionCode = versionCode;
    if (versionCode <= 0) {
        // Without a local index StartCheck reports an error and GotoPatchUpdate refuses to run.
        _patchIndexLocal.reset();
        Engine::Log::Error("Patch updater not initialized: no version code (" +
                           std::to_string(versionCode) + ")");
        return;
    }
    try {
        // The key is loaded before the index is read: otherwise a missing key would look like a
        // damaged index below and cause the downloaded files to be wiped.
        Security::LoadKeyAsset(Security::DESKey::DEFAULT_NAME);
    } catch (const std::exception& e) {
        _patchIndexLocal.reset();
        Engine::Log::Error(std::string("Patch updater not initialized: ") + e.what());
        return;
    }
    const std::filesystem::path indexPath = Full_Index_File_Path();
    std::error_code ec;
    // symlink_status does not follow links, so a link in place of the index is not read and leads
    // to the wipe.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(indexPath, ec))) {
        try {
            const std::string text = Security::DESFileUtil::DefaultRead(indexPath);
            JObjectPtr object = JObject::Parse(text);
            if (!object) throw ZPlugin::Data::Json::JsonException("not a JSON object");
            PatchIndex local(VersionCode, object);
            // Files belong to one application version: an index written for 100 is dropped when
            // VersionCode is 110. An index saved during a first run that never finished still says
            // -1 and is dropped too.
            if (local.Version == VersionCode) {
                _patchIndexLocal = std::move(local);
                return;
            }
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("The patch index cannot be read (") + e.what() +
                                 "); the downloaded files are removed");
        }
    }
    Wipe();
    _patchIndexLocal = PatchIndex();
}

void UpdateManager::Wipe() {
    Installer().Wipe();
    // The resource manager must read the folder again, or it would go on listing files that were
    // just deleted.
    ResManager::Ins().ReadDownloadDir();
}

void UpdateManager::CheckUpdate(std::string url, JObjectPtr customData, IUpdateListener* listener) {
    CheckUpdateUrl = std::move(url);
    CustomData = std::move(customData);
    SetListener(listener);
    CheckUpdate();
}

void UpdateManager::CheckUpdate() {
    if (state_ == RunState::Checking || state_ == RunState::Downloading) {
        Engine::Log::Info("Update check ignored: one is already running");
        return;
    }
    // Only a check asked for from outside resets the count; the automatic one after a run goes
    // straight to StartCheck, so that FinishRun can limit the chain.
    finishesInARow_ = 0;
    StartCheck();
}

void UpdateManager::StartCheck() {
    // Reads the index from disk again, replacing the one in memory. The state must not be Checking
    // or Downloading here, since Init would then return without doing anything.
    Init(VersionCode);
    if (!_patchIndexLocal) {
        Notify([](IUpdateListener& l) { l.OnError("No version code"); });
        return;
    }
    if (!IsTrustedCheckAddress(CheckUpdateUrl)) {
        Notify([](IUpdateListener& l) { l.OnError("Update check address must be https"); });
        return;
    }
    JObjectPtr request = JObject::New();
    request->Set("version", VersionCode);
    request->Set("patchVersion", _patchIndexLocal->PatchVersion);
    if (CustomData) {
        // The members are copied because CustomData is kept and used again by later checks.
        for (auto it = CustomData->begin(); it != CustomData->end(); ++it)
            request->Set(it.key(), (*it)->Copy());
    }
    Engine::WebForm form;
    form.AddField("P", request->ToString());
    // State and generation are set before the request is posted, so the callback captures the new
    // number and a second check is refused meanwhile.
    state_ = RunState::Checking;
    const std::uint64_t generation = ++generation_;
    Engine::Log::Info("Update check sent to " + Engine::LoggableUrl(CheckUpdateUrl));
    HttpManager::Post(
        CheckUpdateUrl, form,
        [self = Engine::Ref<UpdateManager>(this), generation](
            const std::optional<std::string>& error, Engine::WebRequest& www) {
            if (UpdateManager* m = self.Get(); m && generation == m->generation_) {
                m->OnCheckAnswer(error, www);
            }
        },
        {}, 0, kMaxAnswerBytes);
}

void UpdateManager::OnCheckAnswer(const std::optional<std::string>& error,
                                  Engine::WebRequest& www) {
    // Cleared before anything is examined, so every error exit below leaves the updater ready for
    // a new check, with no older list still open for download.
    state_ = RunState::Idle;
    patchPending_ = false;
    if (error) {
        Notify([&](IUpdateListener& l) { l.OnError(*error); });
        return;
    }
    JObjectPtr answer;
    try {
        answer = JObject::Parse(www.Text());
    } catch (const ZPlugin::Data::Json::JsonException&) {
        answer = nullptr;
    }
    if (!answer) {
        Notify([](IUpdateListener& l) { l.OnError("Invalid update answer"); });
        return;
    }
    // An error text takes precedence: "P" is not looked at when "E" is a string.
    if (auto e = answer->Find("E"); e && e->IsString()) {
        const std::string text = e->AsString();
        Notify([&](IUpdateListener& l) { l.OnError(text); });
        return;
    }
    // Without a "P" object the empty one stays, "Type" reads as 0, and the answer is handled as
    // NoUpdate, which verifies the installed files.
    JObjectPtr p = JObject::New();
    if (auto member = answer->Find("P"); member && member->IsObject()) p = member->AsObject();
    const int type = p["Type"]->OptInt(0);
    switch (type) {
        case static_cast<int>(UpdateType::Patch): {
            _updateType = UpdateType::Patch;
            _patchIndexNew = PatchIndex(VersionCode, p);
            state_ = RunState::Answered;
            patchPending_ = true;
            // Info and size are copied out and the state is set before the call, because the
            // listener may start the download from inside it.
            const std::string info = _patchIndexNew->PatchInfo.value_or("");
            const float size = _patchIndexNew->TotalPatchSize;
            Notify([&](IUpdateListener& l) { l.OnFindPatchUpdate(info, size); });
            break;
        }
        case static_cast<int>(UpdateType::MainPak): {
            _updateType = UpdateType::MainPak;
            _mainPakIndexFromServer = MainPakIndex(VersionCode, p);
            state_ = RunState::Answered;
            const std::string info = _mainPakIndexFromServer->Info;
            Notify([&](IUpdateListener& l) { l.OnFindMainUpdate(info); });
            break;
        }
        case static_cast<int>(UpdateType::NoUpdate):
            _updateType = UpdateType::NoUpdate;
            // The index is kept although nothing is new: its address and notice serve the repair
            // run if Verify finds damage.
            _patchIndexNew = PatchIndex(VersionCode, p);
            state_ = RunState::Answered;
            Notify([](IUpdateListener& l) { l.OnVerifyStart(); });
            Verify();
            break;
        default:
            break;
    }
}

void UpdateManager::Verify() {
    PatchDic repair = _patchIndexLocal->VerifyPatches();
    if (repair.empty()) {
        finishesInARow_ = 0;
        Notify([](IUpdateListener& l) { l.OnVerifySuccess(); });
        Notify([](IUpdateListener& l) { l.OnPassUpdate(); });
        return;
    }
    // Only the entries are replaced; the address, notice and patch level from the server's answer
    // stay.
    _patchIndexNew->SetNewPatches(std::move(repair));
    // Must be set before the listener is told, or a GotoPatchUpdate made from OnFindPatchUpdate
    // would be refused.
    patchPending_ = true;
    const std::string info = _patchIndexNew->PatchInfo.value_or("");
    const float size = _patchIndexNew->TotalPatchSize;
    // The listener may start the repair run from here; the failure report still follows.
    Notify([&](IUpdateListener& l) { l.OnFindPatchUpdate(info, size); });
    Notify([](IUpdateListener& l) { l.OnVerifyFail(); });
}

void UpdateManager::GotoPatchUpdate() {
    // Refuses a second start during a run as well, since the state is then Downloading. After
    // FailRun the state is Answered again and the list still pending, so a retry passes.
    if (state_ != RunState::Answered || !patchPending_ || !_patchIndexNew || !_patchIndexLocal) {
        Engine::Log::Warning("Patch update ignored: no patch list is pending");
        return;
    }
    if (!_patchIndexNew->PatchBaseURL || _patchIndexNew->PatchBaseURL->empty()) {
        Notify([](IUpdateListener& l) { l.OnPatchDownloadFail("No patch download address"); });
        return;
    }
    run_ = std::make_unique<Run>();
    // A repair list is taken whole. Its entries come from the local index with equal versions, so
    // the filter would drop them: a damaged file at version 3 fails the test 3 < 3.
    run_->list = _updateType != UpdateType::NoUpdate
                     ? PatchIndex::FilterUpdatePatch(*_patchIndexLocal, *_patchIndexNew)
                     : _patchIndexNew->Patches;
    state_ = RunState::Downloading;
    ++generation_;
    NextEntry();
}

// Handles deletions directly in the loop, but starts at most one download and returns;
// OnEntryDownloaded calls it again after that entry is done. The run is finished once the index
// reaches the end of the list.
void UpdateManager::NextEntry() {
    // Callbacks hold the updater by its handle: a destroyed updater hears nothing more.
    const Engine::Ref<UpdateManager> self(this);
    const int total = static_cast<int>(run_->list.size());
    while (run_->index < run_->list.size()) {
        const auto& [name, patch] = run_->list[run_->index];
        const int current = static_cast<int>(run_->index) + 1;
        if (!patch.NeedDelete()) {
            const std::uint64_t generation = generation_;
            run_->entryEnded = false;
            HttpManager::Get(
                PatchAddress(*_patchIndexNew->PatchBaseURL, name, patch.Version),
                [self, generation](const std::optional<std::string>& error,
                                   Engine::WebRequest& www) {
                    if (UpdateManager* m = self.Get(); m && generation == m->generation_) {
                        m->OnEntryDownloaded(error, www);
                    }
                },
                // 1 is reported once the entry is installed, not when its bytes are in.
                [self, generation, name = name, current, total](float progress) {
                    UpdateManager* m = self.Get();
                    // The generation is compared before run_ is touched: FailRun and FinishRun
                    // raise it when they drop the run, so run_ is not read through a stale
                    // callback.
                    if (!m || generation != m->generation_ || m->run_->entryEnded ||
                        progress >= 1) {
                        return;
                    }
                    m->Notify([&](IUpdateListener& l) {
                        l.OnPatchDownloadProgress(name, progress, current, total);
                    });
                },
                0, patch.DownloadLimit());
            return;
        }
        if (std::string error = Installer().Remove(name); !error.empty()) {
            FailRun(error);
            return;
        }
        EntryDone();
        // EntryDone may have failed to save the index, in which case FailRun has already released
        // run_ and reported the error.
        if (!run_) return;
    }
    FinishRun();
}

void UpdateManager::OnEntryDownloaded(const std::optional<std::string>& error,
                                      Engine::WebRequest& www) {
    // Set before installing, so that a progress call arriving after the download's end cannot
    // follow the final report of 1.
    run_->entryEnded = true;
    if (error) {
        FailRun(*error);
        return;
    }
    const auto& [name, patch] = run_->list[run_->index];
    const auto& bytes = www.Bytes();
    // A view, not a copy: it is valid only while `www` keeps its bytes, which covers the Install
    // call below.
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string failure = Installer().Install(name, content, patch.MD5); !failure.empty()) {
        FailRun(failure);
        return;
    }
    EntryDone();
    if (run_) NextEntry();
}

// The entry is on disk: record it, report it whole, and move on.
void UpdateManager::EntryDone() {
    const auto& [name, patch] = run_->list[run_->index];
    const int current = static_cast<int>(run_->index) + 1;
    const int total = static_cast<int>(run_->list.size());
    _patchIndexLocal->UpdatePatch(name, patch);
    // The index is saved after each entry, so if a run on a completed index stops after two of
    // five downloads, the next filter finds those two at the server's version and skips them. On
    // false the run is already gone and must not be touched.
    if (!SaveLocalIndex()) return;
    // `name` refers into run_->list, so the report uses a copy that does not depend on the run
    // staying alive during the listener's call.
    const std::string reported = name;
    const std::uint64_t generation = generation_;
    Notify([&](IUpdateListener& l) { l.OnPatchDownloadProgress(reported, 1, current, total); });
    if (generation != generation_ || !run_) return;
    ++run_->index;
}

// On failure this ends the run through FailRun itself, so callers only return and must not report
// the error again.
bool UpdateManager::SaveLocalIndex() {
    try {
        PatchInstall install = Installer();
        _patchIndexLocal->WriteToFile(install);
        return true;
    } catch (const std::exception& e) {
        FailRun(std::string("Cannot write the patch index: ") + e.what());
        return false;
    }
}

// Releases run_ first, so `error` must not refer to text inside the run's list. The listener is
// told last, when the state already allows a retry from within its call.
void UpdateManager::FailRun(const std::string& error) {
    run_.reset();
    ++generation_;
    // The answer stays: a later GotoPatchUpdate tries again.
    state_ = RunState::Answered;
    // The loader must list what is on disk now, deletions included.
    ResManager::Ins().ReadDownloadDir();
    Notify([&](IUpdateListener& l) { l.OnPatchDownloadFail(error); });
}

void UpdateManager::FinishRun() {
    run_.reset();
    ++generation_;
    // Only now is the index marked complete for this application version; until a first run gets
    // here the saved file holds -1.
    _patchIndexLocal->Version = VersionCode;
    _patchIndexLocal->PatchVersion = _patchIndexNew->PatchVersion;
    // If saving fails, patchPending_ is still set and FailRun returns to Answered, so the run can
    // be started again.
    if (!SaveLocalIndex()) return;
    // Set before the report, because CheckUpdate ignores calls while the state is Downloading and
    // the listener may want to start a check itself.
    state_ = RunState::Idle;
    patchPending_ = false;
    ResManager::Ins().ReadDownloadDir();
    Notify([](IUpdateListener& l) { l.OnPatchDownloadFinish(); });
    if (state_ != RunState::Idle) return;  // the listener checked already
    // Stops an endless cycle of repair and check, for example when a file never passes
    // verification. With a limit of N, the first N finishes in a row each start a check and the
    // next one does not; a successful Verify resets the count.
    if (++finishesInARow_ > kMaxChecksInARow) {
        Engine::Log::Warning(
            "No new update check after this run: " + std::to_string(kMaxChecksInARow) +
            " runs in a row were each followed by another");
        return;
    }
    StartCheck();
}

void UpdateManager::GoToMainUpdate() {
    if (!_mainPakIndexFromServer) return;
    const std::string& url = _mainPakIndexFromServer->URL;
    // Stricter than the update check: plain http is refused here even for this machine.
    if (SchemeOf(url) != "https" || !Engine::Device::IsOpenableUrl(url)) {
        Engine::Log::Warning("The full package address is not an https address; nothing opened");
        return;
    }
    Engine::Device::OpenURL(url);
}

}  // namespace ZPlugin::Update
