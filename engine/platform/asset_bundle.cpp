/*
 * Parses one byte string into a table of records and serves their contents as views into that same
 * string. Both ways of opening go through the private constructor, which rejects malformed input
 * before an object exists. Lookups then run from Find to Content to the loader registry, relying
 * on the bounds checked there. Unload frees the bytes but keeps the records, so names can still be
 * listed.
 */
#include "engine/platform/asset_bundle.h"

#include <set>

namespace Engine {

namespace {

using BundleFormat::Kind;

// Little-endian cursor whose Uint and Take do not check bounds: call Has first. pos_ must not pass
// the end, or the subtraction in Has would wrap to a huge value.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}
    bool Has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    // Bytes 02 01 read with width 2 give 0x0102, or 258. The cast to unsigned char keeps a byte of
    // 0x80 or above from sign-extending over the higher bits.
    std::uint64_t Uint(int width) {
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= std::uint64_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += static_cast<std::size_t>(width);
        return v;
    }
    std::string_view Take(std::size_t n) {
        std::string_view s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::size_t Pos() const { return pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_;
};

[[noreturn]] void Bad(const std::string& why) {
    throw BundleFormatError("bad bundle: " + why);
}

}  // namespace

AssetBundle::AssetBundle(std::string bytes, const AssetLoaderRegistry& loaders)
    : bytes_(std::move(bytes)), loaders_(loaders) {
    const std::string_view all(bytes_);
    if (all.size() < BundleFormat::kHeaderSize) {
        // Input that is a prefix of the magic, even an empty one, is reported as a cut-off bundle;
        // other short input is not a bundle.
        if (all.substr(0, std::min(all.size(), BundleFormat::kMagic.size())) ==
            BundleFormat::kMagic.substr(0, std::min(all.size(), BundleFormat::kMagic.size())))
            Bad("truncated header");
        Bad("not a bundle");
    }
    if (all.substr(0, 8) != BundleFormat::kMagic) Bad("not a bundle");
    Reader header(all, 8);
    const auto version = header.Uint(4);
    if (version != BundleFormat::kVersion) Bad("unsupported version " + std::to_string(version));
    const auto count = header.Uint(4);
    const auto tableSize = header.Uint(4);
    if (header.Uint(4) != 0) Bad("reserved field is not zero");
    const auto dataSize = header.Uint(8);
    if (count > BundleFormat::kMaxRecords) Bad("too many records");
    // Every claim is checked against the real size before anything is sized by it.
    const std::uint64_t rest = all.size() - BundleFormat::kHeaderSize;
    // Subtracting instead of adding keeps a huge dataSize from wrapping the sum: with rest 100 and
    // tableSize 40, dataSize may be 60 at most. The exact-size check that follows relies on this.
    if (tableSize > rest || dataSize > rest - tableSize) Bad("truncated");
    if (tableSize + dataSize != rest) Bad("trailing bytes after the data");
    if (count * BundleFormat::kRecordFixedSize > tableSize) Bad("record table too small");

    dataStart_ = BundleFormat::kHeaderSize + static_cast<std::size_t>(tableSize);
    // The view ends where the data begins, so a record with false lengths fails Has rather than
    // reading content as table.
    const std::string_view table = all.substr(0, dataStart_);
    Reader r(table, BundleFormat::kHeaderSize);
    records_.reserve(static_cast<std::size_t>(count));
    std::set<std::pair<Kind, std::string>> seen;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string at = "record " + std::to_string(i) + ": ";
        if (!r.Has(BundleFormat::kRecordFixedSize)) Bad(at + "truncated record table");
        const auto kind = r.Uint(1);
        const auto typeLen = static_cast<std::size_t>(r.Uint(1));
        const auto nameLen = static_cast<std::size_t>(r.Uint(2));
        const auto offset = r.Uint(8);
        const auto size = r.Uint(8);
        if (kind > 1) Bad(at + "unknown kind");
        if (!r.Has(typeLen + nameLen)) Bad(at + "truncated record table");
        const std::string_view type = r.Take(typeLen);
        const std::string_view name = r.Take(nameLen);
        if (std::string why = BundleFormat::CheckType(type); !why.empty()) Bad(at + why);
        if (std::string why = BundleFormat::CheckName(name); !why.empty()) Bad(at + why);
        // Offsets count from the start of the data section. With dataSize 100, offset 90 allows a
        // size up to 10, and offset 100 only an empty content.
        if (offset > dataSize || size > dataSize - offset) Bad(at + "content out of bounds");
        // Uniqueness is per kind and ignores ASCII case, so an asset and a scene may share a name,
        // while Find has at most one match.
        if (!seen.emplace(Kind(kind), AsciiLower(name)).second)
            Bad(at + "duplicate name '" + std::string(name) + "'");
        records_.push_back(Record{Kind(kind), std::string(type), std::string(name), offset, size});
    }
    if (r.Pos() != dataStart_) Bad("record table size does not match its records");
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes,
                                                         const AssetLoaderRegistry& loaders) {
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::string(bytes), loaders));
}

