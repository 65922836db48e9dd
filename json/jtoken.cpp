/*
 * Builds, reads, changes and prints a tree of JSON values. The base token refuses conversions: As
 * calls throw, Opt calls hand back the caller's default, and the typed Get calls give an empty
 * result, until a derived token overrides what it can answer. Objects keep their members in a slot
 * vector whose order is the output order, and lookups scan it or, once it grows, go through a hash
 * index of slot numbers. Tokens and shared key texts take their memory from per-thread block lists
 * through TakeBlock and return it through GiveBlock. Printing walks the tree, with each token's
 * Write passing its value to a JsonWriter.
 */
#include "json/jtoken.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "json/json_writer.h"
#include "json/number_culture.h"

namespace ZPlugin::Data::Json {

using Engine::NumberCulture;

std::string_view JTypeName(JType type) {
    switch (type) {
        case JType::None:
            return "None";
        case JType::Null:
            return "Null";
        case JType::Bool:
            return "Bool";
        case JType::Number:
            return "Number";
        case JType::String:
            return "String";
        case JType::Object:
            return "Object";
        case JType::Array:
            return "Array";
    }
    // Reached only when the value is none of the listed enumerators, such as a number cast to
    // JType. Because the switch has no default, a compiler can warn when a new enumerator is not
    // handled.
    return "None";
}

// --- allocation ---

namespace {

// Freed blocks of tokens and of small container storage, by size class (16-byte steps up to
// 512 bytes, then 1, 2 and 4 KB for the member storage of large objects), kept per thread up to
// 4 MB a class; anything beyond goes back to the heap. A block freed on another thread than the
// one that made it joins that thread's cache. The lists run through the free blocks themselves,
// so the fast paths touch only plain thread-local data.
constexpr std::size_t kStepClasses = 32;
// 35 classes, numbered 0 to 34. The value 35 itself doubles as ClassOf's answer for "too big to
// cache", so a class number must be compared with it before it indexes the lists.
constexpr std::size_t kClasses = kStepClasses + 3;
constexpr std::size_t kClassBytes = 4 << 20;

// The link is written over the first bytes of a block nobody uses any more. The smallest class is
// 16 bytes, so the pointer fits in every block.
struct FreeBlock {
    FreeBlock* next;
};

// The library is linked in at start, never opened later, so its thread-locals can sit in the
// static TLS block and be reached without a call to the TLS resolver on every token.
#define PARKING_JSON_TLS thread_local __attribute__((tls_model("initial-exec")))
// One list head and one block count per class. They change together: TakeBlock lowers the count as
// it unlinks a block and GiveBlock raises it as it links one, which keeps the limit in GiveBlock
// exact.
constinit PARKING_JSON_TLS FreeBlock* t_free[kClasses] = {};
constinit PARKING_JSON_TLS uint32_t t_count[kClasses] = {};
// 0: no block cached yet; 1: caching (the thread-exit cleanup is registered); 2: thread exiting.
constinit PARKING_JSON_TLS uint8_t t_state = 0;

/// The class of a block size; kClasses for sizes beyond the cached ones.
std::size_t ClassOf(std::size_t size) {
    // Rounds up to the next 16-byte step and counts from 0: sizes 1 to 16 give class 0, 17 gives
    // (17 + 15) / 16 - 1 = 1, and 512 gives 31. Size 0 needs its own case, as 0 / 16 - 1 would
    // wrap around in an unsigned type.
    if (size <= kStepClasses * 16) return size == 0 ? 0 : (size + 15) / 16 - 1;
    if (size <= 1024) return kStepClasses;
    if (size <= 2048) return kStepClasses + 1;
    if (size <= 4096) return kStepClasses + 2;
    return kClasses;
}
std::size_t ClassSize(std::size_t c) {
    // The inverse of ClassOf for a full block: class 1 is 32 bytes, class 31 is 512, and class 34
    // is 1024 << 2 = 4096. Both functions must be changed together, or a recycled block could be
    // smaller than the request it serves.
    return c < kStepClasses ? (c + 1) * 16 : std::size_t(1024) << (c - kStepClasses);
}

/// Blocks are always allocated at their class's full size, so any block can join a cache.
std::size_t Rounded(std::size_t size) {
    std::size_t c = ClassOf(size);
    // A request of 20 bytes becomes 32 and one of 600 becomes 1024. Sizes above 4096 are only
    // rounded to a multiple of 16, for example 4100 to 4112, since they never enter a list.
    return c < kClasses ? ClassSize(c) : (size + 15) / 16 * 16;
}

void* Allocate(std::size_t size) {
    void* p = std::malloc(Rounded(size));
    if (!p) throw std::bad_alloc();
    return p;
}

// Hands the thread's cached blocks back to the heap when the thread ends.
struct ThreadCleanup {
    ~ThreadCleanup() {
        // Set before the lists are emptied and left that way: tokens released by thread-local
        // destructors that run later then go straight to the heap, instead of into a list that
        // nobody will empty again.
        t_state = 2;
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* b = t_free[c]) {
                t_free[c] = b->next;
                std::free(b);
            }
            t_count[c] = 0;
        }
    }
};

