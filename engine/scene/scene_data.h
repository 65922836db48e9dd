// The scene and template file format, read into a flat description that the loader builds from.
//
// A scene file:    {"schema": 1, "objects": [<object>, ...]}      root objects in order
// A template file: {"schema": 1, "root": <object>}                one root
// <object>:
//   {"id": 1,                      file-local integer, unique in the file; only needed when
//                                  something refers to it (objects and components share ids)
//    "name": "Car1", "tag": "Car", "layer": "Car" (a name from the project's layer table, or an
//    index 0..31), "active": true,
//    "transform": {"position": [x, y, z], "rotation": [pitch, yaw, roll] (Euler degrees) or
//                  [x, y, z, w], "scale": [x, y, z]}                               (local values)
//    or "rectTransform": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                  "anchoredPosition": [x, y], "sizeDelta": [x, y], "rotation": ..., "scale": ...}
//    "components": [{"id": 2, "type": "Game.Car.NormalCar", "enabled": true,
//                    "fields": {"speed": 5, "target": {"ref": 7}}}],
//    "children": [<object>, ...]}
// Omitted values keep their defaults. References in fields are {"ref": id} or
// {"path": "Child/Grandchild"} (child names from the object that holds the component; ".." goes
// up one level, and above a root reaches the file's level, where a name picks a root; a leading
// "/" starts at the file's level). Nested template instances never reach
// this reader: the asset tool flattens them (template_flattener.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/json_fwd.h"
#include "engine/reflect/type_registry.h"

namespace Engine {

/// The schema version this build reads and writes.
inline constexpr int kSceneSchemaVersion = 1;

/// A file that cannot be read as a scene or template at all (malformed JSON, wrong schema,
/// wrong shape). Problems inside an otherwise readable file are listed instead (SceneData).
class SceneFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ComponentData {
    std::int64_t id = 0;  // 0 = none
    const TypeInfo* type = nullptr;
    bool enabled = true;
    const Json::JToken* fields = nullptr;  // an object, or null
};

struct ObjectData {
    std::int64_t id = 0;
    std::string name;
    std::string tag;                      // empty = keep the default
    const Json::JToken* layer = nullptr;  // name or index, null = default
    bool active = true;
    const Json::JToken* transform = nullptr;
    const Json::JToken* rectTransform = nullptr;
    int parent = -1;  // index into SceneData::objects
    std::vector<ComponentData> components;
    std::string path;  // "Root/Child" for messages
};

/// A parsed file: objects in file order (depth first, parents before children).
struct SceneData {
    JsonPtr document;  // keeps the tokens alive
    std::vector<ObjectData> objects;
    std::vector<int> roots;
    bool isTemplate = false;
    /// Unknown types and fields, duplicate ids and other problems inside the file.
    std::vector<std::string> problems;

    /// Reads a scene or template document. Raises SceneFormatError when it cannot be read at all.
    static SceneData FromJson(JsonPtr document, const std::string& name);
    static SceneData FromText(std::string_view text, const std::string& name);
};

}  // namespace Engine
