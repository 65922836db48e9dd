/*
 * Keeps loaders in registration order and picks one by file extension and requested type. Load
 * finds the loader, runs it, names the result and checks its type. Extensions are folded to lower
 * case both when stored and when looked up, so the caller's spelling does not matter.
 */
#include "engine/platform/asset_loader_registry.h"

#include <algorithm>

namespace Engine {

AssetLoaderRegistry::AssetLoaderRegistry() {
    Register<TextAsset>(
        {"txt", "json", "bytes", "csv", "xml", "yaml", "yml", "md"},
        [](const AssetSource& s) { return std::make_shared<TextAsset>(std::string(s.bytes)); });
}

void AssetLoaderRegistry::Register(const AssetType& produces, std::vector<std::string> extensions,
                                   AssetLoaderFn load, bool primary) {
    for (auto& e : extensions)
        e = AsciiLower(e);
    // May reallocate the list, so a Loader pointer got from Find must not be kept across a
    // registration.
    loaders_.push_back(Loader{&produces, std::move(extensions), std::move(load), primary});
}

const AssetLoaderRegistry::Loader* AssetLoaderRegistry::Find(std::string_view extension,
                                                             const AssetType& requested) const {
    const std::string ext = AsciiLower(extension);
    // Comparing addresses works because AssetTypeOf has one object per class. A specific type
    // returns its first match at once; the base type scans on, since a later primary loader
    // replaces an earlier one.
    const bool any = &requested == &AssetTypeOf<Asset>();
    const Loader* first = nullptr;
    const Loader* primary = nullptr;
    for (const Loader& l : loaders_) {
        if (std::find(l.extensions.begin(), l.extensions.end(), ext) == l.extensions.end())
            continue;
        if (!l.produces->IsA(requested)) continue;
        if (!any) return &l;
        if (!first) first = &l;
        if (l.primary) primary = &l;
    }
    return primary ? primary : first;
}

bool AssetLoaderRegistry::HandlesExtension(std::string_view extension) const {
    return Find(extension, AssetTypeOf<Asset>()) != nullptr;
}

std::shared_ptr<const Asset> AssetLoaderRegistry::Load(const AssetSource& source,
                                                       const AssetType& requested) const {
    const Loader* loader = Find(source.extension, requested);
    if (!loader) return nullptr;
    std::shared_ptr<Asset> asset = loader->load(source);
    if (!asset) return nullptr;
    // The name is set while the asset is still mutable; callers get it as const.
    asset->SetName(std::string(source.name));
    // A loader that lies about its product must not hand out the wrong type.
    if (!asset->Type().IsA(requested)) return nullptr;
    return asset;
}

AssetLoaderRegistry& AssetLoaderRegistry::Main() {
    static AssetLoaderRegistry registry;
    return registry;
}

}  // namespace Engine