// The first pass through the thread_local declaration constructs the cleanup object and registers
// its destructor for the end of this thread. It sits in a function of its own so that the
// allocation paths touch no variable that needs such a registration check.
void StartCaching() {
    thread_local ThreadCleanup cleanup;
    (void)cleanup;
    t_state = 1;
}

}  // namespace

namespace detail {

// Pops the newest cached block of the size's class, or allocates when the list is empty or the
// size is not cached. The content is whatever the last user and the list link left there, so the
// caller must construct an object in it.
void* TakeBlock(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        if (FreeBlock* b = t_free[c]) {
            t_free[c] = b->next;
            --t_count[c];
            // The next block of the list is likely cold: start fetching it now, so that the
            // next allocation of this size does not wait for it.
            if (b->next) __builtin_prefetch(b->next, 1);
            return b;
        }
    }
    return Allocate(size);
}

// Size must fall in the same class as the size given to TakeBlock, because it alone decides which
// list the block joins. A wrong class would later hand out a block of the wrong length.
void GiveBlock(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(size);
    // The limit is a number of blocks: 4 MB / 16 = 262144 for the smallest class and 4 MB / 4096 =
    // 1024 for the largest. The class test has to come first, since t_count has no entry for
    // kClasses.
    if (c < kClasses && t_count[c] < kClassBytes / ClassSize(c)) {
        // The cleanup is registered before the first block is cached, so a thread that never frees
        // a block here pays nothing for it. State 2 passes both tests and falls through to
        // std::free.
        if (t_state == 0) StartCaching();
        if (t_state == 1) {
            auto* b = static_cast<FreeBlock*>(p);
            b->next = t_free[c];
            t_free[c] = b;
            ++t_count[c];
            return;
        }
    }
    std::free(p);
}

}  // namespace detail

namespace detail {

// Copies the text, so the caller's view need not outlive the call. The key is constructed in a
// block from the cache, which is why it must be released through Free and not with a plain delete.
KeyRef KeyRef::Make(std::string_view text) {
    KeyRef r;
    r.k_ = new (TakeBlock(sizeof(Key))) Key{};
    r.k_->text.assign(text.data(), text.size());
    return r;
}

// Mirrors Make: the destructor runs explicitly to release the string's own storage, and the bare
// block then goes back under the same sizeof(Key) it was taken with.
void KeyRef::Free(Key* k) noexcept {
    k->~Key();
    GiveBlock(k, sizeof(Key));
}

const std::string& KeyRef::Empty() noexcept {
    static const std::string empty;
    return empty;
}

}  // namespace detail

void* JToken::operator new(std::size_t size) {
    return detail::TakeBlock(size);
}

// The size decides the block's class. As the destructor is virtual, deleting through a base
// pointer still passes the size of the real derived type, which matches what operator new
// received.
void JToken::operator delete(void* p, std::size_t size) noexcept {
    detail::GiveBlock(p, size);
}

// --- JToken: the answers of a token that offers nothing ---

JToken::~JToken() = default;

// Does not return. The As methods and the indexers below rely on that, as they have no return
// statement after the call.
void JToken::Fail(std::string_view operation) const {
    throw JInvalidTypeException(*this, operation);
}

JTokenPtr JToken::NewNull() {
    return JNull::New();
}

// Identity by default, paired with a hash of the address so that equal tokens hash alike. A token
// that overrides this to compare by value, as JString does, needs a matching GetHashCode.
bool JToken::Equals(const JToken& other) const {
    return this == &other;
}

std::size_t JToken::GetHashCode() const {
    return std::hash<const void*>()(this);
}

std::string JToken::ToString() const {
    return "null";
}

std::string JToken::ToFormatString() const {
    JsonWriter w;
    w.SetPrettyPrint(true);
    Write(w);
    return w.ToString();
}

