#include "engine/scene/scene_template.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_types.h"

namespace Engine {

std::shared_ptr<SceneTemplate> SceneTemplate::FromText(std::string_view text,
                                                       const std::string& name, DataSource source) {
    SceneData data = SceneData::FromText(text, name);
    if (!data.isTemplate) throw SceneFormatError(name + ": not a template (no \"root\")");
    BuiltTrees built = SceneLoader::Build(data, source, name);
    return Adopt(*built.roots.front());
}

std::shared_ptr<SceneTemplate> SceneTemplate::Adopt(SceneObject& dormantRoot) {
    if (!dormantRoot.isDormant() || dormantRoot.transform().parent()) {
        throw std::invalid_argument("a template root must be a dormant root");
    }
    return std::shared_ptr<SceneTemplate>(new SceneTemplate(dormantRoot));
}

SceneTemplate::~SceneTemplate() {
    // A dormant tree never woke, so destroying it runs no callbacks.
    DisposeDormant(root_);
}

void SceneTemplate::RegisterLoader(AssetLoaderRegistry& registry, DataSource source) {
    registry.Register<SceneTemplate>({"json"}, [source](const AssetSource& s) {
        return FromText(s.bytes, std::string(s.path), source);
    });
}

// The main registry serves the built-in store and downloaded bundles alike, so its loader takes
// the lenient path: problems are logged and the rest loads. Shipped templates are held to the
// strict rule by the test that loads every shipped file.
ENGINE_REFLECT(SceneTemplateLoader) {
    SceneTemplate::RegisterLoader(AssetLoaderRegistry::Main(), DataSource::Patched);
}

}  // namespace Engine
