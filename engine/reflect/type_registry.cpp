/*
 * Stores the types, enumerations, fields and methods added at start-up and finds them again by
 * name or C++ type. The registry owns one heap-allocated entry per type, and each entry resolves
 * its base link lazily through the registry, so lookups can walk from derived to base whatever the
 * registration order was. An instance call finds the member in that chain, moves the object
 * pointer to the declaring type, and then runs the stored accessor or invoker. A version counter
 * in the registry tells cached field lists when to rebuild.
 */
#include "engine/reflect/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Engine {

namespace {

// A function-local static is built on first use, so registration code running during static
// initialisation in another file already finds the table filled.
std::map<std::type_index, std::string>& DisplayNames() {
    static std::map<std::type_index, std::string> names = {
        {typeid(void), "void"},          {typeid(int), "int"},
        {typeid(long long), "long"},     {typeid(long), "long"},
        {typeid(float), "float"},        {typeid(double), "double"},
        {typeid(bool), "bool"},          {typeid(std::string), "string"},
        {typeid(const char*), "string"},
    };
    return names;
}

// Falls back to the raw compiler name when demangling fails.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !out) return name;
    std::string s(out);
    // __cxa_demangle allocates its result with malloc, so it has to be released with free, and
    // only after the copy is made.
    std::free(out);
    return s;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "Int";
        case FieldKind::Long:
            return "Long";
        case FieldKind::Float:
            return "Float";
        case FieldKind::Double:
            return "Double";
        case FieldKind::Bool:
            return "Bool";
        case FieldKind::String:
            return "String";
        case FieldKind::Enum:
            return "Enum";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Rect:
            return "Rect";
        case FieldKind::Curve:
            return "Curve";
        case FieldKind::Reference:
            return "Reference";
        case FieldKind::Asset:
            return "Asset";
        case FieldKind::List:
            return "List";
        case FieldKind::Map:
            return "Map";
        case FieldKind::Optional:
            return "Optional";
        case FieldKind::Record:
            return "Record";
    }
    // Reached only by a value outside the enumeration; leaving out a default label lets the
    // compiler warn when a new kind has no case.
    return "?";
}

// The order decides which name wins: the display table first, then registered types, then
// enumerations, and the demangled name last.
std::string TypeDisplayName(std::type_index type) {
    auto& names = DisplayNames();
    if (auto it = names.find(type); it != names.end()) return it->second;
    if (const TypeInfo* t = TypeRegistry::Get().Find(type)) return t->Name();
    if (const EnumInfo* e = TypeRegistry::Get().FindEnum(type)) return e->Name();
    return Demangle(type.name());
}

// Replaces an earlier entry for the same type, so the last name given wins, and it also hides the
// name the type was registered under.
void RegisterTypeDisplayName(std::type_index type, std::string name) {
    DisplayNames()[type] = std::move(name);
}

// --- MethodInfo -----------------------------------------------------------

bool MethodInfo::HasMarker(std::string_view marker) const {
    for (const std::string& m : markers) {
        if (m == marker) return true;
    }
    return false;
}

// A parameter without a name prints as its type alone, so a void method Stop with one unnamed int
// reads "void Stop(int)".
std::string MethodInfo::Signature() const {
    std::string s = TypeDisplayName(returnType) + " " + name + "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) s += ", ";
        s += TypeDisplayName(params[i].type);
        if (!params[i].name.empty()) s += " " + params[i].name;
    }
    return s + ")";
}

std::any MethodInfo::Invoke(void* self, const std::vector<std::any>& args) const {
    // The count is checked before the invoker runs, because the argument types are not examined
    // here. The owner prefix is left out for a MethodInfo that was never added to a type.
    if (args.size() != params.size()) {
        throw ArgumentError((owner ? owner->Name() + "." : std::string()) + name + " takes " +
                            std::to_string(params.size()) + " argument(s), got " +
                            std::to_string(args.size()));
    }
    return invoke(self, args);
}

// --- EnumInfo -------------------------------------------------------------

void EnumInfo::Add(std::string name, std::int64_t value) {
    values_.emplace_back(std::move(name), value);
}

// Leaves `value` untouched when the name is unknown.
bool EnumInfo::Parse(std::string_view name, std::int64_t& value) const {
    for (const auto& [n, v] : values_) {
        if (n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

const std::string* EnumInfo::NameOf(std::int64_t value) const {
    for (const auto& [n, v] : values_) {
        if (v == value) return &n;
    }
    return nullptr;
}

// --- TypeInfo -------------------------------------------------------------

TypeInfo::TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

// For "Game.Car.NormalCar" the last dot is at index 8, so the view starts at 9. A name with no
// dot, or whose last dot is its first character, comes back whole. The view points into name_ and
// lives as long as this entry.
std::string_view TypeInfo::ShortName() const {
    std::string_view n = name_;
    size_t dot = n.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return n;
    return n.substr(dot + 1);
}

const TypeInfo* TypeInfo::Base() const {
    // A failed lookup is not remembered: base_ stays null and the next call tries again, which is
    // what allows a base to register after its derived type.
    if (!base_ && baseType_ != typeid(void)) base_ = TypeRegistry::Get().Find(baseType_);
    return base_;
}

// Comparing addresses is enough because the registry holds one entry per C++ type. A type counts
// as its own ancestor.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        if (t == &other) return true;
    }
    return false;
}

// Applies one registered cast per link, since with multiple inheritance a base subobject may sit
// at a different address and each cast knows just its own step. From C through B to A, C's cast
// runs first, then B's. The ancestor test comes before the cast, so asking for the type itself
// returns the pointer unchanged.
void* TypeInfo::Upcast(void* self, const TypeInfo& ancestor) const {
    const TypeInfo* t = this;
    while (t && self) {
        if (t == &ancestor) return self;
        const TypeInfo* b = t->Base();
        if (!b) return nullptr;
        // Base() returned a type, so SetBase has run on this entry and stored the cast along with
        // the base type.
        self = t->upcast_(self);
        t = b;
    }
    return nullptr;
}

// A derived field hides a base field of the same name. `owner` is written only on success, and the
// caller needs it to move the object pointer before using the field's accessors.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) {
                if (owner) *owner = t;
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const MethodInfo& m : t->methods_) {
            if (m.name == name) return &m;
        }
    }
    return nullptr;
}

// Cached per type. The stored version starts at 0 and the registry's at 1, so the first call
// always builds the list. Registering a missing base later also raises the version, so a list
// built from an incomplete chain is replaced.
const std::vector<std::pair<const TypeInfo*, const FieldInfo*>>& TypeInfo::AllFields() const {
    const std::uint64_t version = TypeRegistry::Get().version();
    if (allFieldsVersion_ == version) return allFields_;
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base())
        chain.push_back(t);
    allFields_.clear();
    // The chain was collected derived first, so walking it backwards puts base fields first: C, B,
    // A yields the fields of A, then B, then C. A name declared at two levels appears twice, each
    // time with its own declaring type.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const FieldInfo& f : (*it)->fields_)
            allFields_.emplace_back(*it, &f);
    }
    allFieldsVersion_ = version;
    return allFields_;
}

void TypeInfo::SetBase(std::type_index base, void* (*upcast)(void*)) {
    TypeRegistry::Get().Touch();
    baseType_ = base;
    upcast_ = upcast;
    // Drops the resolved link so that Base() looks up the new base type.
    base_ = nullptr;
}

// An empty `create` makes CanCreate() false, which is how NoFactory withdraws a type from
// creation.
void TypeInfo::SetFactory(std::function<void*()> create, void (*destroy)(void*)) {
    create_ = std::move(create);
    destroy_ = destroy;
}

FieldInfo& TypeInfo::AddField(FieldInfo field) {
    // Checks this type's own fields alone, so redeclaring a base field's name is allowed.
    for (const FieldInfo& f : fields_) {
        if (f.name == field.name)
            throw std::logic_error(name_ + ": field registered twice: " + f.name);
    }
    fields_.push_back(std::move(field));
    // push_back may move the existing fields and leave the pointers in a cached AllFields list
    // dangling; raising the version forces that list to be rebuilt. For the same reason the
    // returned reference holds only until the next AddField.
    TypeRegistry::Get().Touch();
    return fields_.back();
}

MethodInfo& TypeInfo::AddMethod(MethodInfo method) {
    for (const MethodInfo& m : methods_) {
        if (m.name == method.name) {
            throw std::logic_error(name_ + ": method registered twice: " + m.name);
        }
    }
    // Instance::Method moves the object pointer to this owner before a call. The address stays
    // good because entries are heap-allocated and cannot be copied.
    method.owner = this;
    methods_.push_back(std::move(method));
    return methods_.back();
}

// --- TypeRegistry ---------------------------------------------------------

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so registration blocks can run in any file order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    // Both keys are checked before anything changes, so a rejected type leaves the tables as they
    // were.
    if (byName_.count(name) || byType_.count(type)) {
        throw std::logic_error("type registered twice: " + name);
    }
    ++version_;
    // The unique_ptr keeps the entry's address fixed while the vector grows; the two maps,
    // resolved base links and the registration helpers all hold that raw pointer.
    types_.push_back(std::make_unique<TypeInfo>(name, type));
    TypeInfo* t = types_.back().get();
    byName_.emplace(std::move(name), t);
    byType_.emplace(type, t);
    return *t;
}

// Types and enumerations live in separate maps, so names are checked for clashes within each
// group. The version is left alone because no cached field list depends on enumerations.
EnumInfo& TypeRegistry::AddEnum(std::string name, std::type_index type) {
    if (enumsByName_.count(name) || enumsByType_.count(type)) {
        throw std::logic_error("enum registered twice: " + name);
    }
    enums_.push_back(std::make_unique<EnumInfo>(name, type));
    EnumInfo* e = enums_.back().get();
    enumsByName_.emplace(std::move(name), e);
    enumsByType_.emplace(type, e);
    return *e;
}

// The map's transparent comparator lets a string_view be looked up without building a std::string.
const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enumsByType_.find(type);
    return it == enumsByType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    auto it = enumsByName_.find(name);
    return it == enumsByName_.end() ? nullptr : it->second;
}

void TypeRegistry::NoteRecordUse(std::type_index type, std::string where) {
    // Just stored, since the record type may not have registered yet at this point.
    recordUses_.emplace_back(type, std::move(where));
}

std::vector<std::string> TypeRegistry::Validate() const {
    std::vector<std::string> problems;
    for (const auto& t : types_) {
        // A base type was named but cannot be found; a type with no base keeps typeid(void) and is
        // skipped.
        if (t->BaseCppType() != typeid(void) && !t->Base()) {
            problems.push_back(t->Name() + ": base type " + TypeDisplayName(t->BaseCppType()) +
                               " is not registered");
        }
    }
    // Uses are not merged, so two fields of the same unregistered record type give two messages,
    // each naming its own field.
    for (const auto& [type, where] : recordUses_) {
        if (!Find(type)) {
            problems.push_back(where + ": record type " + TypeDisplayName(type) +
                               " is not registered");
        }
    }
    return problems;
}

// --- Instance -------------------------------------------------------------

std::pair<const FieldInfo*, void*> Instance::Field(std::string_view name) const {
    if (!type || !ptr) return {nullptr, nullptr};
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = type->FindField(name, &owner);
    if (!f) return {nullptr, nullptr};
    // The owner came from this type's own chain, so the upcast reaches it. The accessors cast the
    // pointer straight to the declaring type, so passing `ptr` itself would be wrong for a base at
    // another offset.
    return {f, type->Upcast(ptr, *owner)};
}

std::pair<const MethodInfo*, void*> Instance::Method(std::string_view name) const {
    if (!type || !ptr) return {nullptr, nullptr};
    const MethodInfo* m = type->FindMethod(name);
    if (!m) return {nullptr, nullptr};
    return {m, type->Upcast(ptr, *m->owner)};
}

std::any Instance::Get(std::string_view name) const {
    auto [f, self] = Field(name);
    if (!f) {
        throw FieldError((type ? type->Name() : std::string("<null>")) + " has no field '" +
                         std::string(name) + "'");
    }
    return f->get(self);
}

void Instance::Set(std::string_view name, const std::any& value) const {
    auto [f, self] = Field(name);
    if (!f) {
        throw FieldError((type ? type->Name() : std::string("<null>")) + " has no field '" +
                         std::string(name) + "'");
    }
    // A property registered with a null setter leaves `set` empty, and calling an empty
    // std::function would throw bad_function_call instead of a FieldError. `type` is known to be
    // non-null here because a field was found.
    if (!f->set) throw FieldError(type->Name() + "." + f->name + " is read-only");
    f->set(self, value);
}

std::any Instance::Call(std::string_view name, const std::vector<std::any>& args) const {
    auto [m, self] = Method(name);
    if (!m) {
        throw ArgumentError((type ? type->Name() : std::string("<null>")) + " has no method '" +
                            std::string(name) + "'");
    }
    // `self` already points to the method's declaring type, as the invoker expects; Invoke still
    // checks the argument count.
    return m->Invoke(self, args);
}

}  // namespace Engine