int32_t JToken::AsInt() const {
    Fail("AsInt");
}
std::optional<int32_t> JToken::GetInt() const {
    return std::nullopt;
}
int32_t JToken::OptInt(int32_t def) const {
    return def;
}
int64_t JToken::AsLong() const {
    Fail("AsLong");
}
std::optional<int64_t> JToken::GetLong() const {
    return std::nullopt;
}
int64_t JToken::OptLong(int64_t def) const {
    return def;
}
float JToken::AsFloat() const {
    Fail("AsFloat");
}
std::optional<float> JToken::GetFloat() const {
    return std::nullopt;
}
float JToken::OptFloat(float def) const {
    return def;
}
double JToken::AsDouble() const {
    Fail("AsDouble");
}
std::optional<double> JToken::GetDouble() const {
    return std::nullopt;
}
double JToken::OptDouble(double def) const {
    return def;
}
bool JToken::AsBool() const {
    Fail("AsBool");
}
std::optional<bool> JToken::GetBool() const {
    return std::nullopt;
}
bool JToken::OptBool(bool def) const {
    return def;
}
std::string JToken::AsString() const {
    Fail("AsString");
}
std::optional<std::string> JToken::GetString() const {
    return std::nullopt;
}
std::string JToken::OptString(std::string_view def) const {
    return std::string(def);
}
JScalar JToken::AsValue() const {
    Fail("AsValue");
}
JScalar JToken::GetValue() const {
    return {};
}
JScalar JToken::OptValue(JScalar def) const {
    return def;
}
JObjectPtr JToken::AsObject() const {
    Fail("AsObject");
}
JObjectPtr JToken::GetObject() const {
    return nullptr;
}
JObjectPtr JToken::OptObject(JObjectPtr def) const {
    return def;
}
JArrayPtr JToken::AsArray() const {
    Fail("AsArray");
}
JArrayPtr JToken::GetArray() const {
    return nullptr;
}
JArrayPtr JToken::OptArray(JArrayPtr def) const {
    return def;
}
JCollectionPtr JToken::AsCollection() const {
    Fail("AsCollection");
}
JCollectionPtr JToken::GetCollection() const {
    return nullptr;
}
JCollectionPtr JToken::OptCollection(JCollectionPtr def) const {
    return def;
}

// Passing null as the default turns the one-argument form into a test for "is there an object".
// The empty object made otherwise is not attached to anything, so members set on it do not show up
// in the tree it was asked from.
JObjectPtr JToken::OptObject() const {
    JObjectPtr o = OptObject(nullptr);
    return o ? o : JObject::New();
}

JArrayPtr JToken::OptArray() const {
    JArrayPtr a = OptArray(nullptr);
    return a ? a : JArray::New();
}

JCollectionPtr JToken::OptCollection() const {
    JCollectionPtr c = OptCollection(nullptr);
    return c ? c : JCollectionPtr(JArray::New());
}

JTokenPtr JToken::operator[](std::string_view) const {
    Fail("Get[string]");
}
void JToken::Set(std::string_view, JTokenPtr) {
    Fail("Set[string]");
}
JTokenPtr JToken::operator[](int32_t) const {
    Fail("Get[int]");
}
void JToken::Set(int32_t, JTokenPtr) {
    Fail("Set[int]");
}
int32_t JToken::Count() const {
    Fail("Count");
}
// A token without children answers a path with a JNone carrying that path as its name, not with an
// exception. Collections override this and walk the path.
JTokenPtr JToken::Get(std::string_view path) const {
    return JNone::New(path);
}

// --- Create ---

JTokenPtr JToken::Create(const char* v) {
    return v ? JTokenPtr(JString::New(v)) : NewNull();
}
JTokenPtr JToken::Create(std::string_view v) {
    return JString::New(std::string(v));
}
JTokenPtr JToken::Create(bool v) {
    return JBool::New(v);
}
JTokenPtr JToken::Create(int32_t v) {
    return JInt::New(v);
}
JTokenPtr JToken::Create(int64_t v) {
    return JLong::New(v);
}
JTokenPtr JToken::Create(float v) {
    return JFloat::New(v);
}
JTokenPtr JToken::Create(double v) {
    return JDouble::New(v);
}

// Visits the held alternative and lets overload resolution pick the matching Create. An empty
// scalar becomes a JSON null, while uint64_t is refused because no number token holds that type.
JTokenPtr JToken::Create(const JScalar& v) {
    return std::visit(
        [](const auto& x) -> JTokenPtr {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return NewNull();
            } else if constexpr (std::is_same_v<X, uint64_t>) {
                throw JInvalidTypeException::CannotCast(TypeName(typeid(uint64_t)),
                                                        "ZPlugin.Data.Json.JToken");
            } else {
                return Create(x);
            }
        },
        v);
}

