// Build-time flattening of nested templates. A template source may place another template inside
// itself with changes; the game never resolves that at run time, so the asset tool expands every
// such instance into a plain copy before the files ship.
//
// An instance node stands where an object would:
//   {"template": "Prefabs/Cars/Car1R",           resource path of the nested template
//    "id": 40,                                   optional: the id the copy's root takes here
//    "name": "Car", "tag": ..., "layer": ..., "active": ..., "transform": ..., "rectTransform": ...
//                                                optional: replace the nested root's values
//    "overrides": [                               optional, applied in order
//      {"path": "Body/Wheel",                     child names from the copy's root ("" = root)
//       "name"/"tag"/"layer"/"active"/"transform"/"rectTransform": ...,   object values
//       "component": "Game.Car.Wheel",            the first component of this type there
//       "enabled": false, "fields": {"radius": 0.4}}],   its values, field by field
//    "children": [ ... ]}                         optional: appended to the copy's root
//
// The copy's ids are renumbered above every id of the including file, and the references inside
// the copy ({"ref": n}) follow. References in override values name ids of the including file.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "json/jtoken.h"

namespace Engine {

/// A nested template that cannot be expanded (missing, cyclic, a bad override).
class FlattenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TemplateFlattener {
public:
    /// Gives the source document of a template by resource path, or null when there is none.
    using SourceLoader = std::function<ZPlugin::Data::Json::JObjectPtr(const std::string& path)>;

    explicit TemplateFlattener(SourceLoader loader) : loader_(std::move(loader)) {}

    /// A flattened copy of a scene or template document (the input is left as it is). `name`
    /// is used in messages.
    ZPlugin::Data::Json::JObjectPtr Flatten(const ZPlugin::Data::Json::JObjectPtr& document,
                                            const std::string& name);

private:
    SourceLoader loader_;
    std::vector<std::string> stack_;
};

}  // namespace Engine
