/*
 * Turns parsed scene data into trees of dormant objects, in passes that share one reading context.
 * Build first creates objects and components and records their ids, then reads component fields,
 * and finally checks bound calls, so a field can refer to an object that stands later in the file.
 * The context holds what references are resolved against: the id table, the roots and the object
 * being read. It also gathers problems as text, so one run reports them together. The data source
 * decides the outcome: with problems, shipped trees are disposed of and an error is raised, while
 * patched trees are kept and the problems logged.
 */
#include "engine/scene/scene_loader.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/json_io.h"
#include "engine/scene/method_binding.h"
#include "engine/scene/scene_types.h"

namespace Engine {

namespace {

// Gives a heading and one indented line per problem: "Menu" with the problems "a" and "b" becomes
// "Menu: 2 problem(s)", followed by "  a" and "  b" on lines of their own.
std::string JoinProblems(const std::string& name, const std::vector<std::string>& problems) {
    std::string s = name + ": " + std::to_string(problems.size()) + " problem(s)";
    for (const auto& p : problems)
        s += "\n  " + p;
    return s;
}

// The loader's view of references: ids of the file, paths from the object being read.
class LoaderContext : public ReadContext {
public:
    // Objects and components share this table, so ids must be unique across both; a repeated id
    // would keep the later entry. The pointers are borrowed from the trees.
    std::unordered_map<std::int64_t, Object*> ids;
    std::vector<SceneObject*> roots;
    // Where relative paths start. It must be set before a field is read, because FollowPath begins
    // its walk here.
    SceneObject* current = nullptr;

    Object* ResolveReference(const Json::JToken& token) override {
        // "ref" is tried before "path", so a token with both is settled by its id. A failure is
        // recorded under `where` and gives null, which lets reading go on with the next field.
        if (const Json::JToken* r = JsonIO::Member(token, "ref")) {
            std::int64_t id = 0;
            if (!JsonIO::GetInt64(*r, id)) {
                Problem(where + ": \"ref\" must be an id");
                return nullptr;
            }
            auto it = ids.find(id);
            if (it == ids.end()) {
                Problem(where + ": no object or component with id " + std::to_string(id));
                return nullptr;
            }
            return it->second;
        }
        if (const Json::JToken* p = JsonIO::Member(token, "path")) {
            std::string path;
            if (!JsonIO::GetString(*p, path)) {
                Problem(where + ": \"path\" must be text");
                return nullptr;
            }
            SceneObject* found = FollowPath(path);
            if (!found) Problem(where + ": no object at path \"" + path + "\"");
            return found;
        }
        Problem(where + ": a reference is null, {\"ref\": id} or {\"path\": \"...\"}");
        return nullptr;
    }