namespace {

// Tries one exact element type. The pointer form of any_cast returns null on a mismatch instead of
// throwing, so the attempts can be chained with || and out is written only by the one that
// matches.
template <class T>
bool TryAnyVector(const std::any& v, JTokenPtr& out) {
    if (auto* list = std::any_cast<std::vector<T>>(&v)) {
        out = JArray::New(*list);
        return true;
    }
    return false;
}

}  // namespace

// Tests for exact stored types, as any_cast does no conversions: an int32_t is accepted, but a
// short or a uint64_t matches no line and ends at the throw. A new supported type needs its own
// test here.
JTokenPtr JToken::Create(const std::any& v) {
    if (!v.has_value()) return NewNull();
    if (auto* x = std::any_cast<JTokenPtr>(&v)) return Create(*x);
    if (auto* x = std::any_cast<JObjectPtr>(&v)) return Create(*x);
    if (auto* x = std::any_cast<JArrayPtr>(&v)) return Create(*x);
    if (auto* x = std::any_cast<std::string>(&v)) return Create(*x);
    if (auto* x = std::any_cast<const char*>(&v)) return Create(*x);
    if (auto* x = std::any_cast<bool>(&v)) return Create(*x);
    if (auto* x = std::any_cast<int32_t>(&v)) return Create(*x);
    if (auto* x = std::any_cast<float>(&v)) return Create(*x);
    if (auto* x = std::any_cast<int64_t>(&v)) return Create(*x);
    if (auto* x = std::any_cast<double>(&v)) return Create(*x);
    if (auto* x = std::any_cast<JScalar>(&v)) return Create(*x);
    if (v.type() == typeid(std::nullptr_t)) return NewNull();
    JTokenPtr out;
    if (TryAnyVector<std::any>(v, out) || TryAnyVector<JTokenPtr>(v, out) ||
        TryAnyVector<std::string>(v, out) || TryAnyVector<int32_t>(v, out) ||
        TryAnyVector<int64_t>(v, out) || TryAnyVector<float>(v, out) ||
        TryAnyVector<double>(v, out) || TryAnyVector<bool>(v, out) ||
        TryAnyVector<JScalar>(v, out)) {
        return out;
    }
    throw JInvalidTypeException::CannotCast(TypeName(v.type()), "ZPlugin.Data.Json.JToken");
}

std::string JToken::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer made with malloc, hence std::free as the deleter. When it
    // fails, the raw type name is used, so an error message can still be built.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// --- value tokens ---

bool JString::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JString*>(&other);
    return o != nullptr && o->value_ == value_;
}

std::size_t JString::GetHashCode() const {
    return std::hash<std::string>()(value_);
}

void JString::Write(JsonWriter& writer) const {
    writer.Write(value_);
}

// Parses with the current thread-independent call site rules of NumberCulture::Current(), and v is
// read only after a successful parse. Text that is no number gives def and raises no error.
int32_t JString::OptInt(int32_t def) const {
    int32_t v;
    return NumberCulture::Current().TryParseInt32(value_, v) ? v : def;
}

int64_t JString::OptLong(int64_t def) const {
    int64_t v;
    return NumberCulture::Current().TryParseInt64(value_, v) ? v : def;
}

float JString::OptFloat(float def) const {
    float v;
    return NumberCulture::Current().TryParseFloat(value_, v) ? v : def;
}

double JString::OptDouble(double def) const {
    double v;
    return NumberCulture::Current().TryParseDouble(value_, v) ? v : def;
}