std::shared_ptr<BundleRequest> AssetBundle::LoadFromMemoryAsync(
    std::string bytes, std::function<void(std::shared_ptr<AssetBundle>)> onDone,
    const AssetLoaderRegistry& loaders, LoadQueue& queue) {
    auto request = std::make_shared<BundleRequest>();
    // The loaders are captured by reference and must outlive the queued task. Only a
    // BundleFormatError becomes the request's error; other exceptions leave the task. The request
    // gets its bundle before onDone runs.
    queue.Enqueue(
        [request, bytes = std::move(bytes), onDone = std::move(onDone), &loaders]() mutable {
            std::shared_ptr<AssetBundle> bundle;
            std::string error;
            try {
                bundle = std::shared_ptr<AssetBundle>(new AssetBundle(std::move(bytes), loaders));
            } catch (const BundleFormatError& e) {
                error = e.what();
            }
            request->Complete(bundle, std::move(error));
            if (onDone) onDone(bundle);
        });
    return request;
}

const AssetBundle::Record* AssetBundle::Find(Kind kind, std::string_view name) const {
    const std::string key = AsciiLower(name);
    for (const Record& r : records_)
        if (r.kind == kind && AsciiLower(r.name) == key) return &r;
    return nullptr;
}

std::string_view AssetBundle::Content(const Record& r) const {
    if (unloaded_) throw std::logic_error("asset bundle was unloaded");
    return std::string_view(bytes_).substr(dataStart_ + static_cast<std::size_t>(r.offset),
                                           static_cast<std::size_t>(r.size));
}

std::shared_ptr<const Asset> AssetBundle::LoadAsset(std::string_view name,
                                                    const AssetType& type) const {
    const Record* r = Find(Kind::Asset, name);
    if (!r) return nullptr;
    // The record's type serves as the file extension, so type json picks the loader for .json
    // files. The bytes are a view that Unload ends, so a loader must copy what it keeps.
    return loaders_.Load(AssetSource{r->name, r->name, r->type, Content(*r)}, type);
}

std::shared_ptr<AssetRequest> AssetBundle::LoadAssetAsync(
    std::string_view name, const AssetType& type,
    std::function<void(std::shared_ptr<const Asset>)> onDone, LoadQueue& queue) {
    // Holding self keeps the bundle alive until the load has run. The name is copied because the
    // caller's view may be gone by then.
    return queue.EnqueueAssetLoad([self = shared_from_this(), name = std::string(name),
                                   &type] { return self->LoadAsset(name, type); },
                                  std::move(onDone));
}

bool AssetBundle::Contains(std::string_view name) const {
    return Find(Kind::Asset, name) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Record& r : records_)
        if (r.kind == Kind::Asset) names.push_back(r.name);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> paths;
    for (const Record& r : records_)
        if (r.kind == Kind::Scene) paths.push_back(r.name);
    return paths;
}

std::string_view AssetBundle::SceneData(std::string_view path) const {
    if (unloaded_) return {};
    const Record* r = Find(Kind::Scene, path);
    return r ? Content(*r) : std::string_view{};
}

void AssetBundle::Unload() {
    unloaded_ = true;
    // Swapping with a temporary releases the memory, which clear() need not do. Views from Content
    // or SceneData dangle from here on.
    std::string().swap(bytes_);
}

}  // namespace Engine
