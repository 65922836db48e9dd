// Resource paths of asset files: the part of a file path below the nearest
// enclosing folder whose name ends in "Resources", as the store names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ZPlugin::UI {

struct PathUtil {
    /// "x/Resources/UI/Shop.json" -> "UI/Shop" (or "UI/Shop.json" with `withExt`);
    /// nullopt when no enclosing folder ends in "Resources" within 100 levels,
    /// or when `withExt` is false and the name has no extension.
    static std::optional<std::string> GetResourcePath(std::string_view path, bool withExt);
};

}  // namespace ZPlugin::UI