// Ignores surrounding white space (blank, and tab through carriage return) and ASCII letter case,
// so " True\n" is true. Other spellings such as "1" or "yes" give def.
bool JString::OptBool(bool def) const {
    std::string_view t = value_;
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!t.empty() && white(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && white(t.back()))
        t.remove_suffix(1);
    // Only the token's letters are lowered, so word has to be passed in lower case.
    auto is = [&](std::string_view word) {
        if (t.size() != word.size()) return false;
        for (std::size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return def;
}

bool JBool::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JBool*>(&other);
    return o != nullptr && o->value_ == value_;
}

void JBool::Write(JsonWriter& writer) const {
    writer.Write(value_);
}

namespace {

// Truncation toward zero, clamped to the target's range; NaN gives 0.
template <class Int, class F>
Int Truncate(F v) {
    // Must come first: NaN compares false with both limits and would reach the cast below, where
    // converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<F>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    // The limit is rounded when converted: the int32_t maximum 2147483647 becomes 2147483648 as a
    // float. With >= that value is clamped too, and the next smaller float, 2147483520, fits the
    // cast.
    if (v >= static_cast<F>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

}  // namespace

template <class Derived, class N>
int32_t JNumber<Derived, N>::ToInt() const {
    if constexpr (std::is_integral_v<N>) {
        // Keeps the low 32 bits instead of clamping, unlike the floating-point branch: 4294967297
        // gives 1. Going through unsigned types makes the wrap explicit, and a negative int32_t
        // comes back unchanged.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value_)));
    } else {
        return Truncate<int32_t>(value_);
    }
}

template <class Derived, class N>
int64_t JNumber<Derived, N>::ToLong() const {
    if constexpr (std::is_integral_v<N>) {
        return value_;
    } else {
        return Truncate<int64_t>(value_);
    }
}

// ToInt and ToLong are defined here and not in a header, so each number class that other code uses
// must be instantiated here. A new number token needs a line of its own.
template class JNumber<JInt, int32_t>;
template class JNumber<JLong, int64_t>;
template class JNumber<JFloat, float>;
template class JNumber<JDouble, double>;

std::string JInt::ToString() const {
    return NumberCulture::Current().FormatInteger(value());
}
std::string JLong::ToString() const {
    return NumberCulture::Current().FormatInteger(value());
}
// Text for display follows the current number culture, while Write below goes through the writer,
// whose number form does not depend on it. Use Write or ToFormatString when the result has to be
// JSON.
std::string JFloat::ToString() const {
    return NumberCulture::Current().FormatGeneral(value(), 7);
}
std::string JDouble::ToString() const {
    return NumberCulture::Current().FormatGeneral(value(), 15);
}

void JInt::Write(JsonWriter& writer) const {
    writer.Write(value());
}
void JLong::Write(JsonWriter& writer) const {
    writer.Write(value());
}
void JFloat::Write(JsonWriter& writer) const {
    writer.Write(value());
}
void JDouble::Write(JsonWriter& writer) const {
    writer.Write(value());
}

JNullPtr JNull::New(std::string_view name) {
    JNullPtr t = New();
    t->SetName(name);
    return t;
}

void JNull::Write(JsonWriter& writer) const {
    writer.WriteNull();
}

JNonePtr JNone::New(std::string_view name) {
    JNonePtr t = New();
    t->SetName(name);
    return t;
}

void JNone::Write(JsonWriter& writer) const {
    writer.WriteNull();
}

// --- collections ---

std::string JCollection::ToString() const {
    return JsonWriter::CompactText(*this);
}

// Takes one dot-separated segment per round. With "a.b.c" and no member "a", the first lookup
// gives a JNone, and the next round returns a JNone named "b". In an array a segment must be an
// index in range, as in "items.2.name"; otherwise the array's indexer throws. A name that itself
// contains a dot cannot be reached this way.
JTokenPtr JCollection::Get(std::string_view path) const {
    JTokenPtr cur = Self<JToken>();
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = path.find('.', start);
        std::string_view seg = path.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!cur->IsObject() && !cur->IsArray()) return JNone::New(seg);
        cur = (*cur)[seg];
        if (dot == std::string_view::npos) return cur;
        start = dot + 1;
    }
}

uint32_t JObject::Hash(std::string_view s) {
    // Eight bytes at a time; names are short and only big objects are hashed at all.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    const char* p = s.data();
    std::size_t n = s.size();
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    // The last 0..7 bytes in at most two loads (they may overlap: the length is in the seed).
    uint64_t w = 0;
    // For 5 bytes the loads cover bytes 0 to 3 and 1 to 4. Below 4 bytes the first, middle and
    // last are taken: 3 bytes give positions 0, 1, 2, and 1 byte gives position 0 three times.
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        w = (uint64_t(a) << 32) | b;
    } else if (n > 0) {
        w = (uint64_t(static_cast<unsigned char>(p[0])) << 16) |
            (uint64_t(static_cast<unsigned char>(p[n / 2])) << 8) |
            static_cast<unsigned char>(p[n - 1]);
    }
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<uint32_t>(h);
}

namespace {
constexpr std::size_t kLinearMembers = 8;
}