    Object* AdaptReference(Object* target, bool (*accepts)(Object*)) override {
        // A reference may name an object where the field wants a component, or the other way
        // round: a target that is not accepted itself is replaced by the first accepted match on
        // the same object, or by null.
        return AdaptTarget(target, accepts);
    }

private:
    // Walks child names from the current object; ".." above a root reaches the file's level,
    // where a name picks a root, and a leading "/" starts there.
    SceneObject* FollowPath(const std::string& path) const {
        SceneObject* at = current;
        // While fileLevel is true, `at` is not the position; the next name has to pick a root. For
        // "/A/B" reading starts at index 1, "A" picks a root and "B" a child of it. From a root,
        // "../A" leads to the same object as "/A".
        bool fileLevel = !path.empty() && path[0] == '/';
        size_t start = fileLevel ? 1 : 0;
        while (start < path.size()) {
            size_t slash = path.find('/', start);
            // The part ends at the next slash or at the end of the path. For "Car/Wheel", start
            // goes from 0 to 4 to 9, which is the path's length and ends the loop.
            std::string_view part(path.data() + start,
                                  (slash == std::string::npos ? path.size() : slash) - start);
            start = slash == std::string::npos ? path.size() : slash + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (fileLevel) return nullptr;
                Transform* parent = at->transform().parent();
                if (parent) {
                    at = &parent->sceneObject();
                } else {
                    fileLevel = true;
                }
                continue;
            }
            SceneObject* next = nullptr;
            if (fileLevel) {
                // Names may repeat: the first root in file order wins, and likewise the first
                // matching child below.
                for (SceneObject* r : roots) {
                    if (r->name() == part) {
                        next = r;
                        break;
                    }
                }
                fileLevel = false;
            } else {
                for (int i = 0; i < at->transform().childCount(); ++i) {
                    SceneObject& child = at->transform().GetChild(i).sceneObject();
                    if (child.name() == part) {
                        next = &child;
                        break;
                    }
                }
            }
            if (!next) return nullptr;
            at = next;
        }
        // A path that stops at the file's level, such as "/" or ".." from a root, names no object.
        // An empty path never enters the loop and names the current object.
        return fileLevel ? nullptr : at;
    }
};

void ReadTransform(const ObjectData& od, SceneObject& o, ReadContext& ctx) {
    // If the data has both forms, rectTransform wins and the plain transform is not read.
    const Json::JToken* t = od.rectTransform ? od.rectTransform : od.transform;
    if (!t) return;
    ctx.where = od.path + (od.rectTransform ? " rectTransform" : " transform");
    if (JsonIO::KindOf(*t) != JsonIO::Kind::Object) {
        ctx.Problem(ctx.where + ": must be an object");
        return;
    }
    Transform& tr = o.transform();
    // Null on an object with a plain transform, which sends keys such as "pivot" to the unknown
    // key branch.
    RectTransform* rt = o.rectTransform();
    const std::string base = ctx.where;
    JsonIO::ForEachMember(*t, [&](std::string_view key, const Json::JToken& v) {
        ctx.where = base + "." + std::string(key);
        if (key == "position") {
            // The codec starts from the current value and the result is stored either way, so
            // whatever it leaves untouched keeps its present value.
            Vector3 p = tr.localPosition();
            FieldCodec<Vector3>::Read(v, p, ctx);
            tr.SetLocalPosition(p);
        } else if (key == "rotation") {
            if (JsonIO::Count(v) == 4) {
                Quaternion q = tr.localRotation();
                FieldCodec<Quaternion>::Read(v, q, ctx);
                tr.SetLocalRotation(q);
            } else {
                Vector3 e;
                // The angles start from a fresh vector, not from the present rotation, so they are
                // applied only if reading them added no problem; otherwise the object keeps its
                // rotation.
                const size_t before = ctx.problems.size();
                FieldCodec<Vector3>::Read(v, e, ctx);
                if (ctx.problems.size() == before) tr.SetLocalEulerAngles(e);
            }
        } else if (key == "scale") {
            Vector3 s = tr.localScale();
            FieldCodec<Vector3>::Read(v, s, ctx);
            tr.SetLocalScale(s);
        } else if (rt && key == "anchorMin") {
            FieldCodec<Vector2>::Read(v, rt->anchorMin, ctx);
        } else if (rt && key == "anchorMax") {
            FieldCodec<Vector2>::Read(v, rt->anchorMax, ctx);
        } else if (rt && key == "pivot") {
            FieldCodec<Vector2>::Read(v, rt->pivot, ctx);
        } else if (rt && key == "anchoredPosition") {
            FieldCodec<Vector2>::Read(v, rt->anchoredPosition, ctx);
        } else if (rt && key == "sizeDelta") {
            FieldCodec<Vector2>::Read(v, rt->sizeDelta, ctx);
        } else {
            ctx.Problem(base + ": unknown key \"" + std::string(key) + "\"");
        }
    });
}

void ReadObjectValues(const ObjectData& od, SceneObject& o, ReadContext& ctx) {
    // Tag, layer and transform values hold no references, so they can be read in phase one, before
    // later objects exist and before ctx.current is set.
    if (!od.tag.empty()) {
        try {
            o.SetTag(od.tag);
        } catch (const std::exception&) {
            ctx.Problem(od.path + ": the project has no tag \"" + od.tag + "\"");
        }
    }
    if (od.layer) {
        std::string name;
        // A negative index means that no usable layer was given: an unknown name or an index such
        // as 32 is reported, and the object keeps the layer it was created with.
        std::int64_t index = -1;
        if (JsonIO::GetString(*od.layer, name)) {
            index = ProjectSettings::Get().NameToLayer(name);
            if (index < 0) ctx.Problem(od.path + ": the project has no layer \"" + name + "\"");
        } else if (!JsonIO::GetInt64(*od.layer, index) || index < 0 || index > 31) {
            ctx.Problem(od.path + ": a layer is a name or an index from 0 to 31");
            index = -1;
        }
        if (index >= 0) o.SetLayer(static_cast<int>(index));
    }
    ReadTransform(od, o, ctx);
    if (!od.active) o.SetActive(false);
}

// Remembers a created component for the later passes. `data` points into the SceneData passed to
// Build, so an entry must not outlive that call; `object` indexes both data.objects and the list
// of built objects.
struct BuiltComponent {
    const ComponentData* data;
    void* self;  // pointer to the component's registered type
    int object;
};

// Calls bound in data must reach a registered method once every reference is set: a binding
// that does not resolve is a problem of its field.
void CheckBoundCalls(const BuiltComponent& bc, const std::string& base, ReadContext& ctx) {
    const TypeInfo* type = bc.data->type;
    for (const auto& [owner, f] : type->AllFields()) {
        if (f->valueType != typeid(std::vector<MethodBinding>) || !f->get) continue;
        // AllFields pairs a field with the type that owns it, so the pointer is upcast to that
        // owner first. The any stays in a local because `calls` refers to the vector inside it.
        const std::any value = f->get(type->Upcast(bc.self, *owner));
        const auto& calls = std::any_cast<const std::vector<MethodBinding>&>(value);
        for (size_t i = 0; i < calls.size(); ++i) {
            const MethodBinding& call = calls[i];
            const MethodInfo* m = nullptr;
            const MethodBinding::Status status = call.Resolve(&m);
            std::string problem;
            // `m` is used only after an Ok status. A call that gives no parameters passes whatever
            // the method takes, while two given to a method that takes one yield "it takes 1
            // parameter(s), 2 given".
            if (status != MethodBinding::Status::Ok) {
                problem = MethodBindingStatusText(status);
            } else if (!call.parameters.empty() && call.parameters.size() != m->params.size()) {
                problem = "it takes " + std::to_string(m->params.size()) + " parameter(s), " +
                          std::to_string(call.parameters.size()) + " given";
            }
            if (!problem.empty())
                ctx.Problem(base + "." + f->name + "[" + std::to_string(i) + "]: cannot call \"" +
                            call.method + "\": " + problem);
        }
    }
}

}  // namespace

