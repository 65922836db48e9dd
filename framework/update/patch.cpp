/*
 * Reads and writes patch entries as JSON, derives a byte limit for an entry's download, and
 * implements the ordered name map that holds entries. CreateDicFromJObj admits only names that
 * pass the file name check and collects them through PatchDic::Set; DicToJObj writes them back in
 * the same order. PatchDic pairs an entry vector with a map from name to position, so the two must
 * change together.
 */
#include "framework/update/patch.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/path_safety.h"

namespace ZPlugin::Update {

using ZPlugin::Data::Json::JObject;

namespace {

constexpr std::uint64_t kUndeclaredLimit = std::uint64_t{1} << 30;

// A name from outside, quoted and escaped as a JSON string, fit for a log line.
std::string Quoted(std::string_view name) {
    auto holder = ZPlugin::Data::Json::JArray::New();
    holder->Add(name);
    const std::string text = holder->ToString();
    // The text is the array form, such as ["a"]; dropping its first and last characters leaves the
    // escaped string with its quotes.
    return text.substr(1, text.size() - 2);
}

}  // namespace

Patch::Patch(int version, float size, std::string md5)
    : Version(version), Size(size), MD5(std::move(md5)) {}

Patch::Patch(const JObjectPtr& jobj)
    : Version(jobj ? jobj["Version"]->OptInt(0) : 0),
      Size(jobj ? jobj["Size"]->OptFloat(0) : 0),
      MD5(jobj ? jobj["MD5"]->OptString("") : "") {}

Patch::JObjectPtr Patch::ToJObject() const {
    JObjectPtr o = JObject::New();
    o->Set("Version", Version);
    o->Set("Size", Size);
    o->Set("MD5", MD5);
    return o;
}

std::uint64_t Patch::DownloadLimit() const {
    // Written as !(Size > 0) so that NaN lands here too, beside zero and negative sizes.
    if (!(Size > 0) || !std::isfinite(Size)) return kUndeclaredLimit;
    // A float holds whole numbers exactly up to 2^24 only; past that one step up keeps the
    // stated size inside the limit.
    constexpr float kExact = 16777216.0f;
    // A stated 16777217 is stored as 16777216; one step up gives 16777218, so the whole file still
    // fits.
    const float upper =
        Size < kExact ? Size : std::nextafter(Size, std::numeric_limits<float>::infinity());
    const double above = std::ceil(static_cast<double>(upper));
    // Converting a double beyond the integer's range is undefined, so huge sizes are capped before
    // the cast.
    if (above >= static_cast<double>(std::numeric_limits<std::uint64_t>::max() / 2)) {
        return std::numeric_limits<std::uint64_t>::max() / 2;
    }
    return static_cast<std::uint64_t>(above);
}

Patch::JObjectPtr Patch::DicToJObj(const PatchDic& dic) {
    JObjectPtr o = JObject::New();
    for (const auto& [name, patch] : dic)
        o->Set(name, patch.ToJObject());
    return o;
}

PatchDic Patch::CreateDicFromJObj(const JObjectPtr& jobj) {
    PatchDic dic;
    if (!jobj) return dic;
    for (auto it = jobj->begin(); it != jobj->end(); ++it) {
        const std::string& name = it.key();
        if (const std::string reason = Engine::PathSafety::CheckFileName(name); !reason.empty()) {
            Engine::Log::Warning("Patch entry " + Quoted(name) + " skipped: " + reason);
            continue;
        }
        const JObjectPtr value = (*it)->IsObject() ? (*it)->AsObject() : JObject::New();
        dic.Set(name, Patch(value));
    }
    return dic;
}

void PatchDic::Set(const std::string& name, const Patch& patch) {
    if (auto found = positions_.find(name); found != positions_.end()) {
        entries_[found->second].second = patch;
        return;
    }
    // size() is the index the new entry is about to get, so this must run before the emplace_back.
    positions_.emplace(name, entries_.size());
    entries_.emplace_back(name, patch);
}

const Patch* PatchDic::Find(std::string_view name) const {
    auto found = positions_.find(name);
    return found == positions_.end() ? nullptr : &entries_[found->second].second;
}

std::vector<std::string> PatchDic::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_)
        names.push_back(entry.first);
    return names;
}

}  // namespace ZPlugin::Update