// Returns the slot number or -1. Up to eight slots are compared one by one; beyond that the index
// is used, and built first if it is missing, even from a const lookup. hashOut is written only on
// the indexed path, so Store starts it at 0.
int JObject::FindSlot(std::string_view name, uint32_t* hashOut) const {
    if (!Indexed()) {
        if (slots_.size() <= kLinearMembers) {
            for (std::size_t i = 0; i < slots_.size(); ++i) {
                const Slot& s = slots_[i];
                const std::string& key = s.key.text();
                // Removed slots stay in the vector with a null value and an empty key. The value
                // test keeps a lookup of the name "" from finding one of them.
                if (key.size() == name.size() && s.value && key == name) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        }
        RebuildIndex();
    }
    uint32_t hash = Hash(name);
    if (hashOut) *hashOut = hash;
    const std::vector<uint32_t>& index = extra_->index;
    std::size_t mask = index.size() - 1;
    // Linear probing from the hash's low bits, wrapping at the end. Entries are slot number + 1,
    // so that 0 can mean empty. The loop ends because the index has at least twice as many entries
    // as there are slots, which leaves empty ones.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t e = index[i];
        if (e == 0) return -1;
        const Slot& s = slots_[e - 1];
        if (s.hash == hash && s.key.text() == name) return static_cast<int>(e - 1);
    }
}

void JObject::IndexSlot(uint32_t slot) const {
    std::vector<uint32_t>& index = extra_->index;
    std::size_t mask = index.size() - 1;
    std::size_t i = slots_[slot].hash & mask;
    while (index[i] != 0)
        i = (i + 1) & mask;
    index[i] = slot + 1;
}

// Sizes the index to a power of two, as the masks require, and to at least double the slots: 9
// slots give 32 entries, 17 give 64. Hashes are computed afresh because slots added while the
// object was small hold 0. Removed slots are left out.
void JObject::RebuildIndex() const {
    if (!extra_) extra_ = std::make_unique<Extra>();
    std::size_t size = 32;
    while (size < slots_.size() * 2)
        size *= 2;
    extra_->index.assign(size, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = const_cast<Slot&>(slots_[i]);
        if (!s.value) continue;
        s.hash = Hash(s.key.text());
        IndexSlot(static_cast<uint32_t>(i));
    }
}

void JObject::Store(detail::KeyRef&& key, JTokenPtr value) {
    if (!value) value = JNull::New();
    uint32_t hash = 0;
    int found = FindSlot(key.text(), &hash);
    if (found >= 0) {
        // Replacing keeps the slot, its key and its place in the output. The new token takes the
        // passed key, which has the same text.
        value->name_ = std::move(key);
        slots_[found].value = std::move(value);
        return;
    }
    // Copied, not moved, as the slot below needs the key as well. The name must be set before
    // value is moved away.
    value->name_ = key;
    uint32_t slot;
    // A freed slot is reused before the vector grows, so a new member can appear in the middle:
    // from a, b, c, removing b and then adding d gives a, d, c.
    if (extra_ && !extra_->free.empty()) {
        slot = extra_->free.back();
        extra_->free.pop_back();
        slots_[slot] = Slot{std::move(key), std::move(value), hash};
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{std::move(key), std::move(value), hash});
    }
    ++count_;
    if (Indexed()) {
        // Growing past half full rebuilds the whole index, which already includes the new slot.
        // Calling IndexSlot as well would enter it twice.
        if (slots_.size() * 2 > extra_->index.size()) {
            RebuildIndex();
        } else {
            IndexSlot(slot);
        }
    }
}

// Bulk load for an object that is still empty: table positions refer to slots added in this call.
// The members are moved from, and above eight of them the values must not be null, as their names
// are set directly. The caller lends the table so that its storage can serve several calls.
void JObject::StoreParsed(std::pair<detail::KeyRef, JTokenPtr>* members, std::size_t n,
                          std::vector<uint32_t>& table) {
    slots_.reserve(n);
    if (n <= kLinearMembers) {
        for (std::size_t i = 0; i < n; ++i)
            Store(std::move(members[i].first), std::move(members[i].second));
        return;
    }
    // Repeated names are rare, but must still replace in place: find them with a throw-away
    // table instead of building the object's own index, which only lookups need.
    std::size_t size = 32;
    while (size < n * 2)
        size *= 2;
    table.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t m = 0; m < n; ++m) {
        detail::KeyRef& key = members[m].first;
        JTokenPtr& value = members[m].second;
        value->name_ = key;
        const std::string& text = key.text();
        uint32_t hash = Hash(text);
        std::size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            uint32_t e = table[i];
            if (e == 0) break;
            if (slots_[e - 1].hash == hash && slots_[e - 1].key.text() == text) break;
        }
        // A repeated name replaces the value but keeps the first position: a=1, b=2, a=3 is stored
        // as a=3, b=2 when it occurs in a list long enough for this path, the same result Store
        // gives.
        if (table[i] != 0) {
            slots_[table[i] - 1].value = std::move(value);
            continue;
        }
        table[i] = static_cast<uint32_t>(slots_.size() + 1);
        slots_.push_back(Slot{std::move(key), std::move(value), hash});
        ++count_;
    }
}

