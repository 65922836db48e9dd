// What a screen hears from the screen stack and its pool.
//
// Every component on an opened template's root that implements `IUIStackBehaviour` gets the
// stack's four callbacks; every one implementing `IUIPoolBehaviour` gets the pool's two.
// `UIBehaviour` implements both with empty bodies and is the base of the game's screens;
// `SingleUiBehaviour<T>` adds a static `Ins` naming the instance shown last.
//
// The opening arguments (`UIArgs`) are one loosely typed list, handed unchanged to every behaviour
// of the opened group; a class that registers a typed handler ("OnUIShowArgs", see
// `Engine::Class::ShowArgs`) gets it spread over its parameters right after its own `OnUIShow`.
// Main thread only.
#pragma once

#include <any>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/any_args.h"

namespace ZUI {

/// The opening arguments of a screen (pack with Engine::PackArgs).
using UIArgs = std::vector<std::any>;

class IUIStackBehaviour {
public:
    virtual ~IUIStackBehaviour() = default;
    /// The item entered the stack.
    virtual void OnUIShow(const UIArgs& args) = 0;
    /// The item's group is leaving the stack.
    virtual void OnUIClose() = 0;
    /// true: the page was covered (the instance is deactivated next); false: a group was overlaid.
    virtual void OnUIPause(bool cover) = 0;
    /// true: the page is on top again (re-activated just before); false: the overlay closed.
    virtual void OnUIResume(bool fromCover) = 0;
};

class IUIPoolBehaviour {
public:
    virtual ~IUIPoolBehaviour() = default;
    /// The instance was just handed out and activated.
    virtual void OnUISpawned() = 0;
    /// The instance was just taken back; it is destroyed or parked right after.
    virtual void OnUIDespawn() = 0;
};

/// The base of every screen: all six callbacks, empty. Overrides call the base.
class UIBehaviour : public Engine::Behaviour, public IUIPoolBehaviour, public IUIStackBehaviour {
public:
    void OnUIShow(const UIArgs& /*args*/) override {}
    void OnUIClose() override {}
    void OnUIPause(bool /*cover*/) override {}
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIResume(bool /*fromCover*/) override {}
};

/// A screen with a static access point to the instance shown last; cleared when that instance
/// closes (an older one closing leaves it).
template <class T>
class SingleUiBehaviour : public UIBehaviour {
public:
    /// The instance shown last, or null.
    static T* Ins() { return ins_.Get(); }

    void OnUIShow(const UIArgs& args) override {
        static_assert(std::is_base_of_v<SingleUiBehaviour<T>, T>,
                      "SingleUiBehaviour<T> must be a base of T");
        ins_ = static_cast<T*>(this);
        UIBehaviour::OnUIShow(args);
    }
    void OnUIClose() override {
        UIBehaviour::OnUIClose();
        if (ins_.id() == GetInstanceID()) ins_ = nullptr;
    }

private:
    static inline Engine::Ref<T> ins_;
};

}  // namespace ZUI
