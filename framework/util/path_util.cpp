#include "framework/util/path_util.h"

#include <algorithm>

namespace ZPlugin::UI {

std::optional<std::string> PathUtil::GetResourcePath(std::string_view path, bool withExt) {
    std::string normal(path);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    // Walk up the enclosing folders from the file's own one.
    std::size_t end = normal.rfind('/');
    for (int level = 0; level < 100 && end != std::string::npos && end > 0; ++level) {
        const std::string_view folder(normal.data(), end);
        const std::size_t nameStart = folder.rfind('/');
        const std::string_view name =
            nameStart == std::string::npos ? folder : folder.substr(nameStart + 1);
        if (name.ends_with("Resources")) {
            std::string rest = normal.substr(end + 1);
            if (!withExt) {
                const std::size_t dot = rest.rfind('.');
                if (dot == std::string::npos || rest.find('/', dot) != std::string::npos) {
                    return std::nullopt;
                }
                rest.resize(dot);
            }
            return rest;
        }
        end = nameStart;
    }
    return std::nullopt;
}

}  // namespace ZPlugin::UI
