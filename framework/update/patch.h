// One entry of a patch index (a file of the download folder with its version, size and MD5),
// and the ordered name -> entry map that indexes hold. An entry with an empty MD5 stands for
// the deletion of its file.
//
// Entry names come from servers and from a file on the device: only names that are one plain
// file name (engine path safety: no separators, no leading dot, no control characters) are
// taken into a map; others are skipped with a warning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/jtoken.h"

namespace ZPlugin::Update {

class PatchDic;

struct Patch {
    using JObjectPtr = ZPlugin::Data::Json::JObjectPtr;

    int Version = 0;
    /// The size as the server states it; its unit is the server's (in practice bytes).
    float Size = 0;
    /// Hex digest; empty means the file is to be deleted.
    std::string MD5;

    Patch() = default;
    Patch(int version, float size, std::string md5);
    /// "Version" (default 0), "Size" (default 0) and "MD5" (default "").
    explicit Patch(const JObjectPtr& jobj);

    bool NeedDelete() const { return MD5.empty(); }
    /// {"Version", "Size", "MD5"} in that order.
    JObjectPtr ToJObject() const;
    /// The largest download accepted for this entry, in bytes: its `Size` (rounded up past the
    /// float's precision), or 1 GiB when it declares no positive size.
    std::uint64_t DownloadLimit() const;

    /// Name -> `ToJObject()` in the map's order.
    static JObjectPtr DicToJObj(const PatchDic& dic);
    /// Name -> entry for every member with a safe name (a member that is not an object reads as
    /// all defaults, a deletion).
    static PatchDic CreateDicFromJObj(const JObjectPtr& jobj);

    friend bool operator==(const Patch&, const Patch&) = default;
};

/// Name -> entry in insertion order; setting an existing name keeps its place.
class PatchDic {
public:
    using Entry = std::pair<std::string, Patch>;

    void Set(const std::string& name, const Patch& patch);
    /// The entry or null.
    const Patch* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    std::vector<std::string> Names() const;

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> positions_;
};

}  // namespace ZPlugin::Update
