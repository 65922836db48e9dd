// The base of everything the engine owns by identity (scene objects and their components), and
// the generational handle `Ref<T>` through which code keeps them across frames.
//
// Every object takes a slot in one table; a handle stores the slot index and the generation it
// saw. Destroying an object bumps its slot's generation at once, so every handle to it tests null
// from that moment, while the object's memory stays valid until the end of the frame. A freed slot
// is reused with a new generation, so an old handle never revives. The table is touched on the
// main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

/// Raised when code goes through a handle whose object is destroyed (or that was never set).
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A stable identity: unique for the life of the process, never reused (slot plus generation).
using InstanceId = std::int64_t;

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The name; a component reports the name of its object.
    virtual const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    InstanceId GetInstanceID() const {
        return (static_cast<InstanceId>(generation_) << 32) | static_cast<InstanceId>(slot_);
    }
    /// False from the moment the object is destroyed.
    bool alive() const;
    /// Readable type name for messages ("Transform", or the registered name of a game class).
    virtual std::string TypeName() const;
    /// "name (TypeName)".
    std::string ToString() const;

    std::uint32_t SlotIndex() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

    /// The live object in a slot of the given generation, or null.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

protected:
    Object();
    explicit Object(std::string name);

    /// Kills every handle to this object (it stays in memory). Called by the destroy paths.
    void MarkDead();

private:
    friend class World;
    std::string name_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// A generational weak handle. A handle to a destroyed object equals null; `->` on it throws
/// `MissingReference`. Two handles are equal when they name the same object or both are null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit, like a pointer
        if (p != nullptr) {
            const Object* o = p;
            slot_ = o->SlotIndex();
            generation_ = o->Generation();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : slot_(other.SlotIndex()), generation_(other.Generation()) {}

    /// The object, or null when it is destroyed.
    T* Get() const {
        Object* o = Object::Resolve(slot_, generation_);
        return o == nullptr ? nullptr : static_cast<T*>(o);
    }
    bool alive() const { return Get() != nullptr; }
    explicit operator bool() const { return alive(); }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    /// A checked down-cast: the handle when the object is a `U`, else null.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    /// The identity the handle was made for (also once dead); 0 for a handle never set.
    InstanceId id() const {
        return (static_cast<InstanceId>(generation_) << 32) | static_cast<InstanceId>(slot_);
    }
    std::uint32_t SlotIndex() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

    /// "name (Type)" or "null".
    std::string ToString() const {
        T* p = Get();
        return p == nullptr ? std::string("null") : static_cast<const Object*>(p)->ToString();
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        const bool aa = a.alive(), ba = b.alive();
        if (!aa || !ba) return aa == ba;
        return a.id() == b.id();
    }

private:
    T& Checked() const {
        T* p = Get();
        if (p == nullptr) {
            throw MissingReference(generation_ == 0
                                       ? "The handle was never set to an object."
                                       : "The object behind the handle has been destroyed.");
        }
        return *p;
    }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Engine

/// Handles hash by instance id, so pools and focus lists may key on them.
template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& r) const noexcept {
        return std::hash<Engine::InstanceId>()(r.id());
    }
};
