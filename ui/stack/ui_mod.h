// A screen stack that names its templates by resource path ("UI/GameBoard"), loaded through the
// localized loader (the current language's variant first). `UIModOf<T>` is the singleton form the
// game's stacks derive from (`ModMenu : UIModOf<ModMenu>`): `Ins` is set by the engine's creation
// step and cleared, unconditionally, by the destruction step; nothing is made on demand.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/stack/ui_stack.h"

namespace ZUI {

class UIMod : public UIStack {
public:
    using UIPool::Spawn;
    using UIStack::Cover;
    using UIStack::Overlay;

    /// Loads every name first; only when all were found opens them as a new page. A missing one
    /// logs "找不到界面模板: <path>" and opens nothing.
    virtual std::shared_ptr<UIGroup> Cover(const std::vector<std::string>& names,
                                           bool destroyBefore, const UIArgs& args = {});
    /// One instance outside the stack (under this object, active, OnUISpawned): the toast of the
    /// tip layer. Null when the template is missing.
    virtual Engine::SceneObject* Spawn(const std::string& name);
    /// Loads every name first, then adds them as a group to the top page.
    virtual std::shared_ptr<UIGroup> Overlay(const std::vector<std::string>& names,
                                             const UIArgs& args = {});

    /// The template at a resource path, or null.
    static UITemplate GetTemplate(std::string_view name);

private:
    bool LoadAll(const std::vector<std::string>& names, std::vector<UITemplate>& out) const;
};

template <class T>
class UIModOf : public UIMod {
public:
    /// The live stack, or null.
    static T* Ins() { return ins_.Get(); }

protected:
    void Awake() override {
        static_assert(std::is_base_of_v<UIModOf<T>, T>, "UIModOf<T> must be a base of T");
        UIMod::Awake();
        ins_ = static_cast<T*>(this);
    }
    void OnDestroy() override {
        UIMod::OnDestroy();
        ins_ = nullptr;
    }

private:
    static inline Engine::Ref<T> ins_;
};

}  // namespace ZUI
