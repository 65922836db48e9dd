/*
 * Reads scene and template JSON into a flat list of objects linked by parent index. FromText
 * parses and passes the document to FromJson, which checks the schema and the top-level shape and
 * then lets one Reader walk each object tree recursively. A wrong shape raises SceneFormatError
 * and ends the read, while a bad value or unknown key is added to `problems` and reading goes on.
 * The result holds pointers into the JSON document, so it keeps the document too.
 */
#include "engine/scene/scene_data.h"

#include <set>

#include "engine/reflect/json_io.h"

namespace Engine {

namespace {

// Keys missing from this list are reported as problems, so a new key needs an entry here as well
// as code in ReadObject that reads it.
const char* const kObjectKeys[] = {"id",        "name",          "tag",        "layer",   "active",
                                   "transform", "rectTransform", "components", "children"};
const char* const kComponentKeys[] = {"id", "type", "enabled", "fields"};

// Taking the array by reference lets the compiler deduce its length, so the key lists can grow
// without a separate count.
template <size_t N>
bool Known(std::string_view key, const char* const (&keys)[N]) {
    for (const char* k : keys) {
        if (key == k) return true;
    }
    return false;
}

// `ids` covers objects and components of all roots together, which is why a document must be read
// with a single Reader.
struct Reader {
    SceneData& out;
    std::set<std::int64_t> ids;

    // An absent id leaves `id` untouched, which for the callers means 0, or none. A bad or
    // repeated id is reported and also becomes 0, so the first holder keeps the number: with ids
    // 3, 7, 3 the third entry ends up without one.
    bool ReadId(const Json::JToken& node, std::int64_t& id, const std::string& where) {
        const Json::JToken* t = JsonIO::Member(node, "id");
        if (!t) return true;
        if (!JsonIO::GetInt64(*t, id) || id <= 0) {
            out.problems.push_back(where + ": \"id\" must be a positive integer");
            id = 0;
            return true;
        }
        if (!ids.insert(id).second) {
            out.problems.push_back(where + ": id " + std::to_string(id) + " is used twice");
            id = 0;
        }
        return true;
    }

