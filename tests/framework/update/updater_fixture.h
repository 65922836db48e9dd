// The updater's test world: a fresh data folder, test keys, headless frames over curl, and an
// HTTPS peer on loopback that answers update checks from the test's list and serves patch
// bundles (made as the patch tool makes them) with switches for wrong bytes, 404, a held
// answer and an oversize body. A recording listener writes each report as one line.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text/text_util.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/md5_util.h"
#include "framework/http/http_manager.h"
#include "framework/resources/patch_writer.h"
#include "framework/resources/res_manager.h"
#include "framework/update/update_manager.h"
#include "tests/framework/support/temp_dir.h"
#include "tests/framework/support/test_keys.h"
#include "tests/framework/support/web_frames.h"

namespace FrameworkTest {

using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;
using ZPlugin::Update::Patch;
using ZPlugin::Update::PatchIndex;
using ZPlugin::Update::ResManager;
using ZPlugin::Update::UpdateManager;

/// The bytes of a patch file for a download-folder name ("UI_!_Shop" holds the asset Shop).
inline std::string BundleFor(const std::string& name, const std::string& text) {
    return ZPlugin::Update::PatchWriter::Build(Engine::Text::ReplaceAll(name, "_!_", "/"), "txt",
                                               text);
}

inline std::string Md5(const std::string& bytes) {
    return ZPlugin::Security::MD5Util::GetMD5(bytes);
}

/// One entry of an answer: a file of given bytes (MD5 and size as the patch tool prints them),
/// or a deletion.
struct Offer {
    std::string name;
    int version = 1;
    std::string bytes;  // empty: a deletion
    bool declareSize = true;

    static Offer File(std::string name, int version, const std::string& text) {
        std::string bytes = BundleFor(name, text);
        return Offer{std::move(name), version, std::move(bytes), true};
    }
    static Offer Deletion(std::string name, int version = 1) {
        return Offer{std::move(name), version, "", true};
    }
    Patch AsPatch() const {
        return bytes.empty() ? Patch(version, 0, "")
                             : Patch(version, static_cast<float>(bytes.size()), Md5(bytes));
    }
};

class UpdatePeer {
public:
    enum class Mode { Normal, WrongBytes, NotFound, Held, Oversize };

    UpdatePeer() {
        server_->Post("/api/update/check",
                      [this](const httplib::Request& req, httplib::Response& res) {
                          std::lock_guard lock(mutex_);
                          checks_.push_back(req.get_param_value("P"));
                          std::string body = R"({"P":{}})";
                          if (!answers_.empty()) {
                              body = answers_.front();
                              if (answers_.size() > 1) answers_.erase(answers_.begin());
                          }
                          res.set_content(body, "application/json");
                      });
        server_->Get(R"(/PatchDownload/(.+))",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         Mode mode = Mode::NotFound;
                         std::string bytes;
                         {
                             std::lock_guard lock(mutex_);
                             const std::string key = req.matches[1].str();
                             gets_.push_back(key);
                             if (auto found = files_.find(key); found != files_.end()) {
                                 bytes = found->second.bytes;
                                 mode = found->second.mode;
                             }
                         }
                         switch (mode) {
                             case Mode::NotFound:
                                 res.status = 404;
                                 return;
                             case Mode::WrongBytes:
                                 bytes[bytes.size() / 2] ^= 0x5a;
                                 break;
                             case Mode::Oversize:
                                 bytes += 'x';
                                 break;
                             case Mode::Held:
                                 server_.Hold().Wait();
                                 break;
                             case Mode::Normal:
                                 break;
                         }
                         res.set_content(bytes, "application/octet-stream");
                     });
        base_ = server_.Start();
    }

    std::string CheckUrl() const { return base_ + "/api/update/check"; }
    std::string PatchUrl() const { return base_ + "/PatchDownload/{0}-{1}"; }
    Engine::Testing::Gate& Held() { return server_.Hold(); }

    /// Each check takes the next answer; the last one repeats.
    void Answer(std::vector<std::string> bodies) {
        std::lock_guard lock(mutex_);
        answers_ = std::move(bodies);
    }
    void Serve(const Offer& offer, Mode mode = Mode::Normal) {
        std::lock_guard lock(mutex_);
        files_[offer.name + "-" + std::to_string(offer.version)] = {offer.bytes, mode};
    }
    void ServeAll(const std::vector<Offer>& offers) {
        for (const Offer& offer : offers)
            if (!offer.bytes.empty()) Serve(offer);
    }
    /// The "P" field of each check, in order.
    std::vector<std::string> Checks() {
        std::lock_guard lock(mutex_);
        return checks_;
    }
    /// "<name>-<version>" of each download asked for, in order.
    std::vector<std::string> Gets() {
        std::lock_guard lock(mutex_);
        return gets_;
    }
    void ClearRecords() {
        std::lock_guard lock(mutex_);
        checks_.clear();
        gets_.clear();
    }

