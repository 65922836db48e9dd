/*
 * Replaces each object node that names a template with a full copy of that template's root.
 * Flatten copies the document and walks its object nodes depth first; for an instance it loads the
 * nested source, flattens it by calling itself, renumbers the copy, and only then applies the
 * instance's values, overrides and extra children. The order matters: references from the nested
 * template are moved to new ids, while those supplied by the including file stay as written. The
 * stack_ member carries the names being flattened through the nested calls and exposes cycles.
 */
#include "engine/scene/template_flattener.h"

#include <algorithm>
#include <map>

namespace Engine {

using namespace ZPlugin::Data::Json;

namespace {

// Each of these is replaced whole: a "transform" on the instance takes the place of the nested
// one, without merging their members.
const char* const kObjectValues[] = {"name",   "tag",       "layer",
                                     "active", "transform", "rectTransform"};

// Highest "id" anywhere in the tree (object, component or nested instance nodes).
void MaxId(const JTokenPtr& t, std::int64_t& max) {
    if (!t) return;
    if (t->IsObject()) {
        auto o = t->AsObject();
        // Any numeric "id" counts, even one inside a field value. The result may then exceed the
        // highest object id, which only leaves a gap in the numbering.
        if (auto id = o->Find("id"); id && id->IsNumber()) max = std::max(max, id->AsLong());
        for (const auto& m : *o)
            MaxId(m, max);
    } else if (t->IsArray()) {
        for (const auto& m : *t->AsArray())
            MaxId(m, max);
    }
}

// Exactly one member, a numeric "ref". An object with a second member is ordinary data and is
// searched member by member.
bool IsReference(const JObject& o) {
    if (o.Count() != 1) return false;
    auto r = o.Find("ref");
    return r && r->IsNumber();
}

// Moves every reference inside a field value through the id map.
void RenumberRefs(const JTokenPtr& t, const std::map<std::int64_t, std::int64_t>& ids) {
    if (!t) return;
    if (t->IsObject()) {
        auto o = t->AsObject();
        if (IsReference(*o)) {
            auto it = ids.find(o->Find("ref")->AsLong());
            // A reference whose id is not in the map stays as it is. Each one is moved once, so a
            // new id that equals another old id is not mapped again.
            if (it != ids.end()) o->Set("ref", JTokenPtr(it->second));
            return;
        }
        for (const auto& m : *o)
            RenumberRefs(m, ids);
    } else if (t->IsArray()) {
        for (const auto& m : *t->AsArray())
            RenumberRefs(m, ids);
    }
}

// Gives every object and component of a copied tree a new id; returns nothing, fills `ids`.
void RenumberIds(const JObjectPtr& node, std::int64_t& next,
                 std::map<std::int64_t, std::int64_t>& ids) {
    if (auto id = node->Find("id"); id && id->IsNumber()) {
        // The counter is raised before use: with 40 as the highest id, the nested ids 1 and 2
        // become 41 and 42.
        ids[id->AsLong()] = ++next;
        node->Set("id", JTokenPtr(next));
    }
    if (auto comps = node->Find("components"); comps && comps->IsArray()) {
        for (const auto& c : *comps->AsArray()) {
            if (c->IsObject()) RenumberIds(c->AsObject(), next, ids);
        }
    }
    if (auto kids = node->Find("children"); kids && kids->IsArray()) {
        for (const auto& c : *kids->AsArray()) {
            if (c->IsObject()) RenumberIds(c->AsObject(), next, ids);
        }
    }
}

// Runs as a second pass after RenumberIds, because a reference may point to an object further on
// in the tree, whose new id is known only once the map is complete.
void RenumberFieldRefs(const JObjectPtr& node, const std::map<std::int64_t, std::int64_t>& ids) {
    if (auto comps = node->Find("components"); comps && comps->IsArray()) {
        for (const auto& c : *comps->AsArray()) {
            if (c->IsObject()) RenumberRefs(c->AsObject()->Find("fields"), ids);
        }
    }
    if (auto kids = node->Find("children"); kids && kids->IsArray()) {
        for (const auto& c : *kids->AsArray()) {
            if (c->IsObject()) RenumberFieldRefs(c->AsObject(), ids);
        }
    }
}

// Follows child names from the root, taking the first child of each name: "Body/Wheel" finds Body,
// then Wheel below it. An empty path gives the root itself, and a name that is not found gives
// null.
JObjectPtr ChildByPath(const JObjectPtr& root, const std::string& path) {
    JObjectPtr at = root;
    size_t start = 0;
    while (at && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        JObjectPtr found;
        if (auto kids = at->Find("children"); kids && kids->IsArray()) {
            for (const auto& c : *kids->AsArray()) {
                if (c->IsObject() && c->AsObject()->Find("name") &&
                    c->AsObject()->Find("name")->OptString() == part) {
                    found = c->AsObject();
                    break;
                }
            }
        }
        at = found;
    }
    return at;
}

void CopyObjectValues(const JObjectPtr& from, const JObjectPtr& to) {
    for (const char* key : kObjectValues) {
        if (auto v = from->Find(key)) to->Set(key, v->Copy());
    }
}

}  // namespace

JObjectPtr TemplateFlattener::Flatten(const JObjectPtr& document, const std::string& name) {
    if (!document) throw FlattenError(name + ": no document");
    // If A places B and B places A, the third call finds A on the stack and reports "A -> B -> A".
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
        std::string chain;
        for (const auto& s : stack_)
            chain += s + " -> ";
        throw FlattenError("template cycle: " + chain + name);
    }
    stack_.push_back(name);
    JObjectPtr doc = document->Copy()->AsObject();
    std::int64_t maxId = 0;
    // The lambdas below share this counter by reference, so two copies of one template in the same
    // document get separate ids.
    MaxId(doc, maxId);

