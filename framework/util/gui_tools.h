// Small object and text helpers shared by the UI code.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace BraeUtility {

struct SceneObjectExtension {
    /// The object's component of type T, or a newly added one.
    template <class T>
    static T* GetOrAddComponent(Engine::SceneObject& g) {
        return g.GetOrAddComponent<T>();
    }
};

struct GuiTools {
    /// The same as SceneObjectExtension::GetOrAddComponent.
    template <class T>
    static T* AddMissingComponent(Engine::SceneObject& go) {
        return go.GetOrAddComponent<T>();
    }
    /// "<null>" without an object; else the object's qualified type name as
    /// registered ("BraeUtility.AutoDestroy"; the readable name for a type never
    /// registered), cut to the part after its last "/" when that is not the first
    /// character, then "/" and `method` when `method` is not empty.
    static std::string GetFuncName(const Engine::Object* obj, std::string_view method);
    /// `ori` without any " ".
    static std::string RemoveSpaceInString(std::string_view ori);
    /// Editor hooks: nothing to do in the game.
    static void RegisterUndo(const Engine::Object*, std::string_view) {}
    static void SetDirty(const Engine::Object*) {}
};

}  // namespace BraeUtility
