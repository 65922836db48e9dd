/*
 * Builds patch indexes from JSON, writes the local one back enciphered, and computes the two work
 * lists of the updater. FilterUpdatePatch compares two indexes by version without looking at the
 * disk, while VerifyPatches compares one index with the files really present. Both return a
 * PatchDic that keeps the order of the index it was drawn from. TotalPatchSize is a stored sum,
 * refreshed by the constructor and SetNewPatches but not by UpdatePatch.
 */
#include "framework/update/patch_index.h"

#include <system_error>

#include "engine/platform/file_system.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/md5_util.h"
#include "framework/resources/patch_install.h"
#include "framework/resources/res_manager.h"
#include "framework/update/update_manager.h"

namespace ZPlugin::Update {

using ZPlugin::Data::Json::JObject;

namespace {

std::optional<std::string> OptionalText(const PatchIndex::JObjectPtr& jobj, const char* name) {
    if (!jobj) return std::nullopt;
    // A member of another type, such as a number or null, counts as absent rather than being
    // converted.
    if (auto token = jobj->Find(name); token && token->IsString()) return token->AsString();
    return std::nullopt;
}

}  // namespace

// Without a "URL" or "Info" string these members become empty optionals; the defaults in the class
// apply only to a default-constructed index.
PatchIndex::PatchIndex(int versionCode, const JObjectPtr& jobj)
    : Version(jobj ? jobj["Version"]->OptInt(versionCode) : versionCode),
      PatchVersion(jobj ? jobj["PatchVersion"]->OptInt(0) : 0),
      PatchBaseURL(OptionalText(jobj, "URL")),
      PatchInfo(OptionalText(jobj, "Info")) {
    if (jobj) {
        auto patches = jobj->Find("Patches");
        if (patches && patches->IsObject()) Patches = Patch::CreateDicFromJObj(patches->AsObject());
    }
    CalcTotalSize();
}

void PatchIndex::CalcTotalSize() {
    TotalPatchSize = 0;
    for (const auto& [name, patch] : Patches) {
        // A deletion downloads nothing, so a size stated for it must not count.
        if (!patch.NeedDelete()) TotalPatchSize += patch.Size;
    }
}

void PatchIndex::UpdatePatch(const std::string& name, const Patch& patch) {
    Patches.Set(name, patch);
}

void PatchIndex::SetNewPatches(PatchDic newPatch) {
    Patches = std::move(newPatch);
    CalcTotalSize();
}

PatchIndex::JObjectPtr PatchIndex::ToFileJson() const {
    JObjectPtr o = JObject::New();
    o->Set("Version", Version);
    o->Set("PatchVersion", PatchVersion);
    o->Set("PatchBaseURL", PatchBaseURL.value_or(""));
    o->Set("Patches", Patch::DicToJObj(Patches));
    return o;
}

std::string PatchIndex::ToFileText() const {
    return Security::DESUtil::DefaultEncrypt(ToFileJson()->ToString());
}

void PatchIndex::WriteToFile() const {
    PatchInstall install(ResManager::FullDownloadDir());
    WriteToFile(install);
}

void PatchIndex::WriteToFile(PatchInstall& install) const {
    install.WriteIndex(UpdateManager::INDEX_FILE_NAME, ToFileText());
}

PatchDic PatchIndex::VerifyPatches() const {
    PatchDic repair;
    ResManager& resources = ResManager::Ins();
    const std::filesystem::path folder = ResManager::FullDownloadDir();
    for (const auto& [name, patch] : Patches) {
        if (patch.NeedDelete()) {
            // Anything but a folder still standing there (a link too) is due for deletion.
            std::error_code ec;
            // symlink_status looks at the link itself, so a link whose target is gone is still
            // found; with `ec`, a failed lookup does not throw.
            const auto status = std::filesystem::symlink_status(folder / name, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
                repair.Set(name, patch);
            }
            continue;
        }
        const auto file = resources.ReqFile(name);
        bool intact = false;
        if (file) {
            try {
                intact = Security::MD5Util::EqualIgnoreCase(Security::MD5Util::GetMD5ForFile(*file),
                                                            patch.MD5);
            } catch (const std::exception&) {
                intact = false;  // unreadable counts as damaged
            }
        }
        // Reached with `intact` false for a missing file, a failed read or a different digest, so
        // all three are downloaded again.
        if (!intact) repair.Set(name, patch);
    }
    return repair;
}

PatchDic PatchIndex::FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server) {
    PatchDic list;
    for (const auto& [name, patch] : server.Patches) {
        const Patch* mine = local.Patches.Find(name);
        // With a local version 2, a server version 3 is listed, while 2 or 1 is not. Deletions are
        // listed whatever the local version, and names found only in the local index are left
        // alone.
        if (mine == nullptr || patch.NeedDelete() || mine->Version < patch.Version) {
            list.Set(name, patch);
        }
    }
    return list;
}

MainPakIndex::MainPakIndex(int versionCode, const JObjectPtr& jobj)
    : Version(jobj ? jobj["Version"]->OptInt(versionCode) : versionCode),
      URL(OptionalText(jobj, "URL").value_or("")),
      Info(OptionalText(jobj, "Info").value_or("")) {}

}  // namespace ZPlugin::Update