// A missing name gives a JNone with that name and adds nothing to the object. Find returns a null
// pointer instead, for callers that must tell the two cases apart.
JTokenPtr JObject::operator[](std::string_view name) const {
    int i = FindSlot(name, nullptr);
    if (i >= 0) return slots_[i].value;
    return JNone::New(name);
}

void JObject::Set(std::string_view name, JTokenPtr value) {
    Store(detail::KeyRef::Make(name), std::move(value));
}

// The number is a member name, not a position: index 3 looks up the member "3".
JTokenPtr JObject::operator[](int32_t index) const {
    return (*this)[std::string_view(NumberCulture::Current().FormatInteger(index))];
}

void JObject::Set(int32_t index, JTokenPtr value) {
    Set(std::string_view(NumberCulture::Current().FormatInteger(index)), std::move(value));
}

bool JObject::Remove(std::string_view name) {
    int i = FindSlot(name, nullptr);
    if (i < 0) return false;
    // Emptied in place, because erasing it would shift later slots and invalidate the numbers in
    // the free list. The index is dropped whole, since zeroing one entry could cut a probe chain
    // that runs across it.
    slots_[i] = Slot{};
    if (!extra_) extra_ = std::make_unique<Extra>();
    extra_->free.push_back(static_cast<uint32_t>(i));
    extra_->index.clear();  // rebuilt on the next lookup of a large object
    --count_;
    return true;
}

void JObject::Clear() {
    slots_.clear();
    // The free list and the index hold slot numbers, so they must go together with the slots.
    extra_.reset();
    count_ = 0;
}

JTokenPtr JObject::Find(std::string_view name) const {
    int i = FindSlot(name, nullptr);
    return i >= 0 ? slots_[i].value : nullptr;
}

std::vector<std::string> JObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(count_);
    for (const Slot& s : slots_) {
        if (s.value) keys.push_back(s.key.text());
    }
    return keys;
}

std::vector<JTokenPtr> JObject::Tokens() const {
    std::vector<JTokenPtr> out;
    out.reserve(count_);
    for (const Slot& s : slots_) {
        if (s.value) out.push_back(s.value);
    }
    return out;
}

void JObject::Write(JsonWriter& writer) const {
    writer.WriteObjectStart();
    for (const Slot& s : slots_) {
        if (!s.value) continue;
        writer.WritePropertyName(s.value->Name());
        s.value->Write(writer);
    }
    writer.WriteObjectEnd();
}

// Deep copy. Setting the members in order also closes the gaps left by removed ones, so the copy
// starts without a free list.
JTokenPtr JObject::Copy() const {
    JObjectPtr copy = New();
    copy->slots_.reserve(count_);
    for (const Slot& s : slots_) {
        if (s.value) copy->Set(s.value->Name(), s.value->Copy());
    }
    return copy;
}

JObjectPtr JObject::Merge(const JObjectPtr& other) {
    if (!other || other.get() == this) return Self<JObject>();
    // Tokens returns a separate list of pointers, so the loop does not depend on the other
    // object's slots while members are changed.
    for (const JTokenPtr& m : other->Tokens()) {
        const std::string key = m->Name();
        JTokenPtr mine = Find(key);
        // Objects merge member by member and arrays by position; other pairs are replaced by a
        // copy, a null included. Merging {"a":{"y":3},"b":4} into {"a":{"x":1},"b":2} gives
        // {"a":{"x":1,"y":3},"b":4}.
        if (mine && mine->IsObject() && m->IsObject()) {
            mine->AsObject()->Merge(m->AsObject());
        } else if (mine && mine->IsArray() && m->IsArray()) {
            mine->AsArray()->Merge(m->AsArray());
        } else {
            Set(key, m->Copy());
        }
    }
    return Self<JObject>();
}

