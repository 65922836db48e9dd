/*
 * Keeps the table that turns a slot and generation back into a live object. The constructor takes
 * a slot and copies its generation, MarkDead raises the slot's number so old handles stop
 * resolving, and the destructor clears the slot and frees it for reuse. The table and the free
 * list are shared by all objects and have no lock.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a default handle (slot 0, generation 0) never resolves.
std::vector<Slot>& Slots() {
    // Built on first use, so objects constructed during static initialisation find it ready.
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    // Reused slots keep their raised generation: if the first owner had 1, the next gets 2, and a
    // handle holding 1 resolves to null.
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::Object(std::string name) : Object() {
    name_ = std::move(name);
}

Object::~Object() {
    auto& slots = Slots();
    Slot& s = slots[slot_];
    if (s.object == this) {
        // After an earlier MarkDead the generations already differ, so the number is not raised
        // twice.
        if (s.generation == generation_) MarkDead();
        s.object = nullptr;
        FreeSlots().push_back(slot_);
    }
}

void Object::MarkDead() {
    Slot& s = Slots()[slot_];
    // Makes a repeated call do nothing.
    if (s.object != this || s.generation != generation_) return;
    // Generation 0 is reserved for "never set"; skip it on wrap-around.
    s.generation = s.generation == 0xFFFFFFFFu ? 1u : s.generation + 1;
}

bool Object::alive() const {
    const Slot& s = Slots()[slot_];
    return s.object == this && s.generation == generation_;
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

std::string Object::TypeName() const {
    // The compiler's name without namespaces: "Game::Car::NormalCar" reads "NormalCar".
    int status = 0;
    // typeid on a polymorphic object names its runtime class, not Object.
    const char* raw = typeid(*this).name();
    // __cxa_demangle allocates with malloc, so the buffer must go back through free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : raw;
    std::size_t cut = full.rfind("::");
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string Object::ToString() const {
    return name() + " (" + TypeName() + ")";
}

}  // namespace Engine
