/*
 * Changes the files of one flat folder, with replacements and deletions going through a
 * PatchFileOps that can be swapped. Install and Remove check the name first and report failure as
 * text, where empty means success. WriteIndex lets exceptions through, and Wipe logs a failed
 * deletion and carries on.
 */
#include "framework/resources/patch_install.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/platform/path_safety.h"
#include "framework/crypto/md5_util.h"

namespace ZPlugin::Update {

namespace fs = std::filesystem;

namespace {

class RealOps final : public PatchFileOps {
public:
    void Replace(const fs::path& target, std::string_view bytes) override {
        Engine::FileSystem::AtomicReplace(target, bytes);
    }
    bool Delete(const fs::path& target) override { return Engine::FileSystem::DeleteFile(target); }
};

}  // namespace

PatchFileOps& PatchFileOps::Real() {
    static RealOps ops;
    return ops;
}

// Keeps a pointer to ops, so a substitute must outlive this object; the default from Real() is a
// static that lasts until the program ends.
PatchInstall::PatchInstall(fs::path folder, PatchFileOps& ops)
    : folder_(std::move(folder)), ops_(&ops) {}

std::string PatchInstall::Install(std::string_view name, std::string_view bytes,
                                  std::string_view md5) {
    const std::string file(name);
    if (const std::string reason = Engine::PathSafety::CheckFileName(name); !reason.empty()) {
        return "Cannot install patch " + file + ": " + reason;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::string digest = Security::MD5Util::GetMD5(std::span(data, bytes.size()));
    // An entry without an MD5 is refused like a wrong one, before anything on disk has been
    // touched.
    if (md5.empty() || !Security::MD5Util::EqualIgnoreCase(digest, md5)) {
        return "MD5 mismatch: " + file;
    }
    try {
        Engine::FileSystem::CreateDirectories(folder_);
        ops_->Replace(folder_ / file, bytes);
    } catch (const std::exception& e) {
        return "Cannot install patch " + file + ": " + e.what();
    }
    return {};
}

std::string PatchInstall::Remove(std::string_view name) {
    const std::string file(name);
    if (const std::string reason = Engine::PathSafety::CheckFileName(name); !reason.empty()) {
        return "Cannot delete patch " + file + ": " + reason;
    }
    const fs::path target = folder_ / file;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is not taken for a folder and
    // goes on to Delete. A missing file passes too, and Delete's false is ignored, so removing it
    // twice still succeeds.
    if (fs::is_directory(fs::symlink_status(target, ec))) {
        // The loader serves files only; a folder is not ours to remove.
        Engine::Log::Warning("Patch deletion of " + file + " skipped: it is a folder");
        return {};
    }
    try {
        ops_->Delete(target);
    } catch (const std::exception& e) {
        return "Cannot delete patch " + file + ": " + e.what();
    }
    return {};
}

void PatchInstall::WriteIndex(std::string_view name, std::string_view text) {
    Engine::FileSystem::CreateDirectories(folder_);
    ops_->Replace(folder_ / std::string(name), text);
}

void PatchInstall::Wipe() {
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    // A folder that is missing or cannot be opened ends the wipe quietly.
    if (ec) return;
    for (const auto& entry : it) {
        const fs::file_status status = entry.symlink_status(ec);
        // Judges the entry itself, so a link to a folder is deleted as a link while a real
        // subfolder is skipped.
        if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
        try {
            ops_->Delete(entry.path());
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("Downloaded file not removed: ") + e.what());
        }
    }
}

}  // namespace ZPlugin::Update