SceneLoadError::SceneLoadError(const std::string& name, std::vector<std::string> problems)
    : std::runtime_error(JoinProblems(name, problems)), problems_(std::move(problems)) {}

BuiltTrees SceneLoader::Build(const SceneData& data, DataSource source, const std::string& name) {
    LoaderContext ctx;
    // Problems from parsing count too: shipped data that parsed with a problem fails even if
    // building adds none.
    ctx.problems = data.problems;
    std::vector<SceneObject*> objects(data.objects.size(), nullptr);
    std::vector<BuiltComponent> components;
    const TypeInfo& componentType = ComponentTypeInfo();

    // Phase one: every object and component, in file order.
    for (size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectData& od = data.objects[i];
        SceneObject* o = SceneObject::CreateDormant(od.name, od.rectTransform != nullptr);
        objects[i] = o;
        if (od.parent >= 0) {
            // A parent has to come before its children in data.objects, since its slot is still
            // null until its own turn.
            o->transform().SetParent(&objects[od.parent]->transform(), false);
        } else {
            ctx.roots.push_back(o);
        }
        if (od.id) ctx.ids[od.id] = o;
        ReadObjectValues(od, *o, ctx);
        for (const ComponentData& cd : od.components) {
            const std::string where = od.path + " " + cd.type->Name();
            if (!cd.type->IsA(componentType) || !cd.type->CanCreate()) {
                ctx.Problem(where + ": not a component that can be created");
                continue;
            }
            // Both pointers are needed: `self` has the registered type that later upcasts start
            // from, while `c` is its Component base, which the object owns once attached.
            void* self = cd.type->CreateRaw();
            auto* c = static_cast<Component*>(cd.type->Upcast(self, componentType));
            o->AttachComponent(std::unique_ptr<Component>(c));
            if (!cd.enabled) c->SetEnabled(false);
            if (cd.id) ctx.ids[cd.id] = c;
            components.push_back({&cd, self, static_cast<int>(i)});
        }
    }

    // Phase two: every field and reference.
    for (const BuiltComponent& bc : components) {
        if (!bc.data->fields) continue;
        const TypeInfo* type = bc.data->type;
        const ObjectData& od = data.objects[bc.object];
        ctx.current = objects[bc.object];
        const std::string base = od.path + " " + type->Name();
        JsonIO::ForEachMember(
            *bc.data->fields, [&](std::string_view field, const Json::JToken& value) {
                ctx.where = base + "." + std::string(field);
                const TypeInfo* owner = nullptr;
                const FieldInfo* f = type->FindField(field, &owner);
                // A field that is registered but has no reader is reported just like an unknown
                // one.
                if (!f || !f->read) {
                    ctx.Problem(base + ": unknown field \"" + std::string(field) + "\"");
                    return;
                }
                // The field may belong to a base type, so its reader gets the pointer upcast to
                // the owner that FindField reported.
                f->read(type->Upcast(bc.self, *owner), value, ctx);
            });
    }
    for (const BuiltComponent& bc : components) {
        if (bc.data->fields)
            CheckBoundCalls(bc, data.objects[bc.object].path + " " + bc.data->type->Name(), ctx);
    }

    BuiltTrees out;
    out.roots = ctx.roots;
    if (!ctx.problems.empty()) {
        if (source == DataSource::Shipped) {
            // Disposing of the roots is enough, because an object built here is either a root or a
            // descendant of one.
            for (SceneObject* r : out.roots)
                DisposeDormant(r);
            throw SceneLoadError(name, std::move(ctx.problems));
        }
        for (const std::string& p : ctx.problems)
            Log::Warning(name + ": " + p);
        out.problems = std::move(ctx.problems);
    }
    return out;
}

BuiltTrees SceneLoader::BuildText(std::string_view text, DataSource source,
                                  const std::string& name) {
    return Build(SceneData::FromText(text, name), source, name);
}

}  // namespace Engine
