/*
 * Maps case-folded resource paths to files under a root folder and loads them through the loader
 * registry. The index is built on first use by EnsureIndex, which each lookup reaches before
 * touching it. Load goes from FileOf to a loader, then to the cache, and reads the file only if no
 * live asset is found. The cache holds weak pointers, so it keeps no asset alive.
 */
#include "engine/platform/asset_store.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// "UI/GameBoard.json" -> ("UI/GameBoard", "json"); no extension -> ("name", "").
std::pair<std::string, std::string> SplitExtension(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    const std::size_t dot = relative.rfind('.');
    // A dot counts only inside the last part and not as its first character: "a.b/c" and "UI/.x"
    // have no extension, while "UI/a.b.json" splits into "UI/a.b" and "json".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return {relative, ""};
    return {relative.substr(0, dot), relative.substr(dot + 1)};
}

std::string LastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

AssetStore::AssetStore(fs::path root, const AssetLoaderRegistry& loaders, LoadQueue& queue)
    : root_(std::move(root)), loaders_(loaders), queue_(queue) {}

void AssetStore::Rescan() {
    indexed_ = false;
    index_.clear();
    // Assets that callers still hold stay valid, but later loads read the files afresh and no
    // longer share them.
    cache_.clear();
    EnsureIndex();
}

void AssetStore::EnsureIndex() const {
    if (indexed_) return;
    // Set before the folder check, so a missing root gives an empty index that is not retried
    // until Rescan.
    indexed_ = true;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf.front() == '.') {
            // Skipping the entry alone would still walk into a dot-named folder and index its
            // files.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = it->path().lexically_relative(root_).generic_string();
        index_[AsciiLower(SplitExtension(relative).first)].push_back(relative);
    }
    for (auto& [key, files] : index_)
        std::sort(files.begin(), files.end());
}

std::string AssetStore::FileOf(std::string_view path) const {
    EnsureIndex();
    auto it = index_.find(AsciiLower(path));
    if (it == index_.end()) return {};
    // The exact spelling wins over a case variant; otherwise the first by name, so the choice
    // never depends on the directory order.
    for (const std::string& file : it->second)
        if (SplitExtension(file).first == path) return file;
    return it->second.front();
}

bool AssetStore::Contains(std::string_view path) const {
    return !FileOf(path).empty();
}

std::shared_ptr<const Asset> AssetStore::Load(std::string_view path, const AssetType& type) const {
    const std::string file = FileOf(path);
    if (file.empty()) return nullptr;
    const std::string extension = SplitExtension(file).second;
    const auto* loader = loaders_.Find(extension, type);
    if (!loader) return nullptr;
    // Keyed by the loader's product, not the requested type, so asking for Asset or TextAsset
    // shares one entry when both pick the text loader.
    const auto key = std::make_pair(file, loader->produces);
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    const std::string bytes = FileSystem::ReadAllText(root_ / file);
    const std::string name = LastPart(SplitExtension(file).first);
    auto asset = loaders_.Load(AssetSource{name, file, extension, bytes}, type);
    // A null result is not cached, so the next call tries again; an expired entry is overwritten
    // here.
    if (asset) cache_[key] = asset;
    return asset;
}

std::shared_ptr<AssetRequest> AssetStore::LoadAsync(
    std::string_view path, const AssetType& type,
    std::function<void(std::shared_ptr<const Asset>)> onDone) const {
    return queue_.EnqueueAssetLoad(
        [this, alive = std::weak_ptr<const bool>(alive_), path = std::string(path), &type] {
            // The task holds a plain this pointer, so the token must be tested before any member
            // is used.
            if (alive.expired())
                throw std::runtime_error("The asset store was closed before \"" + path +
                                         "\" was loaded");
            return Load(path, type);
        },
        std::move(onDone));
}

std::vector<std::string> AssetStore::Paths() const {
    EnsureIndex();
    std::vector<std::string> paths;
    for (const auto& [key, files] : index_)
        for (const std::string& f : files)
            paths.push_back(SplitExtension(f).first);
    // The index is ordered by folded key, so "a" precedes "B" there; sorting the real spellings
    // puts "B" first. It also makes equal paths, as from A.csv and A.json, adjacent for unique.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::vector<std::vector<std::string>> AssetStore::CaseCollisions() const {
    EnsureIndex();
    std::vector<std::vector<std::string>> groups;
    for (const auto& [key, files] : index_)
        if (files.size() > 1) groups.push_back(files);
    return groups;
}

AssetStore& AssetStore::Main() {
    static AssetStore store(DataPaths::ResourcesPath());
    return store;
}

}  // namespace Engine
