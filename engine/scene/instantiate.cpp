/*
 * Copies an object tree in two passes and puts the copy in place. Cloner::Node builds dormant
 * objects and components depth first and records which copy belongs to which original;
 * Cloner::Remap then uses that record to redirect references. The Instantiate overloads set the
 * root's placement while the copy is still dormant, and Place comes last because it can wake the
 * copy.
 */
#include "engine/scene/instantiate.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_types.h"

namespace Engine {

namespace {

// `map` leads from each copied object, transform and component to its counterpart. `components`
// keeps the pointers from CreateRaw with their types, so that Remap can reach the fields again; it
// does not own them.
struct Cloner {
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<const TypeInfo*, void*>> components;

    SceneObject* Node(const SceneObject& src, SceneObject* parent) {
        RectTransform* srcRect = src.rectTransform();
        SceneObject* o = SceneObject::CreateDormant(src.name(), srcRect != nullptr);
        // The parent is set without keeping the world position, and the local values are written
        // afterwards, so they end up equal to the source's.
        if (parent) o->transform().SetParent(&parent->transform(), false);
        if (src.tag() != o->tag()) o->SetTag(src.tag());
        o->SetLayer(src.layer());
        const Transform& st = src.transform();
        Transform& t = o->transform();
        t.SetLocalPosition(st.localPosition());
        t.SetLocalRotation(st.localRotation());
        t.SetLocalScale(st.localScale());
        if (srcRect) {
            RectTransform* r = o->rectTransform();
            r->anchorMin = srcRect->anchorMin;
            r->anchorMax = srcRect->anchorMax;
            r->pivot = srcRect->pivot;
            r->anchoredPosition = srcRect->anchoredPosition;
            r->sizeDelta = srcRect->sizeDelta;
        }
        if (!src.activeSelf()) o->SetActive(false);
        // The const_cast only makes a lookup key. Transforms are entered as well, because fields
        // may refer to them directly.
        map[const_cast<SceneObject*>(&src)] = o;
        map[const_cast<Transform*>(&st)] = &t;

        const TypeInfo& componentType = ComponentTypeInfo();
        for (Component* c : src.GetAllComponents()) {
            // The new object already has its transform, filled in above, so the source's must not
            // be attached as a further component.
            if (c == &st) continue;
            Instance inst = Instance::Of(c);
            if (!inst || !inst.type->CanCreate()) {
                Log::Error("Instantiate: component " + c->TypeName() + " on " + src.name() +
                               " is not registered and is left out of the copy",
                           &src);
                continue;
            }
            void* self = inst.type->CreateRaw();
            // AllFields includes inherited fields, and each accessor expects a pointer to the
            // class that declares it, hence the Upcast on both sides. Fields without a copy
            // function keep the value the new component was created with.
            for (const auto& [owner, f] : inst.type->AllFields()) {
                if (f->copy) {
                    f->copy(inst.type->Upcast(self, *owner), inst.type->Upcast(inst.ptr, *owner));
                }
            }
            auto* nc = static_cast<Component*>(inst.type->Upcast(self, componentType));
            // The object owns the component from here on.
            o->AttachComponent(std::unique_ptr<Component>(nc));
            if (!c->enabled()) nc->SetEnabled(false);
            map[c] = nc;
            components.emplace_back(inst.type, self);
        }
        for (Transform* child : st.Children())
            Node(child->sceneObject(), o);
        return o;
    }

    // Runs only after the whole tree is built. A component on the first child may refer to the
    // second child, which has no entry in the map while the first is being copied.
    void Remap() {
        const RefRemap remap = [this](Object* target) -> Object* {
            // A target that is not in the map comes back unchanged, which leaves references to
            // things outside the tree alone.
            auto it = map.find(target);
            return it == map.end() ? target : it->second;
        };
        for (const auto& [type, self] : components) {
            for (const auto& [owner, f] : type->AllFields()) {
                if (f->remap) f->remap(type->Upcast(self, *owner), remap);
            }
        }
    }
};

// Puts a dormant copy in place: under a parent (which wakes it when the parent is live) or at the
// root of the active scene.
SceneObject* Place(SceneObject* copy, Transform* parent, bool worldPositionStays) {
    if (parent) {
        copy->transform().SetParent(parent, worldPositionStays);
    } else {
        Scene::Active().AddRoot(*copy);
    }
    return copy;
}

}  // namespace

SceneObject* CloneDormant(const SceneObject& original) {
    Cloner c;
    SceneObject* root = c.Node(original, nullptr);
    c.Remap();
    return root;
}

SceneObject* Instantiate(const SceneObject& original) {
    return Instantiate(original, nullptr, true);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation) {
    return Instantiate(original, position, rotation, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    SceneObject* copy = CloneDormant(original);
    // A dormant root's local values are its world values.
    copy->transform().SetLocalPosition(position);
    copy->transform().SetLocalRotation(rotation);
    // Passing true keeps the values just set as world values under the parent. For an unrotated,
    // unscaled parent at (10, 0, 0), position (12, 0, 0) becomes local (2, 0, 0).
    return Place(copy, parent, true);
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    SceneObject* copy = CloneDormant(original);
    // Node copied the local values, which are relative to the original's parent. An original at
    // local (2, 0, 0) under a plain parent at (10, 0, 0) gives the copy (12, 0, 0) here. Without
    // this flag the copy keeps (2, 0, 0) relative to its new parent.
    if (worldPositionStays) {
        const Transform& src = original.transform();
        copy->transform().SetLocalPosition(src.position());
        copy->transform().SetLocalRotation(src.rotation());
        copy->transform().SetLocalScale(src.lossyScale());
    }
    return Place(copy, parent, worldPositionStays);
}

}  // namespace Engine
