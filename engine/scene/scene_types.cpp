#include "engine/scene/scene_types.h"

#include "engine/core/dispatch.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/reflect.h"

namespace Engine {

namespace {

// Components come into being by registered name only: a name in data reaches nothing else.
std::unique_ptr<Component> CreateComponent(std::string_view name) {
    const TypeInfo* type = TypeRegistry::Get().Find(name);
    if (!type) throw std::invalid_argument("unknown component type \"" + std::string(name) + "\"");
    if (!type->IsA(ComponentTypeInfo()) || !type->CanCreate()) {
        throw std::invalid_argument("\"" + std::string(name) +
                                    "\" is no component that can be created");
    }
    void* self = type->CreateRaw();
    return std::unique_ptr<Component>(
        static_cast<Component*>(type->Upcast(self, ComponentTypeInfo())));
}

}  // namespace

ENGINE_REFLECT(EngineObjectTypes) {
    Class<Component>("Engine.Component");
    Class<Behaviour, Component>("Engine.Behaviour");
    // Every object has exactly one transform, made with the object: never by name.
    Class<Transform, Component>("Engine.Transform").NoFactory();
    Class<RectTransform, Transform>("Engine.RectTransform").NoFactory();
    Class<SceneObject>("Engine.SceneObject");
    SceneObject::SetComponentFactory(&CreateComponent);
    // Until the resource layer installs its own hook (with the patch overlay), assets named in
    // data come from the built-in store.
    SetAssetResolver([](const std::string& path, const AssetType& type) {
        return AssetStore::Main().Load(path, type);
    });
}

const TypeInfo& ComponentTypeInfo() {
    // Looked up on use, not cached at start-up: other files' registrations may run first.
    static const TypeInfo* type = nullptr;
    if (!type) type = TypeRegistry::Get().Find<Component>();
    if (!type) throw std::logic_error("Engine.Component is not registered yet");
    return *type;
}

Object* AdaptTarget(Object* target, bool (*accepts)(Object*)) {
    if (!target) return nullptr;
    if (accepts(target)) return target;
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        for (Component* c : o->GetAllComponents()) {
            if (accepts(c)) return c;
        }
        return nullptr;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (accepts(&c->sceneObject())) return &c->sceneObject();
        for (Component* other : c->sceneObject().GetAllComponents()) {
            if (accepts(other)) return other;
        }
    }
    return nullptr;
}

void DisposeDormant(SceneObject* root) {
    if (!root || !root->alive()) return;
    if (DispatchScope::Active()) {
        Destroy(root);
    } else {
        DestroyImmediate(root);
    }
}

}  // namespace Engine