    // Expands the instance nodes of one list of object nodes, depth first.
    std::function<void(const JArrayPtr&)> expandList;
    std::function<JObjectPtr(const JObjectPtr&)> expandNode = [&](const JObjectPtr& node) {
        // The node's own children are expanded first, as they are later moved into the copy
        // without another look.
        if (auto kids = node->Find("children"); kids && kids->IsArray())
            expandList(kids->AsArray());
        auto tmpl = node->Find("template");
        if (!tmpl) return node;
        const std::string path = tmpl->OptString();
        JObjectPtr source = loader_(path);
        if (!source) throw FlattenError(name + ": no template \"" + path + "\"");
        // The nested call numbers ids for its own document only; they are all renumbered again
        // below to fit this one.
        JObjectPtr flat = Flatten(source, path);
        auto rootTok = flat->Find("root");
        if (!rootTok || !rootTok->IsObject()) {
            throw FlattenError(path + ": a template has one \"root\" object");
        }
        JObjectPtr root = rootTok->AsObject();

        std::map<std::int64_t, std::int64_t> ids;
        auto oldRootId = root->Find("id");
        const bool hadRootId = oldRootId && oldRootId->IsNumber();
        // Saved as a number before RenumberIds replaces it, since the map is keyed by old ids.
        const std::int64_t rootId = hadRootId ? oldRootId->AsLong() : 0;
        RenumberIds(root, maxId, ids);
        if (auto id = node->Find("id"); id && id->IsNumber()) {
            // The including file names the copy's root by the instance's id.
            root->Set("id", id->Copy());
            // Say the highest id is 40, the instance has id 40 and the nested root has id 1 with a
            // child 2. The root first gets 41, then 40, and the map ends as 1 to 40 and 2 to 42,
            // so references to the root follow the instance's id.
            if (hadRootId) ids[rootId] = id->AsLong();
        }
        RenumberFieldRefs(root, ids);
        CopyObjectValues(node, root);

        if (auto overrides = node->Find("overrides"); overrides && overrides->IsArray()) {
            for (const auto& ovTok : *overrides->AsArray()) {
                if (!ovTok->IsObject()) throw FlattenError(name + ": an override is an object");
                JObjectPtr ov = ovTok->AsObject();
                const std::string at = ov->Find("path") ? ov->Find("path")->OptString() : "";
                // Names are matched as they stand now, after the instance's own values and any
                // earlier override that renamed an object. The instance's extra children are not
                // in the tree yet and cannot be reached.
                JObjectPtr target = ChildByPath(root, at);
                if (!target) {
                    throw FlattenError(name + ": override path \"" + at + "\" not found in \"" +
                                       path + "\"");
                }
                auto compType = ov->Find("component");
                if (!compType) {
                    CopyObjectValues(ov, target);
                    continue;
                }
                JObjectPtr comp;
                if (auto comps = target->Find("components"); comps && comps->IsArray()) {
                    for (const auto& c : *comps->AsArray()) {
                        if (c->IsObject() && c->AsObject()->Find("type") &&
                            c->AsObject()->Find("type")->OptString() == compType->OptString()) {
                            comp = c->AsObject();
                            break;
                        }
                    }
                }
                if (!comp) {
                    throw FlattenError(name + ": no component " + compType->OptString() + " at \"" +
                                       at + "\" in \"" + path + "\"");
                }
                if (auto en = ov->Find("enabled")) comp->Set("enabled", en->Copy());
                if (auto fields = ov->Find("fields"); fields && fields->IsObject()) {
                    auto dst = comp->Find("fields");
                    if (!dst || !dst->IsObject()) {
                        comp->Set("fields", JTokenPtr(JObject::New()));
                        dst = comp->Find("fields");
                    }
                    for (auto it = fields->AsObject()->begin(); it != fields->AsObject()->end();
                         ++it) {
                        // Replaces one field at a time; fields the override does not list keep the
                        // nested template's values, and a later override of the same field wins.
                        dst->Set(it.key(), (*it)->Copy());
                    }
                }
            }
        }
        if (auto extra = node->Find("children"); extra && extra->IsArray()) {
            auto kids = root->Find("children");
            if (!kids || !kids->IsArray()) {
                root->Set("children", JTokenPtr(JArray::New()));
                kids = root->Find("children");
            }
            // Appended after the template's own children and after the reference pass, so their
            // ids and references remain those of the including file.
            for (const auto& c : *extra->AsArray())
                kids->AsArray()->Add(c);
        }
        return root;
    };
    expandList = [&](const JArrayPtr& list) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            auto item = (*list)[i];
            // The slot is overwritten in place, so an instance keeps its position among its
            // siblings.
            if (item->IsObject()) list->Set(i, JTokenPtr(expandNode(item->AsObject())));
        }
    };

    if (auto objects = doc->Find("objects"); objects && objects->IsArray()) {
        expandList(objects->AsArray());
    }
    if (auto root = doc->Find("root"); root && root->IsObject()) {
        doc->Set("root", JTokenPtr(expandNode(root->AsObject())));
    }
    // Once off the stack, the same template can be placed again by a sibling without counting as a
    // cycle.
    stack_.pop_back();
    return doc;
}

}  // namespace Engine
