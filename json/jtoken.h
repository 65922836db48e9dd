// The JSON token model: the one representation of JSON data in the program.
//
// A document is a tree of reference-counted tokens: a root JObject or JArray whose members and
// items are tokens, and value tokens that each hold one scalar. Tokens are shared by reference
// (storing a token into a container neither copies it nor takes it out of another container;
// only Copy duplicates). A lookup never answers "absent": a missing member reads as a JNone that
// remembers the key it was asked for, so chains of lookups and the Opt accessors need no null
// tests. Tokens are not synchronised: one thread at a time uses a tree (handing a tree to another
// thread is fine, the reference counts are atomic).
//
// Create tokens with the static New functions and hold them in JPtr handles (JTokenPtr,
// JObjectPtr, ...). Plain values convert to a JTokenPtr on their own:
//     auto o = JObject::New();
//     o->Set("level", 3);
//     int level = o->Get("level")->OptInt(1);
#pragma once

#include <any>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "json/json_exception.h"

namespace ZPlugin::Data::Json {

/// Kind of a token. The names appear in error messages.
enum class JType : int {
    None = 0,
    Null = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Object = 5,
    Array = 6
};

/// "None", "Null", "Bool", "Number", "String", "Object", "Array".
std::string_view JTypeName(JType type);

class JsonWriter;
class JsonReader;
class JToken;
class JValue;
class JString;
class JBool;
class JInt;
class JLong;
class JFloat;
class JDouble;
class JNull;
class JNone;
class JCollection;
class JObject;
class JArray;

/// A scalar as a dynamically typed value: what a value token holds, or what a reader token
/// carries. monostate stands for "absent".
using JScalar =
    std::variant<std::monostate, bool, int32_t, int64_t, uint64_t, float, double, std::string>;

namespace detail {
/// Small blocks from a per-thread cache (tokens and the storage of small containers).
void* TakeBlock(std::size_t size);
void GiveBlock(void* p, std::size_t size) noexcept;

template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

/// A member name, shared by an object's slot and the token stored under it (the reader makes
/// one per member, not a copy for each side). Immutable once made; the count is atomic because
/// the two sides may end up in trees used by different threads.
class KeyRef {
public:
    KeyRef() noexcept = default;
    static KeyRef Make(std::string_view text);
    KeyRef(const KeyRef& o) noexcept : k_(o.k_) {
        if (k_) k_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    KeyRef(KeyRef&& o) noexcept : k_(std::exchange(o.k_, nullptr)) {}
    KeyRef& operator=(KeyRef o) noexcept {
        swap(o);
        return *this;
    }
    ~KeyRef() {
        // A sole owner needs no read-modify-write, as for tokens.
        if (k_ && (k_->refs.load(std::memory_order_acquire) == 1 ||
                   k_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1))
            Free(k_);
    }
    void swap(KeyRef& o) noexcept { std::swap(k_, o.k_); }
    void reset() noexcept { KeyRef().swap(*this); }
    explicit operator bool() const noexcept { return k_ != nullptr; }
    /// The text; "" for an empty reference.
    const std::string& text() const noexcept { return k_ ? k_->text : Empty(); }

private:
    struct Key {
        std::atomic<uint32_t> refs{1};
        std::string text;
    };
    static void Free(Key* k) noexcept;
    static const std::string& Empty() noexcept;
    Key* k_ = nullptr;
};
}  // namespace detail

void IntrusiveAddRef(const JToken* t) noexcept;
void IntrusiveRelease(const JToken* t) noexcept;
void IntrusiveAdopt(const JToken* t) noexcept;

/// Shared handle to a token. Null is "absent"; a JNone token is not null.
template <class T>
class JPtr {
public:
    JPtr() noexcept = default;
    JPtr(std::nullptr_t) noexcept {}
    /// Takes a share of a token (the token may already be shared).
    explicit JPtr(T* p) noexcept : p_(p) {
        if (p_) IntrusiveAddRef(p_);
    }
    JPtr(const JPtr& o) noexcept : JPtr(o.p_) {}
    JPtr(JPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> JPtr(const JPtr<U>& o)
    noexcept : JPtr(o.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> JPtr(JPtr<U>&& o)
    noexcept : p_(o.release()) {}

    // Plain values become tokens (JTokenPtr only): text -> JString (a null text -> JNull),
    // bool -> JBool, int32_t -> JInt, int64_t -> JLong, float -> JFloat, double -> JDouble, an
    // empty optional -> JNull.
    JPtr(const char* s) requires std::same_as<T, JToken>;
    JPtr(std::string_view s) requires std::same_as<T, JToken>;
    JPtr(const std::string& s) requires std::same_as<T, JToken>;
    JPtr(std::string&& s) requires std::same_as<T, JToken>;
    JPtr(bool v) requires std::same_as<T, JToken>;
    JPtr(int32_t v) requires std::same_as<T, JToken>;
    JPtr(int64_t v) requires std::same_as<T, JToken>;
    JPtr(float v) requires std::same_as<T, JToken>;
    JPtr(double v) requires std::same_as<T, JToken>;
    template <class V>
    requires std::same_as<T, JToken> &&
        (std::same_as<V, int32_t> || std::same_as<V, int64_t> || std::same_as<V, bool> ||
         std::same_as<V, float> || std::same_as<V, double>)JPtr(const std::optional<V>& v)
        : JPtr(v ? JPtr(*v) : NullToken()) {}

    /// The first handle of a new token.
    static JPtr Adopt(T* p) noexcept {
        JPtr r;
        r.p_ = p;
        IntrusiveAdopt(p);
        return r;
    }

    ~JPtr() {
        if (p_) IntrusiveRelease(p_);
    }
    JPtr& operator=(const JPtr& o) noexcept {
        JPtr(o).swap(*this);
        return *this;
    }
    JPtr& operator=(JPtr&& o) noexcept {
        JPtr(std::move(o)).swap(*this);
        return *this;
    }
    void swap(JPtr& o) noexcept { std::swap(p_, o.p_); }
    void reset() noexcept { JPtr().swap(*this); }
    /// Gives up this handle's share without releasing it.
    T* release() noexcept { return std::exchange(p_, nullptr); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    /// The string and integer indexers of the token (read).
    JPtr<JToken> operator[](std::string_view name) const;
    JPtr<JToken> operator[](int32_t index) const;
    JPtr<JToken> operator[](const char* name) const { return (*this)[std::string_view(name)]; }

private:
    static JPtr NullToken();
    T* p_ = nullptr;
};

using JTokenPtr = JPtr<JToken>;
using JValuePtr = JPtr<JValue>;
using JStringPtr = JPtr<JString>;
using JBoolPtr = JPtr<JBool>;
using JIntPtr = JPtr<JInt>;
using JLongPtr = JPtr<JLong>;
using JFloatPtr = JPtr<JFloat>;
using JDoublePtr = JPtr<JDouble>;
using JNullPtr = JPtr<JNull>;
using JNonePtr = JPtr<JNone>;
using JCollectionPtr = JPtr<JCollection>;
using JObjectPtr = JPtr<JObject>;
using JArrayPtr = JPtr<JArray>;

/// Token equality: both absent or the same token, else the left side's Equals.
template <class A, class B>
bool operator==(const JPtr<A>& a, const JPtr<B>& b);
template <class A>
bool operator==(const JPtr<A>& a, std::nullptr_t) {
    return !a;
}

/// Records that travel as JSON give their JSON form; reading it leaves the record as it is, so
/// a const record (an item of a const list given to JArray::From) converts too.
class IToJson {
public:
    virtual ~IToJson() = default;
    virtual JObjectPtr ToJson() const = 0;
};

/// Base of every token.
class JToken {
public:
    virtual ~JToken();
    JToken(const JToken&) = delete;
    // Tokens come and go by the thousand while documents are parsed and dropped: a small
    // per-thread cache of freed blocks keeps that off the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    JToken& operator=(const JToken&) = delete;

    // --- kind and name ---
    JType Type() const { return static_cast<JType>(type_); }
    /// The key under which a JObject last stored this token; empty when absent.
    const std::string& Name() const { return name_.text(); }
    bool HasName() const { return static_cast<bool>(name_); }
    void SetName(std::string_view name) { name_ = detail::KeyRef::Make(name); }
    void ClearName() { name_.reset(); }

    // --- kind tests ---
    bool IsNone() const { return Type() == JType::None; }
    bool IsNull() const { return Type() == JType::Null; }
    bool IsValid() const { return Type() > JType::Null; }
    bool IsBool() const { return Type() == JType::Bool; }
    bool IsNumber() const { return Type() == JType::Number; }
    bool IsString() const { return Type() == JType::String; }
    bool IsObject() const { return Type() == JType::Object; }
    bool IsArray() const { return Type() == JType::Array; }
    bool IsValue() const {
        return Type() == JType::Bool || Type() == JType::Number || Type() == JType::String;
    }
    bool Is(JType type) const { return Type() == type; }

    // --- equality, text ---
    virtual bool Equals(const JToken& other) const;
    virtual std::size_t GetHashCode() const;
    /// Compact JSON for objects and arrays; the plain text of a value in the current culture
    /// ("null" for JNull and JNone).
    virtual std::string ToString() const;
    /// Indented JSON (tabs). Fails with "Can't add a value here" on anything but a container.
    std::string ToFormatString() const;
    /// Writes this token to a writer.
    virtual void Write(JsonWriter& writer) const = 0;
    /// A deep copy; a copied value token has no name.
    virtual JTokenPtr Copy() const = 0;

    // --- accessors: As fails, Get gives no value, Opt gives the default ---
    virtual int32_t AsInt() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t AsLong() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float AsFloat() const;
    virtual std::optional<float> GetFloat() const;
    virtual float OptFloat(float def) const;
    virtual double AsDouble() const;
    virtual std::optional<double> GetDouble() const;
    virtual double OptDouble(double def) const;
    virtual bool AsBool() const;
    virtual std::optional<bool> GetBool() const;
    virtual bool OptBool(bool def) const;
    virtual std::string AsString() const;
    virtual std::optional<std::string> GetString() const;
    virtual std::string OptString(std::string_view def) const;
    virtual JScalar AsValue() const;
    /// monostate when the token holds no scalar.
    virtual JScalar GetValue() const;
    virtual JScalar OptValue(JScalar def) const;
    virtual JObjectPtr AsObject() const;
    virtual JObjectPtr GetObject() const;
    virtual JObjectPtr OptObject(JObjectPtr def) const;
    virtual JArrayPtr AsArray() const;
    virtual JArrayPtr GetArray() const;
    virtual JArrayPtr OptArray(JArrayPtr def) const;
    virtual JCollectionPtr AsCollection() const;
    virtual JCollectionPtr GetCollection() const;
    virtual JCollectionPtr OptCollection(JCollectionPtr def) const;

    /// OptString(def), or "" when there is no text (missing member, null, containers).
    std::string OptString() const { return OptString(std::string_view()); }
    /// OptObject(null), or a new empty object that is stored nowhere.
    JObjectPtr OptObject() const;
    /// OptArray(null), or a new empty array that is stored nowhere.
    JArrayPtr OptArray() const;
    /// OptCollection(null), or a new empty array that is stored nowhere.
    JCollectionPtr OptCollection() const;

    /// The enumeration value numbered AsInt() (numbers naming no member are kept).
    template <class E>
    requires std::is_enum_v<E> E AsEnum()
    const { return static_cast<E>(AsInt()); }
    /// The enumeration value numbered OptInt(number of def).
    template <class E>
    requires std::is_enum_v<E> E OptEnum(E def)
    const { return static_cast<E>(OptInt(static_cast<int32_t>(def))); }

    // --- indexers and counts (fail with JInvalidTypeException on other kinds) ---
    /// Member `name` (JObject) or the item at the index `name` reads as (JArray).
    virtual JTokenPtr operator[](std::string_view name) const;
    JTokenPtr operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    virtual void Set(std::string_view name, JTokenPtr value);
    virtual JTokenPtr operator[](int32_t index) const;
    virtual void Set(int32_t index, JTokenPtr value);
    virtual int32_t Count() const;
    /// Dotted path lookup ("a.0.b"); a new JNone named by the whole path on value tokens.
    virtual JTokenPtr Get(std::string_view path) const;

    // --- parsing (see json_reader.h) ---
    /// The root object or array of `json`; null for a text that yields no token (empty, white
    /// space, a bare number at the very end). Fails with JsonException on malformed text.
    static JTokenPtr Parse(std::string_view json);
    /// Parse, or `def` when it fails in any way (a null result stays null).
    static JTokenPtr OptParse(std::string_view json, JTokenPtr def = nullptr);
    /// Builds the token for the reader's current token, reading on for containers.
    static JTokenPtr ParseToken(JsonReader& reader);

    // --- wrapping plain values ---
    static JTokenPtr Create(std::nullptr_t) { return NewNull(); }
    static JTokenPtr Create(const char* v);
    static JTokenPtr Create(std::string_view v);
    static JTokenPtr Create(const std::string& v) { return Create(std::string_view(v)); }
    static JTokenPtr Create(bool v);
    static JTokenPtr Create(int32_t v);
    static JTokenPtr Create(int64_t v);
    static JTokenPtr Create(float v);
    static JTokenPtr Create(double v);
    /// A token is taken as it is (null gives a new JNull).
    template <class T>
    static JTokenPtr Create(const JPtr<T>& token) {
        return token ? JTokenPtr(token) : NewNull();
    }
    /// A dynamically typed value: one of the types above, a JScalar, or a std::vector of any
    /// of them (nested vectors of std::any included).
    static JTokenPtr Create(const std::any& v);
    static JTokenPtr Create(const JScalar& v);
    /// Any other sequence becomes a JArray of its elements.
    template <std::ranges::input_range R>
    requires(!std::is_convertible_v<const R&, std::string_view>) static JTokenPtr
        Create(const R& list);
    /// Anything else: "Can not cast from {type} to ZPlugin.Data.Json.JToken!".
    template <class V>
    static JTokenPtr Create(const V&) {
        throw JInvalidTypeException::CannotCast(TypeName(typeid(V)), "ZPlugin.Data.Json.JToken");
    }

    /// Readable full name of a C++ type, for messages.
    static std::string TypeName(const std::type_info& type);

protected:
    explicit JToken(JType type) : type_(static_cast<uint8_t>(type)) {}
    static JTokenPtr NewNull();
    /// Throws JInvalidTypeException for `operation` on this token.
    [[noreturn]] void Fail(std::string_view operation) const;
    template <class T>
    JPtr<T> Self() const {
        return JPtr<T>(static_cast<T*>(const_cast<JToken*>(this)));
    }

private:
    friend void IntrusiveAddRef(const JToken* t) noexcept;
    friend void IntrusiveRelease(const JToken* t) noexcept;
    friend void IntrusiveAdopt(const JToken* t) noexcept;
    friend class JObject;
    friend class JsonWriter;

    // Kept small: a document holds one token per value.
    mutable std::atomic<uint32_t> refs_{0};
    uint8_t type_;

protected:
    /// Which of the four number classes (1 JInt, 2 JLong, 3 JFloat, 4 JDouble; 0 for others),
    /// so the compact writer needs no run-time type lookup.
    uint8_t numberKind_ = 0;

private:
    detail::KeyRef name_;
};

inline void IntrusiveAddRef(const JToken* t) noexcept {
    t->refs_.fetch_add(1, std::memory_order_relaxed);
}
inline void IntrusiveRelease(const JToken* t) noexcept {
    // A sole owner needs no read-modify-write: nobody else can take a share meanwhile.
    if (t->refs_.load(std::memory_order_acquire) == 1 ||
        t->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete t;
    }
}
inline void IntrusiveAdopt(const JToken* t) noexcept {
    t->refs_.store(1, std::memory_order_relaxed);
}

/// Base of the tokens that hold one scalar.
class JValue : public JToken {
public:
    /// The scalar as a dynamically typed value.
    virtual JScalar Value() const = 0;
    JScalar AsValue() const override { return Value(); }
    JScalar GetValue() const override { return Value(); }
    JScalar OptValue(JScalar) const override { return Value(); }

protected:
    using JToken::JToken;
};

/// A JSON string.
class JString final : public JValue {
public:
    static JStringPtr New(std::string value) {
        return JStringPtr::Adopt(new JString(std::move(value)));
    }
    const std::string& value() const { return value_; }
    JScalar Value() const override { return value_; }

    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    std::string ToString() const override { return value_; }
    void Write(JsonWriter& writer) const override;
    JTokenPtr Copy() const override { return New(value_); }

    std::string AsString() const override { return value_; }
    std::optional<std::string> GetString() const override { return value_; }
    std::string OptString(std::string_view) const override { return value_; }
    using JToken::OptString;
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
    bool OptBool(bool def) const override;

private:
    explicit JString(std::string v) : JValue(JType::String), value_(std::move(v)) {}
    std::string value_;
};

/// A JSON boolean.
class JBool final : public JValue {
public:
    static JBoolPtr New(bool value) { return JBoolPtr::Adopt(new JBool(value)); }
    bool value() const { return value_; }
    JScalar Value() const override { return value_; }

    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override { return std::hash<bool>()(value_); }
    std::string ToString() const override { return value_ ? "True" : "False"; }
    void Write(JsonWriter& writer) const override;
    JTokenPtr Copy() const override { return New(value_); }

    bool AsBool() const override { return value_; }
    std::optional<bool> GetBool() const override { return value_; }
    bool OptBool(bool) const override { return value_; }
    std::string OptString(std::string_view) const override { return ToString(); }
    using JToken::OptString;

private:
    explicit JBool(bool v) : JValue(JType::Bool), value_(v) {}
    bool value_;
};

/// Shared answers of the four number classes (the conversions of the accessor table).
template <class Derived, class N>
class JNumber : public JValue {
public:
    N value() const { return value_; }
    JScalar Value() const override { return value_; }

    bool Equals(const JToken& other) const override {
        auto* o = dynamic_cast<const Derived*>(&other);
        return o != nullptr && o->value_ == value_;
    }
    std::size_t GetHashCode() const override { return std::hash<N>()(value_); }
    JTokenPtr Copy() const override { return Derived::New(value_); }

    int32_t AsInt() const override { return ToInt(); }
    std::optional<int32_t> GetInt() const override { return ToInt(); }
    int32_t OptInt(int32_t) const override { return ToInt(); }
    int64_t AsLong() const override { return ToLong(); }
    std::optional<int64_t> GetLong() const override { return ToLong(); }
    int64_t OptLong(int64_t) const override { return ToLong(); }
    float AsFloat() const override { return static_cast<float>(value_); }
    std::optional<float> GetFloat() const override { return static_cast<float>(value_); }
    float OptFloat(float) const override { return static_cast<float>(value_); }
    double AsDouble() const override { return static_cast<double>(value_); }
    std::optional<double> GetDouble() const override { return static_cast<double>(value_); }
    double OptDouble(double) const override { return static_cast<double>(value_); }
    std::string OptString(std::string_view) const override { return ToString(); }
    using JToken::OptString;

protected:
    explicit JNumber(N v) : JValue(JType::Number), value_(v) {}

private:
    int32_t ToInt() const;
    int64_t ToLong() const;
    N value_;
};

/// A 32-bit signed integer.
class JInt final : public JNumber<JInt, int32_t> {
public:
    static JIntPtr New(int32_t value) { return JIntPtr::Adopt(new JInt(value)); }
    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    explicit JInt(int32_t v) : JNumber(v) { numberKind_ = 1; }
};

/// A 64-bit signed integer.
class JLong final : public JNumber<JLong, int64_t> {
public:
    static JLongPtr New(int64_t value) { return JLongPtr::Adopt(new JLong(value)); }
    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    explicit JLong(int64_t v) : JNumber(v) { numberKind_ = 2; }
};

/// A 32-bit float: every JSON number with a fraction or an exponent that fits a float.
class JFloat final : public JNumber<JFloat, float> {
public:
    static JFloatPtr New(float value) { return JFloatPtr::Adopt(new JFloat(value)); }
    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    explicit JFloat(float v) : JNumber(v) { numberKind_ = 3; }
};

/// A 64-bit double.
class JDouble final : public JNumber<JDouble, double> {
public:
    static JDoublePtr New(double value) { return JDoublePtr::Adopt(new JDouble(value)); }
    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    explicit JDouble(double v) : JNumber(v) { numberKind_ = 4; }
};

/// The JSON null.
class JNull final : public JToken {
public:
    static JNullPtr New() { return JNullPtr::Adopt(new JNull()); }
    static JNullPtr New(std::string_view name);
    bool Equals(const JToken& other) const override { return other.Type() == JType::Null; }
    std::size_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
    JTokenPtr Copy() const override { return New(); }

private:
    JNull() : JToken(JType::Null) {}
};

/// A missing member or path: what lookups answer instead of "absent".
class JNone final : public JToken {
public:
    static JNonePtr New() { return JNonePtr::Adopt(new JNone()); }
    static JNonePtr New(std::string_view name);
    bool Equals(const JToken& other) const override { return other.Type() == JType::None; }
    std::size_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
    JTokenPtr Copy() const override { return New(); }

private:
    JNone() : JToken(JType::None) {}
};

/// Base of JObject and JArray.
class JCollection : public JToken {
public:
    /// The member tokens or items, in enumeration order (a snapshot).
    virtual std::vector<JTokenPtr> Tokens() const = 0;
    std::string ToString() const override;
    JTokenPtr Get(std::string_view path) const override;
    JCollectionPtr AsCollection() const override { return Self<JCollection>(); }
    JCollectionPtr GetCollection() const override { return Self<JCollection>(); }
    JCollectionPtr OptCollection(JCollectionPtr) const override { return Self<JCollection>(); }
    using JToken::OptCollection;

protected:
    using JToken::JToken;
};

/// A JSON object: members in position order (insertion order, except that a member added after
/// a Remove takes the most recently freed position).
class JObject final : public JCollection, public IToJson {
    struct Slot {
        detail::KeyRef key;
        JTokenPtr value;  // null for a freed position
        uint32_t hash = 0;
    };

public:
    static JObjectPtr New() { return JObjectPtr::Adopt(new JObject()); }
    ~JObject() override;

    /// JToken::Parse when that gives an object, else null.
    static JObjectPtr Parse(std::string_view json);
    /// The object parsed from `json`, or a new empty object.
    static JObjectPtr OptParse(std::string_view json);
    /// The object parsed from `json`, or `def`.
    static JObjectPtr OptParse(std::string_view json, JObjectPtr def);

    JTokenPtr operator[](std::string_view name) const override;
    using JToken::operator[];
    /// Stores `value` (null -> a new JNull) under `name`, in place when `name` is a member, else
    /// appended; then the value's Name becomes `name`.
    void Set(std::string_view name, JTokenPtr value) override;
    JTokenPtr operator[](int32_t index) const override;
    void Set(int32_t index, JTokenPtr value) override;
    int32_t Count() const override { return static_cast<int32_t>(count_); }

    /// The same as Set.
    void Add(std::string_view name, JTokenPtr value) { Set(name, std::move(value)); }
    /// Removes the member if present; the removed token keeps its Name.
    bool Remove(std::string_view name);
    void Clear();
    /// The member stored under `name`, or null (creates nothing).
    JTokenPtr Find(std::string_view name) const;
    bool ContainsKey(std::string_view name) const { return FindSlot(name, nullptr) >= 0; }
    /// Member names in enumeration order.
    std::vector<std::string> Keys() const;
    std::vector<JTokenPtr> Tokens() const override;

    /// Deep merge of `other` into this object (everything taken is copied); returns this.
    JObjectPtr Merge(const JObjectPtr& other);
    JObjectPtr ToJson() const override { return Self<JObject>(); }

    void Write(JsonWriter& writer) const override;
    JTokenPtr Copy() const override;
    JObjectPtr AsObject() const override { return Self<JObject>(); }
    JObjectPtr GetObject() const override { return Self<JObject>(); }
    JObjectPtr OptObject(JObjectPtr) const override { return Self<JObject>(); }
    using JToken::OptObject;

    /// Enumeration yields the member tokens in position order.
    class const_iterator {
    public:
        using value_type = JTokenPtr;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const JTokenPtr& operator*() const { return it_->value; }
        const JToken* operator->() const { return it_->value.get(); }
        const_iterator& operator++() {
            ++it_;
            Skip();
            return *this;
        }
        const_iterator operator++(int) {
            auto c = *this;
            ++*this;
            return c;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        /// The map key of the current member.
        const std::string& key() const { return it_->key.text(); }

    private:
        friend class JObject;
        using Base = std::vector<Slot, detail::BlockAllocator<Slot>>::const_iterator;
        const_iterator(Base it, Base end) : it_(it), end_(end) { Skip(); }
        void Skip() {
            while (it_ != end_ && !it_->value)
                ++it_;
        }
        Base it_, end_;
    };
    const_iterator begin() const { return const_iterator(slots_.begin(), slots_.end()); }
    const_iterator end() const { return const_iterator(slots_.end(), slots_.end()); }

    /// Reserves room for `n` members.
    void Reserve(std::size_t n) { slots_.reserve(n); }

private:
    friend class JToken;
    friend class JsonReader;
    JObject() : JCollection(JType::Object) {}
    static uint32_t Hash(std::string_view s);
    /// The slot of `name`, or -1; `hash` receives the name's hash when the index was used.
    int FindSlot(std::string_view name, uint32_t* hash) const;
    bool Indexed() const { return extra_ && !extra_->index.empty(); }
    void IndexSlot(uint32_t slot) const;
    void RebuildIndex() const;
    /// Set; `key` may be moved from.
    void Store(detail::KeyRef&& key, JTokenPtr value);
    /// Set of every member the reader gathered for a new object, in order; `table` is the
    /// reader's scratch for finding repeated names.
    void StoreParsed(std::pair<detail::KeyRef, JTokenPtr>* members, std::size_t n,
                     std::vector<uint32_t>& table);

    std::vector<Slot, detail::BlockAllocator<Slot>> slots_;
    uint32_t count_ = 0;
    // Freed positions (the most recent at the back), and an open-addressing index of slot + 1
    // (0 = empty) built once an object grows past a few members; small objects are searched
    // directly. Most objects need neither, so they live apart.
    struct Extra {
        std::vector<uint32_t> free;
        std::vector<uint32_t> index;
    };
    mutable std::unique_ptr<Extra> extra_;
};

/// A JSON array.
class JArray final : public JCollection {
public:
    static JArrayPtr New() { return JArrayPtr::Adopt(new JArray()); }
    ~JArray() override;
    /// A new array filled by AddRange(list).
    template <class R>
    static JArrayPtr New(const R& list) {
        auto a = New();
        a->AddRange(list);
        return a;
    }

    static JArrayPtr Parse(std::string_view json);
    static JArrayPtr OptParse(std::string_view json);
    static JArrayPtr OptParse(std::string_view json, JArrayPtr def);

    JTokenPtr operator[](int32_t index) const override;
    void Set(int32_t index, JTokenPtr value) override;
    JTokenPtr operator[](std::string_view name) const override;
    using JToken::operator[];
    void Set(std::string_view name, JTokenPtr value) override;
    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }

    /// Position of the first item that Equals `item`, or -1.
    int32_t IndexOf(const JTokenPtr& item) const;
    /// Inserts at 0 .. Count (std::out_of_range otherwise); null -> a new JNull.
    void Insert(int32_t index, JTokenPtr item);
    /// std::out_of_range for an index outside the items.
    void RemoveAt(int32_t index);
    bool IsReadOnly() const { return false; }
    /// Appends; null -> a new JNull. The item's Name is not touched.
    void Add(JTokenPtr item);
    void Clear() { items_.clear(); }
    bool Contains(const JTokenPtr& item) const { return IndexOf(item) >= 0; }
    /// Copies the items in order into `array` from `arrayIndex` (std::out_of_range when they do
    /// not fit).
    void CopyTo(std::span<JTokenPtr> array, int32_t arrayIndex) const;
    /// Removes the first item that Equals `item`.
    bool Remove(const JTokenPtr& item);
    /// Item 0, or null when empty.
    JTokenPtr First() const { return items_.empty() ? nullptr : items_.front(); }
    /// The last item, or null when empty.
    JTokenPtr Last() const { return items_.empty() ? nullptr : items_.back(); }

    /// Add(Create(element)) for each element; a failing element keeps the earlier ones.
    template <class R>
    void AddRange(const R& list) {
        for (const auto& e : list)
            Add(Create(e));
    }
    /// `func` of each item, in order (an empty func gives an empty list).
    template <class E>
    std::vector<E> ToList(const std::function<E(const JTokenPtr&)>& func) const {
        std::vector<E> out;
        if (!func) return out;
        out.reserve(items_.size());
        for (const auto& t : items_)
            out.push_back(func(t));
        return out;
    }
    /// `func` of each item (an empty func gives Count default elements).
    template <class E>
    std::vector<E> ToArray(const std::function<E(const JTokenPtr&)>& func) const {
        if (!func) return std::vector<E>(items_.size());
        return ToList<E>(func);
    }
    /// ToJson() of each element.
    template <class R>
    static JArrayPtr From(const R& list) {
        auto a = New();
        for (const auto& e : list)
            a->Add(e.ToJson());
        return a;
    }
    /// `func` of each element.
    template <class R, class F>
    static JArrayPtr From(const R& list, F func) {
        auto a = New();
        for (const auto& e : list)
            a->Add(JTokenPtr(func(e)));
        return a;
    }

    /// Deep merge of `other` into this array, index by index; returns this.
    JArrayPtr Merge(const JArrayPtr& other);

    std::vector<JTokenPtr> Tokens() const override { return {items_.begin(), items_.end()}; }
    void Write(JsonWriter& writer) const override;
    JTokenPtr Copy() const override;
    JArrayPtr AsArray() const override { return Self<JArray>(); }
    JArrayPtr GetArray() const override { return Self<JArray>(); }
    JArrayPtr OptArray(JArrayPtr) const override { return Self<JArray>(); }
    using JToken::OptArray;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    void Reserve(std::size_t n) { items_.reserve(n); }

private:
    friend class JToken;
    friend class JsonReader;
    JArray() : JCollection(JType::Array) {}
    std::vector<JTokenPtr, detail::BlockAllocator<JTokenPtr>> items_;
};

// --- JPtr members that need the classes ---

template <class T>
JPtr<T>::JPtr(const char* s) requires std::same_as<T, JToken>
    : JPtr(s ? JPtr(JString::New(s)) : NullToken()) {}
template <class T>
JPtr<T>::JPtr(std::string_view s) requires std::same_as<T, JToken>
    : JPtr(JString::New(std::string(s))) {}
template <class T>
JPtr<T>::JPtr(const std::string& s) requires std::same_as<T, JToken> : JPtr(JString::New(s)) {}
template <class T>
JPtr<T>::JPtr(std::string&& s) requires std::same_as<T, JToken> : JPtr(JString::New(std::move(s))) {
}
template <class T>
JPtr<T>::JPtr(bool v) requires std::same_as<T, JToken> : JPtr(JBool::New(v)) {}
template <class T>
JPtr<T>::JPtr(int32_t v) requires std::same_as<T, JToken> : JPtr(JInt::New(v)) {}
template <class T>
JPtr<T>::JPtr(int64_t v) requires std::same_as<T, JToken> : JPtr(JLong::New(v)) {}
template <class T>
JPtr<T>::JPtr(float v) requires std::same_as<T, JToken> : JPtr(JFloat::New(v)) {}
template <class T>
JPtr<T>::JPtr(double v) requires std::same_as<T, JToken> : JPtr(JDouble::New(v)) {}

template <class T>
JPtr<T> JPtr<T>::NullToken() {
    return JPtr(JNull::New());
}

template <class T>
JPtr<JToken> JPtr<T>::operator[](std::string_view name) const {
    return (*p_)[name];
}
template <class T>
JPtr<JToken> JPtr<T>::operator[](int32_t index) const {
    return (*p_)[index];
}

template <class A, class B>
bool operator==(const JPtr<A>& a, const JPtr<B>& b) {
    const JToken* x = a.get();
    const JToken* y = b.get();
    if (x == y) return true;
    if (!x || !y) return false;
    return x->Equals(*y);
}

template <std::ranges::input_range R>
requires(!std::is_convertible_v<const R&, std::string_view>) JTokenPtr JToken::Create(
    const R& list) {
    return JArray::New(list);
}

}  // namespace ZPlugin::Data::Json