namespace {

// Dropping a tree waits on memory for each child's reference count: start fetching a few
// children ahead of the one being released.
template <class Items, class TokenOf>
void ReleaseAll(Items& items, TokenOf tokenOf) {
    constexpr std::size_t kAhead = 8;
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            if (const JToken* t = tokenOf(items[i + kAhead]).get()) __builtin_prefetch(t, 1);
        }
        // Releases in order, which is what makes the look-ahead useful, and leaves null pointers
        // behind for the vector's own destructor.
        tokenOf(items[i]).reset();
    }
}

}  // namespace

JObject::~JObject() {
    ReleaseAll(slots_, [](Slot& s) -> JTokenPtr& { return s.value; });
}

JArray::~JArray() {
    ReleaseAll(items_, [](JTokenPtr& t) -> JTokenPtr& { return t; });
}

JTokenPtr JArray::operator[](int32_t index) const {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
    return items_[static_cast<std::size_t>(index)];
}

void JArray::Set(int32_t index, JTokenPtr value) {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
    // A null pointer is stored as a JNull token, here as in Insert and Add, because Write and Copy
    // call through the items without a check.
    items_[static_cast<std::size_t>(index)] = value ? std::move(value) : JTokenPtr(JNull::New());
}

JTokenPtr JArray::operator[](std::string_view name) const {
    int32_t index;
    // Text that is no integer is an invalid operation on an array, while a number outside the
    // array is reported as out of range by the int32_t overload.
    if (!NumberCulture::Current().TryParseInt32(name, index)) Fail("Get[string]");
    return (*this)[index];
}

void JArray::Set(std::string_view name, JTokenPtr value) {
    int32_t index;
    if (!NumberCulture::Current().TryParseInt32(name, index)) Fail("Set[string]");
    Set(index, std::move(value));
}

int32_t JArray::IndexOf(const JTokenPtr& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item) return static_cast<int32_t>(i);
    }
    return -1;
}

void JArray::Insert(int32_t index, JTokenPtr item) {
    // Index may equal Count, which appends. RemoveAt has to refuse that value, as there is no item
    // to erase.
    if (index < 0 || index > Count()) throw std::out_of_range("index");
    items_.insert(items_.begin() + index, item ? std::move(item) : JTokenPtr(JNull::New()));
}

void JArray::RemoveAt(int32_t index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("index");
    items_.erase(items_.begin() + index);
}

void JArray::Add(JTokenPtr item) {
    items_.push_back(item ? std::move(item) : JTokenPtr(JNull::New()));
}

void JArray::CopyTo(std::span<JTokenPtr> array, int32_t arrayIndex) const {
    // Checked for the whole array before the first assignment, so a failing call leaves the target
    // as it was. Three items at arrayIndex 2 need a span of at least 5.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + items_.size() > array.size())
        throw std::out_of_range("arrayIndex");
    for (std::size_t i = 0; i < items_.size(); ++i)
        array[arrayIndex + i] = items_[i];
}

bool JArray::Remove(const JTokenPtr& item) {
    int32_t i = IndexOf(item);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
}

void JArray::Write(JsonWriter& writer) const {
    writer.WriteArrayStart();
    for (const JTokenPtr& t : items_)
        t->Write(writer);
    writer.WriteArrayEnd();
}

JTokenPtr JArray::Copy() const {
    JArrayPtr copy = New();
    copy->items_.reserve(items_.size());
    for (const JTokenPtr& t : items_)
        copy->items_.push_back(t->Copy());
    return copy;
}

JArrayPtr JArray::Merge(const JArrayPtr& other) {
    if (!other || other.get() == this) return Self<JArray>();
    // Holds its own pointers to the other array's items, so they stay alive and in place while
    // this array changes.
    const std::vector<JTokenPtr> theirs(other->items_.begin(), other->items_.end());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const JTokenPtr& m = theirs[i];
        // Merges by position and never shortens: [1,2] merged with [5] gives [5,2], and [1] merged
        // with [5,6] gives [5,6]. Items past the end are copied, so the arrays do not share them.
        if (i >= items_.size()) {
            items_.push_back(m->Copy());
            continue;
        }
        const JTokenPtr& mine = items_[i];
        if (mine->IsObject() && m->IsObject()) {
            mine->AsObject()->Merge(m->AsObject());
        } else if (mine->IsArray() && m->IsArray()) {
            mine->AsArray()->Merge(m->AsArray());
        } else {
            items_[i] = m->Copy();
        }
    }
    return Self<JArray>();
}

}  // namespace ZPlugin::Data::Json