    // Adds one object and then its subtree to the list. `parent` is an index into out.objects, or
    // -1 for a root.
    void ReadObject(const Json::JToken& node, int parent, const std::string& parentPath,
                    size_t depth) {
        if (JsonIO::KindOf(node) != JsonIO::Kind::Object) {
            throw SceneFormatError(parentPath + ": an object entry must be a JSON object");
        }
        // Bounds the recursion, and with it the stack a file can use. Roots have depth 0, so 257
        // levels are accepted and the next one raises.
        if (depth > 256) throw SceneFormatError(parentPath + ": objects nest too deeply");
        ObjectData obj;
        obj.parent = parent;
        // The name is read before anything else because the path is built from it, and the
        // messages below use that path to say where a problem is.
        if (const Json::JToken* n = JsonIO::Member(node, "name")) JsonIO::GetString(*n, obj.name);
        obj.path = parentPath.empty() ? obj.name : parentPath + "/" + obj.name;
        JsonIO::ForEachMember(node, [&](std::string_view key, const Json::JToken&) {
            if (key == "template") {
                out.problems.push_back(obj.path +
                                       ": a nested template instance (flatten the file with "
                                       "flatten_tool before it ships)");
            } else if (!Known(key, kObjectKeys)) {
                out.problems.push_back(obj.path + ": unknown key \"" + std::string(key) + "\"");
            }
        });
        ReadId(node, obj.id, obj.path);
        if (const Json::JToken* t = JsonIO::Member(node, "tag")) {
            if (!JsonIO::GetString(*t, obj.tag)) out.problems.push_back(obj.path + ": bad tag");
        }
        // The layer and both transforms are stored as unread tokens, so their contents are not
        // checked here. The pointers stay valid through SceneData::document.
        obj.layer = JsonIO::Member(node, "layer");
        if (const Json::JToken* a = JsonIO::Member(node, "active")) {
            if (!JsonIO::GetBool(*a, obj.active)) out.problems.push_back(obj.path + ": bad active");
        }
        obj.transform = JsonIO::Member(node, "transform");
        obj.rectTransform = JsonIO::Member(node, "rectTransform");
        if (obj.transform && obj.rectTransform) {
            out.problems.push_back(obj.path + ": both transform and rectTransform");
        }

        if (const Json::JToken* comps = JsonIO::Member(node, "components")) {
            if (JsonIO::KindOf(*comps) != JsonIO::Kind::Array) {
                throw SceneFormatError(obj.path + ": \"components\" must be an array");
            }
            for (size_t i = 0; i < JsonIO::Count(*comps); ++i) {
                const Json::JToken& c = JsonIO::At(*comps, i);
                // The number is the position in the file. It can differ from the position in
                // obj.components, because entries without a usable type are left out of that list.
                const std::string where = obj.path + " component " + std::to_string(i);
                if (JsonIO::KindOf(c) != JsonIO::Kind::Object) {
                    throw SceneFormatError(where + ": must be a JSON object");
                }
                JsonIO::ForEachMember(c, [&](std::string_view key, const Json::JToken&) {
                    if (!Known(key, kComponentKeys)) {
                        out.problems.push_back(where + ": unknown key \"" + std::string(key) +
                                               "\"");
                    }
                });
                ComponentData cd;
                // The id is read before the type is checked, so a component that is dropped below
                // still claims its id, and a second use of it is still reported.
                ReadId(c, cd.id, where);
                std::string typeName;
                const Json::JToken* type = JsonIO::Member(c, "type");
                if (!type || !JsonIO::GetString(*type, typeName)) {
                    out.problems.push_back(where + ": no \"type\"");
                    // The component is skipped but the object and its other components are kept,
                    // so one read can list several problems.
                    continue;
                }
                cd.type = TypeRegistry::Get().Find(typeName);
                if (!cd.type) {
                    out.problems.push_back(where + ": unknown type \"" + typeName + "\"");
                    continue;
                }
                if (const Json::JToken* e = JsonIO::Member(c, "enabled")) {
                    if (!JsonIO::GetBool(*e, cd.enabled)) {
                        out.problems.push_back(where + ": bad enabled");
                    }
                }
                cd.fields = JsonIO::Member(c, "fields");
                if (cd.fields && JsonIO::KindOf(*cd.fields) != JsonIO::Kind::Object) {
                    out.problems.push_back(where + ": \"fields\" must be an object");
                    // Keeps the rule that `fields` is either an object or null, so users of
                    // ComponentData need not check its kind again.
                    cd.fields = nullptr;
                }
                obj.components.push_back(cd);
            }
        }

        // The index and the path are saved before `obj` is moved away, as the children need both.
        // An index also stays correct when the recursion grows the vector, where a reference to
        // the element could dangle.
        const int index = static_cast<int>(out.objects.size());
        const std::string path = obj.path;
        // Adding the object before its children puts parents first. A root A with children B and
        // D, where B has a child C, gives A, B, C, D at 0 to 3 with parents -1, 0, 1, 0.
        out.objects.push_back(std::move(obj));
        if (parent < 0) out.roots.push_back(index);

        if (const Json::JToken* kids = JsonIO::Member(node, "children")) {
            if (JsonIO::KindOf(*kids) != JsonIO::Kind::Array) {
                throw SceneFormatError(path + ": \"children\" must be an array");
            }
            for (size_t i = 0; i < JsonIO::Count(*kids); ++i) {
                ReadObject(JsonIO::At(*kids, i), index, path, depth + 1);
            }
        }
    }
};

}  // namespace

SceneData SceneData::FromJson(JsonPtr document, const std::string& name) {
    if (!document || JsonIO::KindOf(*document) != JsonIO::Kind::Object) {
        throw SceneFormatError(name + ": a scene or template file is a JSON object");
    }
    SceneData out;
    // Must be kept with the result: the layer, transform and field pointers all lead into this
    // document.
    out.document = document;
    std::int64_t schema = 0;
    const Json::JToken* s = JsonIO::Member(*document, "schema");
    if (!s || !JsonIO::GetInt64(*s, schema)) {
        throw SceneFormatError(name + ": no \"schema\" version");
    }
    // Checked before the keys and objects, so a file of a later schema fails with a version
    // message and not with a list of unknown keys.
    if (schema < 1 || schema > kSceneSchemaVersion) {
        throw SceneFormatError(name + ": schema " + std::to_string(schema) +
                               " is not supported (this build reads up to " +
                               std::to_string(kSceneSchemaVersion) + ")");
    }
    JsonIO::ForEachMember(*document, [&](std::string_view key, const Json::JToken&) {
        if (key != "schema" && key != "objects" && key != "root") {
            out.problems.push_back(name + ": unknown key \"" + std::string(key) + "\"");
        }
    });
    Reader reader{out, {}};
    const Json::JToken* root = JsonIO::Member(*document, "root");
    const Json::JToken* objects = JsonIO::Member(*document, "objects");
    // Exactly one of the two must be present, as it decides whether the result is a template with
    // one root or a scene with any number of them.
    if (root && objects) throw SceneFormatError(name + ": both \"root\" and \"objects\"");
    if (root) {
        out.isTemplate = true;
        reader.ReadObject(*root, -1, "", 0);
    } else if (objects) {
        if (JsonIO::KindOf(*objects) != JsonIO::Kind::Array) {
            throw SceneFormatError(name + ": \"objects\" must be an array");
        }
        // An empty array is accepted and gives a scene without objects.
        for (size_t i = 0; i < JsonIO::Count(*objects); ++i) {
            reader.ReadObject(JsonIO::At(*objects, i), -1, "", 0);
        }
    } else {
        throw SceneFormatError(name + ": neither \"root\" nor \"objects\"");
    }
    return out;
}

SceneData SceneData::FromText(std::string_view text, const std::string& name) {
    JsonPtr doc;
    // Only the parsing is inside the try. Parse errors become SceneFormatError with the file's
    // name in front, while errors from FromJson already carry their own context and pass through
    // unchanged.
    try {
        doc = JsonIO::Parse(text);
    } catch (const std::exception& e) {
        throw SceneFormatError(name + ": " + e.what());
    }
    return FromJson(std::move(doc), name);
}

}  // namespace Engine
