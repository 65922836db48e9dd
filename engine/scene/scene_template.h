// Templates: a template file loaded into a dormant object tree. It gets no callbacks and sits in
// no scene; Instantiate makes live copies of it. Templates are assets, loaded by resource path
// through the asset store ("Prefabs/Cars/Car1R"), and shared: the tree lives as long as the
// last holder of the asset.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/asset.h"
#include "engine/scene/scene_loader.h"

namespace Engine {

class SceneObject;

class SceneTemplate : public AssetOf<SceneTemplate> {
public:
    static constexpr std::string_view kAssetTypeName = "SceneTemplate";

    /// Reads a template file. Raises SceneFormatError for a file that is no template and
    /// SceneLoadError for shipped data with problems.
    static std::shared_ptr<SceneTemplate> FromText(std::string_view text, const std::string& name,
                                                   DataSource source = DataSource::Shipped);
    /// Keeps an existing dormant tree as a template (the template owns it from now on).
    static std::shared_ptr<SceneTemplate> Adopt(SceneObject& dormantRoot);

    ~SceneTemplate() override;
    SceneTemplate(const SceneTemplate&) = delete;
    SceneTemplate& operator=(const SceneTemplate&) = delete;

    /// The dormant root. Read it; change it only before anything is instantiated from it.
    SceneObject& root() const { return *root_; }

    /// Registers the template loader for ".json" files with a registry. The main registry gets
    /// one at start-up that logs problems and loads the rest (it also reads downloaded bundles).
    static void RegisterLoader(class AssetLoaderRegistry& registry, DataSource source);

private:
    explicit SceneTemplate(SceneObject& root) : root_(&root) {}
    SceneObject* root_;
};

}  // namespace Engine
