// Widget binding for screens: each screen class lists its widget fields in an explicit table of
// field -> child path, with the component type the field expects:
//
//   static const Engine::WidgetTable<GameBoard> kWidgets = Engine::WidgetTable<GameBoard>()
//       .Add("btnSetting", &GameBoard::btnSetting, "Top/BtnSetting")
//       .Add("txtLevel", &GameBoard::txtLevel, "Top/TxtLevel");
//   kWidgets.Bind(*this);   // in the screen's create step
//
// Bind looks each path up under the screen's object (inactive objects included; an empty path is
// the object itself) and takes the first component of the expected type there. Every widget that
// is missing is logged as an error naming the screen, the field, the path and the type, and its
// field stays null; the others are bound.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace Engine {

template <class S>
class WidgetTable {
public:
    template <class T>
    WidgetTable& Add(std::string field, Ref<T> S::*member, std::string path) {
        Entry e;
        e.field = std::move(field);
        e.path = std::move(path);
        e.type = TypeDisplayName(typeid(T));
        e.bind = [member](S& screen, SceneObject& at) {
            T* found = nullptr;
            if constexpr (std::is_same_v<T, SceneObject>) {
                found = &at;
            } else {
                found = at.GetComponent<T>();
            }
            screen.*member = Ref<T>(found);
            return found != nullptr;
        };
        entries_.push_back(std::move(e));
        return *this;
    }

    /// Binds every widget of the table; returns how many were missing (each one logged).
    int Bind(S& screen) const {
        SceneObject& self = static_cast<Component&>(screen).sceneObject();
        int missing = 0;
        for (const Entry& e : entries_) {
            Transform* t = e.path.empty() ? &self.transform() : self.transform().Find(e.path);
            if (!t || !e.bind(screen, t->sceneObject())) {
                ++missing;
                Log::Error(TypeDisplayName(typeid(S)) + ": widget " + e.field + " (" + e.type +
                               ") missing at \"" + e.path + "\"",
                           &self);
            }
        }
        return missing;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string field;
        std::string path;
        std::string type;
        std::function<bool(S&, SceneObject&)> bind;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine
