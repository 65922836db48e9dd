// The type registry: every name that arrives in data (a component type in a scene file, a method
// in an event binding, a field in a template) reaches code only through what was registered here.
//
// A registered type has a qualified name ("Game.Car.NormalCar"), an optional base type, an
// optional factory, fields (member pointers or getter/setter pairs over one closed set of field
// kinds, with JSON converters) and methods by name with typed parameters and a return value.
// Lookups of fields and methods walk the base types. Each source file registers its own types next
// to their definition (see reflect.h); the libraries are linked whole, so no registration is lost.
//
// Instances are handled as (type, pointer to the complete object of that type). Pointers are moved
// to a base type only through the registered base links, so multiple inheritance stays correct.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/json_fwd.h"

namespace Engine {

class TypeInfo;
class ReadContext;
class WriteContext;
class Object;

/// Maps a reference target to its counterpart (cloning moves references into the clone).
using RefRemap = std::function<Object*(Object*)>;

/// Raised when a call by name gets the wrong number or types of arguments.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Raised when a value read from data does not fit the field it is meant for.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The closed set of field kinds the registry can describe.
enum class FieldKind {
    Int,
    Long,
    Float,
    Double,
    Bool,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Curve,
    Reference,
    Asset,
    List,
    Map,
    Optional,
    Record,
};

/// Text name of a field kind ("Vector3").
const char* FieldKindName(FieldKind kind);

/// Readable name of a C++ type: the registered name, a short built-in name ("int", "string") or
/// the demangled compiler name.
std::string TypeDisplayName(std::type_index type);

/// Registers a readable name for a C++ type that is not a registered class (used by handles).
void RegisterTypeDisplayName(std::type_index type, std::string name);

/// One field of a registered type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::type_index valueType = typeid(void);
    /// Sets the field of `self` (a pointer to the owning type) from a JSON token.
    std::function<void(void* self, const Json::JToken& token, ReadContext& ctx)> read;
    /// The field's value of `self` as a JSON token.
    std::function<JsonPtr(const void* self, WriteContext& ctx)> write;
    /// The field's value as a dynamically typed value.
    std::function<std::any(const void* self)> get;
    /// Sets the field from a dynamically typed value (the widening rules of calls apply); empty
    /// for read-only properties.
    std::function<void(void* self, const std::any& value)> set;
    /// Copies the field from one instance to another of the same type (used by cloning).
    std::function<void(void* dst, const void* src)> copy;
    /// Moves the references held by the field through a map; empty for kinds that hold none.
    std::function<void(void* self, const RefRemap& remap)> remap;
};

/// One parameter of a registered method.
struct ParamInfo {
    std::string name;
    std::type_index type = typeid(void);
};

/// One method of a registered type.
struct MethodInfo {
    using Invoker = std::function<std::any(void* self, const std::vector<std::any>& args)>;

    std::string name;
    std::type_index returnType = typeid(void);
    std::vector<ParamInfo> params;
    const TypeInfo* owner = nullptr;
    Invoker invoke;
    /// Marker names given at registration ("RPCInvoke"): code that looks methods up by a marker
    /// reaches only the methods registered with it.
    std::vector<std::string> markers;

    bool ReturnsVoid() const { return returnType == typeid(void); }
    bool HasMarker(std::string_view marker) const;
    /// "void Close(int score, string name)".
    std::string Signature() const;
    /// Calls the method on `self` (a pointer to `owner`'s type). A wrong argument count or type
    /// raises ArgumentError; the call itself then never happens.
    std::any Invoke(void* self, const std::vector<std::any>& args) const;
};

/// Names and values of a registered enumeration.
class EnumInfo {
public:
    EnumInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& Name() const { return name_; }
    std::type_index CppType() const { return type_; }
    void Add(std::string name, std::int64_t value);
    /// The value of a name (exact, case-sensitive), or false.
    bool Parse(std::string_view name, std::int64_t& value) const;
    /// The name of a value, or null when the value has none.
    const std::string* NameOf(std::int64_t value) const;
    bool Has(std::int64_t value) const { return NameOf(value) != nullptr; }
    const std::vector<std::pair<std::string, std::int64_t>>& Values() const { return values_; }

private:
    std::string name_;
    std::type_index type_;
    std::vector<std::pair<std::string, std::int64_t>> values_;
};

/// A registered type.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // --- identity
    /// Qualified name with '.' between namespaces ("Game.Car.NormalCar").
    const std::string& Name() const { return name_; }
    /// The name without its namespaces ("NormalCar").
    std::string_view ShortName() const;
    std::type_index CppType() const { return type_; }

    // --- base link
    /// The registered base type, or null.
    const TypeInfo* Base() const;
    /// The C++ type named as base (typeid(void) for none), registered or not.
    std::type_index BaseCppType() const { return baseType_; }
    /// True when this type is `other` or derives from it through registered links.
    bool IsA(const TypeInfo& other) const;
    /// Moves a pointer to this type to a pointer to `ancestor`; null when it is none.
    void* Upcast(void* self, const TypeInfo& ancestor) const;
    const void* Upcast(const void* self, const TypeInfo& ancestor) const {
        return Upcast(const_cast<void*>(self), ancestor);
    }

    // --- factory
    bool CanCreate() const { return static_cast<bool>(create_); }
    /// A new default instance (pointer to this type) or null for abstract types.
    void* CreateRaw() const { return create_ ? create_() : nullptr; }
    void DestroyRaw(void* self) const {
        if (destroy_) destroy_(self);
    }

    // --- fields and methods
    /// The field by name, own fields first, then the base types'. `owner` receives the type that
    /// declares it. Null when no type in the chain has one.
    const FieldInfo* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
    /// The method by name, own methods first, then the base types'.
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    const std::vector<MethodInfo>& OwnMethods() const { return methods_; }
    /// Every field of the chain, base types first, each with its declaring type.
    /// (Kept between calls; any later registration makes it recomputed.)
    const std::vector<std::pair<const TypeInfo*, const FieldInfo*>>& AllFields() const;

    // --- building (used by the registration helpers)
    void SetBase(std::type_index base, void* (*upcast)(void*));
    void SetFactory(std::function<void*()> create, void (*destroy)(void*));
    FieldInfo& AddField(FieldInfo field);
    MethodInfo& AddMethod(MethodInfo method);

private:
    std::string name_;
    std::type_index type_;
    std::type_index baseType_ = typeid(void);
    void* (*upcast_)(void*) = nullptr;
    mutable const TypeInfo* base_ = nullptr;
    std::function<void*()> create_;
    void (*destroy_)(void*) = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    mutable std::vector<std::pair<const TypeInfo*, const FieldInfo*>> allFields_;
    mutable std::uint64_t allFieldsVersion_ = 0;  // registry version it was computed for
};

/// The one registry of the process. Registration happens during static initialisation (one
/// thread); afterwards the registry is only read.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    /// Adds a type; a second type with the same name or C++ type is a programming error.
    TypeInfo& Add(std::string name, std::type_index type);
    EnumInfo& AddEnum(std::string name, std::type_index type);

    /// By qualified name; null when never registered.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const EnumInfo* FindEnum(std::type_index type) const;
    const EnumInfo* FindEnum(std::string_view name) const;

    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

    /// Checks what can only be checked once every file has registered: base links that name
    /// unregistered types, and record fields whose type is not registered. Returns the problems.
    std::vector<std::string> Validate() const;

    /// Noted by the field helpers: a record field of this C++ type, to be checked by Validate.
    void NoteRecordUse(std::type_index type, std::string where);
    /// Grows with every registration (types, fields, base links), so cached views can tell.
    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }

private:
    TypeRegistry() = default;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::map<std::type_index, EnumInfo*> enumsByType_;
    std::map<std::string, EnumInfo*, std::less<>> enumsByName_;
    std::vector<std::pair<std::type_index, std::string>> recordUses_;
    std::uint64_t version_ = 1;
};

/// A registered instance: its type and a pointer to the complete object of that type.
struct Instance {
    const TypeInfo* type = nullptr;
    void* ptr = nullptr;

    explicit operator bool() const { return type && ptr; }

    /// The instance behind a pointer, by its dynamic type for polymorphic classes. Empty when the
    /// dynamic type was never registered.
    template <class T>
    static Instance Of(T* p) {
        if (!p) return {};
        if constexpr (std::is_polymorphic_v<T>) {
            const TypeInfo* t = TypeRegistry::Get().Find(std::type_index(typeid(*p)));
            return t ? Instance{t, dynamic_cast<void*>(p)} : Instance{};
        } else {
            const TypeInfo* t = TypeRegistry::Get().Find<T>();
            return t ? Instance{t, static_cast<void*>(p)} : Instance{};
        }
    }

    /// The field by name with the pointer moved to its declaring type; {null, null} when none.
    std::pair<const FieldInfo*, void*> Field(std::string_view name) const;
    /// The method by name with the pointer moved to its declaring type.
    std::pair<const MethodInfo*, void*> Method(std::string_view name) const;

    /// Reads a field or property; throws FieldError when there is none.
    std::any Get(std::string_view name) const;
    /// Writes a field or property; throws FieldError when there is none or it is read-only.
    void Set(std::string_view name, const std::any& value) const;
    /// Calls a method by name; throws ArgumentError when there is none or the arguments do not fit.
    std::any Call(std::string_view name, const std::vector<std::any>& args = {}) const;
};

}  // namespace Engine