    /// An answer {"P": {...}} of a type with the offers and this peer's download address.
    std::string Body(int type, int patchVersion, const std::vector<Offer>& offers,
                     bool withUrl = true) const {
        JObjectPtr p = JObject::New();
        p->Set("Type", type);
        p->Set("PatchVersion", patchVersion);
        p->Set("Info", "notice");
        if (withUrl) p->Set("URL", PatchUrl());
        JObjectPtr patches = JObject::New();
        for (const Offer& offer : offers) {
            JObjectPtr entry = JObject::New();
            entry->Set("Version", offer.version);
            if (offer.declareSize) entry->Set("Size", static_cast<int>(offer.bytes.size()));
            entry->Set("MD5", offer.bytes.empty() ? "" : Md5(offer.bytes));
            patches->Set(offer.name, entry);
        }
        p->Set("Patches", patches);
        JObjectPtr answer = JObject::New();
        answer->Set("P", p);
        return answer->ToString();
    }

private:
    struct Served {
        std::string bytes;
        Mode mode = Mode::Normal;
    };
    Engine::Testing::LoopbackHttpServer server_{true};
    std::string base_;
    std::mutex mutex_;
    std::vector<std::string> answers_;
    std::map<std::string, Served> files_;
    std::vector<std::string> checks_;
    std::vector<std::string> gets_;
};

/// Writes each report as a line; progress only when an entry is whole ("Progress:<name>
/// <n>/<total>"), every other progress call counted. With `autoGo` it starts a run on every
/// patch report, as the boot screen does.
class RecordingListener : public ZPlugin::Update::IUpdateListener {
public:
    std::vector<std::string> events;
    int partialProgress = 0;
    bool autoGo = false;

    void OnPassUpdate() override { events.push_back("Pass"); }
    void OnFindMainUpdate(const std::string& info) override {
        events.push_back("FindMain:" + info);
    }
    void OnFindPatchUpdate(const std::string& info, float size) override {
        events.push_back("FindPatch:" + info + ":" + std::to_string(static_cast<long>(size)));
        if (autoGo) UpdateManager::Ins().GotoPatchUpdate();
    }
    void OnPatchDownloadProgress(const std::string& name, float progress, int current,
                                 int total) override {
        if (progress < 1) {
            ++partialProgress;
            return;
        }
        events.push_back("Progress:" + name + " " + std::to_string(current) + "/" +
                         std::to_string(total));
    }
    void OnPatchDownloadFail(const std::string& error) override {
        events.push_back("Fail:" + error);
    }
    void OnPatchDownloadFinish() override { events.push_back("Finish"); }
    void OnVerifyStart() override { events.push_back("VerifyStart"); }
    void OnVerifyFail() override { events.push_back("VerifyFail"); }
    void OnVerifySuccess() override { events.push_back("VerifySuccess"); }
    void OnError(const std::string& error) override { events.push_back("Error:" + error); }
};

/// The headless game with its data folder; `Restart` starts a new process's world over the same
/// folder.
class UpdaterWorld {
public:
    static constexpr int kVersion = 5;

    explicit UpdaterWorld(const std::filesystem::path& root,
                          WebFrames::Transport transport = WebFrames::Transport::Curl)
        : root_(root), transport_(transport) {
        Engine::DataPaths::SetPersistentDataPath(root_ / "data");
        Restart();
    }

    void Restart() {
        frames_.reset();
        frames_ = std::make_unique<WebFrames>(transport_);
    }

    UpdateManager& Updater() { return UpdateManager::Ins(); }
    WebFrames& Frames() { return *frames_; }
    std::filesystem::path Folder() const { return ResManager::FullDownloadDir(); }

    /// Frames until no check or run is in flight.
    bool Settle() {
        return frames_->FramesUntil([&] {
            const auto state = Updater().State();
            return state != UpdateManager::RunState::Checking &&
                   state != UpdateManager::RunState::Downloading;
        });
    }

    /// Files installed as a finished run leaves them, with a local index complete for
    /// `version`.
    void Install(const std::vector<Offer>& offers, int version = kVersion, int patchVersion = 1) {
        Engine::FileSystem::CreateDirectories(Folder());
        PatchIndex index;
        index.Version = version;
        index.PatchVersion = patchVersion;
        for (const Offer& offer : offers) {
            if (!offer.bytes.empty()) {
                Engine::FileSystem::WriteAllText(Folder() / offer.name, offer.bytes);
            }
            index.UpdatePatch(offer.name, offer.AsPatch());
        }
        index.WriteToFile();
        ResManager::Ins().ReadDownloadDir();
    }

    /// Name -> MD5 of every regular file in the download folder but the index.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& path : Engine::FileSystem::ListFiles(Folder())) {
            const std::string name = path.filename().string();
            if (name == UpdateManager::INDEX_FILE_NAME) continue;
            files[name] = Md5(Engine::FileSystem::ReadAllText(path));
        }
        return files;
    }

    /// The local index as on disk (throws when it cannot be read).
    PatchIndex IndexOnDisk() const {
        const std::string json = ZPlugin::Security::DESUtil::DefaultDecrypt(
            Engine::FileSystem::ReadAllText(UpdateManager::Full_Index_File_Path()));
        JObjectPtr object = JObject::Parse(json);
        if (!object) throw std::runtime_error("index is not an object");
        return PatchIndex(-7, object);
    }

private:
    std::filesystem::path root_;
    WebFrames::Transport transport_;
    std::unique_ptr<WebFrames> frames_;
};

}  // namespace FrameworkTest
