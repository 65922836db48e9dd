#include "json/mapper/json_mapper.h"

#include <charconv>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "engine/reflect/field_codec.h"
#include "json/jtoken.h"

namespace ZPlugin::Data::Json {

namespace {

using mapper_detail::ThrowCantAssign;

// --- shared tables ----------------------------------------------------------------------------

// A cache of descriptions by type. Readers take the lock shared: looking into an unordered map
// while another thread inserts is a data race. When two threads build the same entry, the first
// one added stays.
template <class V>
class Cache {
public:
    template <class Build>
    V& Get(std::type_index key, Build&& build) {
        {
            std::shared_lock read(lock_);
            if (auto it = map_.find(key); it != map_.end()) return *it->second;
        }
        // One build at a time: a build resolves the registry's base links, which the registry
        // fills in lazily on first use.
        std::lock_guard one(build_lock_);
        {
            std::shared_lock read(lock_);
            if (auto it = map_.find(key); it != map_.end()) return *it->second;
        }
        auto made = std::make_unique<V>(build());
        std::unique_lock write(lock_);
        return *map_.try_emplace(key, std::move(made)).first->second;
    }

private:
    std::shared_mutex lock_;
    std::mutex build_lock_;
    std::unordered_map<std::type_index, std::unique_ptr<V>> map_;
};

using ImporterTable =
    std::unordered_map<std::type_index, std::unordered_map<std::type_index, ImporterFunc<>>>;

struct State {
    Cache<ArrayMetadata> array_metadata;
    Cache<ObjectMetadata> object_metadata;
    Cache<std::vector<PropertyMetadata>> type_properties;
    // Target type to (JSON value type to conversion, or none).
    Cache<std::unordered_map<std::type_index, MappedType::Conversion>> conv_ops;
    std::mutex conv_ops_lock;

    std::unordered_map<std::type_index, ExporterFunc<>> base_exporters_table;
    ImporterTable base_importers_table;
    // The custom tables are locked too: registering while other threads map values would
    // otherwise be a data race rather than merely a question of which exporter wins.
    std::shared_mutex custom_lock;
    std::unordered_map<std::type_index, ExporterFunc<>> custom_exporters_table;
    ImporterTable custom_importers_table;

    std::mutex static_writer_lock;
    JsonWriter static_writer;

    std::shared_mutex ignore_lock;
    std::set<std::pair<std::type_index, std::string>, std::less<>> ignored;

    State();
};

// --- base exporters and importers ---------------------------------------------------------

template <class T>
void AddBaseExporter(State& s, void (*write)(const T&, JsonWriter&)) {
    s.base_exporters_table[MappedType::Of<T>().Type()] = [write](const std::any& v, JsonWriter& w) {
        write(std::any_cast<const T&>(v), w);
    };
}

template <class T>
std::string NumberText(T v) {
    if constexpr (std::is_floating_point_v<T>) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    } else {
        return std::to_string(v);
    }
}

// A checked conversion: out of the target's range is an error.
template <class From, class To>
void AddBaseImporter(State& s) {
    s.base_importers_table[typeid(From)][MappedType::Of<To>().Type()] =
        [](const std::any& input) -> std::any {
        const From v = std::any_cast<const From&>(input);
        if constexpr (std::is_integral_v<To>) {
            if (!std::in_range<To>(v)) {
                ThrowCantAssign(NumberText(v), MappedType::Of<From>().Name(),
                                MappedType::Of<To>().Name());
            }
        }
        return std::any(static_cast<To>(v));
    };
}

State::State() {
    AddBaseExporter<std::uint8_t>(
        *this, [](const std::uint8_t& v, JsonWriter& w) { w.Write(static_cast<std::int32_t>(v)); });
    AddBaseExporter<std::int8_t>(
        *this, [](const std::int8_t& v, JsonWriter& w) { w.Write(static_cast<std::int32_t>(v)); });
    AddBaseExporter<std::int16_t>(
        *this, [](const std::int16_t& v, JsonWriter& w) { w.Write(static_cast<std::int32_t>(v)); });
    AddBaseExporter<std::uint16_t>(*this, [](const std::uint16_t& v, JsonWriter& w) {
        w.Write(static_cast<std::int32_t>(v));
    });
    AddBaseExporter<std::uint32_t>(*this, [](const std::uint32_t& v, JsonWriter& w) {
        w.Write(static_cast<std::uint64_t>(v));
    });
    AddBaseExporter<std::uint64_t>(*this,
                                   [](const std::uint64_t& v, JsonWriter& w) { w.Write(v); });
    AddBaseExporter<char>(*this,
                          [](const char& v, JsonWriter& w) { w.Write(std::string_view(&v, 1)); });

    AddBaseImporter<std::int32_t, std::uint8_t>(*this);
    AddBaseImporter<std::int32_t, std::uint64_t>(*this);
    AddBaseImporter<std::int32_t, std::int64_t>(*this);
    AddBaseImporter<std::int32_t, std::int8_t>(*this);
    AddBaseImporter<std::int32_t, std::int16_t>(*this);
    AddBaseImporter<std::int32_t, std::uint16_t>(*this);
    AddBaseImporter<std::int32_t, std::uint32_t>(*this);
    AddBaseImporter<std::int32_t, float>(*this);
    AddBaseImporter<std::int32_t, double>(*this);
    AddBaseImporter<std::int64_t, std::uint32_t>(*this);
    // A number with a fraction reads as a float; into a double it takes the float's shortest
    // decimal form, so "0.1" gives 0.1 and not 0.100000001490116.
    base_importers_table[typeid(float)][typeid(double)] = [](const std::any& input) -> std::any {
        const float f = std::any_cast<float>(input);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        double d = f;
        std::from_chars(buf, r.ptr, d);
        return std::any(d);
    };
    base_importers_table[typeid(std::string)][typeid(char)] =
        [](const std::any& input) -> std::any {
        const auto& s = std::any_cast<const std::string&>(input);
        if (s.size() != 1) ThrowCantAssign(s, "string", "char");
        return std::any(s[0]);
    };
}

State& S() {
    static State state;
    return state;
}

// --- helpers ----------------------------------------------------------------------------------

[[noreturn]] void ThrowDepth(const std::string& type) {
    throw JsonException("Max allowed object depth reached while trying to export from type " +
                        type);
}

[[noreturn]] void ThrowUnregistered(const MappedType& type) {
    throw JsonException("The type " + type.Name() + " is not registered");
}

const ImporterFunc<>* FindImporter(const ImporterTable& table, std::type_index json,
                                   std::type_index value) {
    auto outer = table.find(json);
    if (outer == table.end()) return nullptr;
    auto inner = outer->second.find(value);
    return inner == outer->second.end() ? nullptr : &inner->second;
}

MappedType::Conversion ConvOp(const MappedType& target, std::type_index json) {
    State& s = S();
    auto& ops = s.conv_ops.Get(target.Type(), [] {
        return std::unordered_map<std::type_index, MappedType::Conversion>();
    });
    {
        std::lock_guard lock(s.conv_ops_lock);
        if (auto it = ops.find(json); it != ops.end()) return it->second;
    }
    MappedType::Conversion op = target.FindConversion(json);
    std::lock_guard lock(s.conv_ops_lock);
    // Kept also when there is none; an entry already there is the one returned.
    return ops.try_emplace(json, op).first->second;
}

// --- writing ----------------------------------------------------------------------------------

void WriteToken(const Engine::FieldInfo& f, const JToken& token, JsonWriter& w) {
    // Enumeration fields travel as numbers; their registry converter writes names.
    if (f.kind == Engine::FieldKind::Enum && token.Is(JType::String)) {
        const Engine::EnumInfo* e = Engine::TypeRegistry::Get().FindEnum(f.valueType);
        std::int64_t v = 0;
        if (e && e->Parse(token.AsString(), v)) {
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                w.Write(static_cast<std::int32_t>(v));
            } else {
                w.Write(v);
            }
            return;
        }
    }
    token.Write(w);
}

// --- reading ----------------------------------------------------------------------------------

enum class Got { Value, ArrayEnd, Nothing };

std::any ReadValue(const MappedType& target, JsonReader& reader, Got& got);

void SkipValue(JsonReader& reader) {
    if (!reader.Read()) return;
    const JsonToken t = reader.Token();
    if (t != JsonToken::ObjectStart && t != JsonToken::ArrayStart) return;
    int depth = 1;
    while (depth > 0 && reader.Read()) {
        const JsonToken n = reader.Token();
        if (n == JsonToken::ObjectStart || n == JsonToken::ArrayStart) ++depth;
        if (n == JsonToken::ObjectEnd || n == JsonToken::ArrayEnd) --depth;
    }
}

void ReadMember(const PropertyMetadata& prop, const Engine::Instance& rec, JsonReader& reader) {
    const Engine::FieldInfo& f = *prop.Info;
    void* self = rec.type->Upcast(rec.ptr, *prop.Owner);
    const MappedType* type = prop.Type ? prop.Type : MappedType::Find(f.valueType);
    if (type) {
        Got got = Got::Value;
        std::any v = ReadValue(*type, reader, got);
        if (got != Got::Value || !f.set) return;  // a read-only member: read and dropped
        if (!v.has_value() && type->Shape() != MappedShape::Nullable) return;
        f.set(self, v);
        return;
    }
    // A field type no mapper call has named: the field's own registry converter reads it.
    if (!reader.Read()) return;
    JTokenPtr token = JToken::ParseToken(reader);
    if (!f.read || !token) return;
    mapper_detail::ThrowingReadContext ctx;
    ctx.where = rec.type->Name() + "." + f.name;
    f.read(self, *token, ctx);
}

std::any ReadObject(const MappedType& type, JsonReader& reader) {
    const ObjectMetadata& md = JsonMapper::GetObjectMetadata(type);
    std::any instance = type.Create();
    void* p = type.Ptr(instance);
    Engine::Instance rec;
    if (type.Shape() == MappedShape::Record) {
        rec = type.Record(p);
        if (!rec) ThrowUnregistered(type);
    }
    while (reader.Read()) {
        if (reader.Token() == JsonToken::ObjectEnd) break;
        const std::string name = reader.StringValue();
        if (auto it = md.Properties.find(name); it != md.Properties.end()) {
            ReadMember(it->second, rec, reader);
        } else if (md.IsDictionary) {
            Got got = Got::Value;
            std::any v = ReadValue(*md.ElementType, reader, got);
            type.AddEntry(p, name, std::move(v));
        } else if (reader.SkipNonMembers()) {
            SkipValue(reader);
        } else {
            throw JsonException("The type " + type.Name() + " doesn't have the property '" + name +
                                "'");
        }
    }
    return instance;
}

std::any ReadArray(const MappedType& type, JsonReader& reader) {
    const ArrayMetadata& md = JsonMapper::GetArrayMetadata(type);
    if (!md.IsArray && !md.IsList) {
        throw JsonException("Type " + type.Name() + " can't act as an array");
    }
    std::any list = type.Create();
    void* p = type.Ptr(list);
    while (true) {
        Got got = Got::Value;
        std::any item = ReadValue(*md.ElementType, reader, got);
        if (got != Got::Value) break;
        type.Add(p, std::move(item));
    }
    return list;
}

std::any ScalarOf(const JsonReader& reader, std::type_index& json) {
    switch (reader.Token()) {
        case JsonToken::Int:
            json = typeid(std::int32_t);
            return std::any(reader.IntValue());
        case JsonToken::Long:
            if (reader.IsUnsignedLong()) {
                json = typeid(std::uint64_t);
                return std::any(reader.UnsignedLongValue());
            }
            json = typeid(std::int64_t);
            return std::any(reader.LongValue());
        case JsonToken::Float:
            json = typeid(float);
            return std::any(reader.FloatValue());
        case JsonToken::Double:
            json = typeid(double);
            return std::any(reader.DoubleValue());
        case JsonToken::String:
            json = typeid(std::string);
            return std::any(reader.StringValue());
        default:
            json = typeid(bool);
            return std::any(reader.BoolValue());
    }
}

std::string ValueText(const std::any& v) {
    if (const auto* i = std::any_cast<std::int32_t>(&v)) return NumberText(*i);
    if (const auto* l = std::any_cast<std::int64_t>(&v)) return NumberText(*l);
    if (const auto* u = std::any_cast<std::uint64_t>(&v)) return NumberText(*u);
    if (const auto* f = std::any_cast<float>(&v)) return NumberText(*f);
    if (const auto* d = std::any_cast<double>(&v)) return NumberText(*d);
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* b = std::any_cast<bool>(&v)) return *b ? "True" : "False";
    return std::string();
}

std::any Imported(const ImporterFunc<>& importer, const std::any& value, std::type_index json,
                  const MappedType& type, const MappedType& target) {
    std::any out = importer(value);
    if (out.type() != type.Type()) {
        ThrowCantAssign(ValueText(value), mapper_detail::DisplayName(json), target.Name());
    }
    return out;
}

std::any ReadScalar(const MappedType& type, const MappedType& target, JsonReader& reader) {
    std::type_index json = typeid(void);
    std::any value = ScalarOf(reader, json);
    if (type.Type() == json) return value;

    State& s = S();
    {
        std::shared_lock read(s.custom_lock);
        if (const ImporterFunc<>* imp = FindImporter(s.custom_importers_table, json, type.Type())) {
            const ImporterFunc<> call = *imp;
            read.unlock();
            return Imported(call, value, json, type, target);
        }
    }
    if (const ImporterFunc<>* imp = FindImporter(s.base_importers_table, json, type.Type())) {
        return Imported(*imp, value, json, type, target);
    }
    if (type.Shape() == MappedShape::Enum) {
        std::any out;
        if (type.EnumFrom(value, out)) return out;
    }
    if (MappedType::Conversion op = ConvOp(type, json)) return op(value);
    ThrowCantAssign(ValueText(value), mapper_detail::DisplayName(json), target.Name());
}

std::any ReadValue(const MappedType& target, JsonReader& reader, Got& got) {
    got = Got::Value;
    if (!reader.Read()) {
        got = Got::Nothing;
        return {};
    }
    const JsonToken token = reader.Token();
    if (token == JsonToken::ArrayEnd) {
        got = Got::ArrayEnd;
        return {};
    }
    const bool nullable = target.Shape() == MappedShape::Nullable;
    const MappedType& type = nullable ? *target.Element() : target;
    auto wrap = [&](std::any v) { return nullable ? target.Wrap(std::move(v)) : v; };

    if (type.Shape() == MappedShape::Codec) {
        if (token == JsonToken::Null && nullable) return {};
        return wrap(type.ReadCodec(reader));
    }
    switch (token) {
        case JsonToken::ObjectStart:
            return wrap(ReadObject(type, reader));
        case JsonToken::ArrayStart:
            return wrap(ReadArray(type, reader));
        case JsonToken::Int:
        case JsonToken::Long:
        case JsonToken::Float:
        case JsonToken::Double:
        case JsonToken::String:
        case JsonToken::Boolean:
            return wrap(ReadScalar(type, target, reader));
        case JsonToken::Null:
            if (nullable) return {};
            // Texts, lists, dictionaries and records hold no null: they take their empty value.
            if (type.NullAsDefault()) return type.Create();
            throw JsonException("Can't assign null to an Instance of type " + type.Name());
        default:
            return {};
    }
}

}  // namespace

// --- JsonIgnoreAttribute ------------------------------------------------------------------------

void JsonIgnoreAttribute::Mark(std::type_index type, std::string member) {
    State& s = S();
    std::unique_lock write(s.ignore_lock);
    s.ignored.emplace(type, std::move(member));
}

bool JsonIgnoreAttribute::IsMarked(std::type_index type, std::string_view member) {
    State& s = S();
    std::shared_lock read(s.ignore_lock);
    for (const auto& [t, m] : s.ignored) {
        if (t == type && m == member) return true;
    }
    return false;
}

// --- JsonMapper -------------------------------------------------------------------------------

const ObjectMetadata& JsonMapper::GetObjectMetadata(const MappedType& type) {
    return S().object_metadata.Get(type.Type(), [&type] {
        ObjectMetadata md;
        if (type.Shape() == MappedShape::Dictionary) {
            md.IsDictionary = true;
            md.ElementType = type.Element();
        }
        if (type.Shape() == MappedShape::Record) {
            if (const Engine::TypeInfo* info = Engine::TypeRegistry::Get().Find(type.Type())) {
                for (const PropertyMetadata& p : GetTypeProperties(*info)) {
                    md.Properties.try_emplace(p.Info->name, p);
                }
            }
        }
        return md;
    });
}

const ArrayMetadata& JsonMapper::GetArrayMetadata(const MappedType& type) {
    return S().array_metadata.Get(type.Type(), [&type] {
        ArrayMetadata md;
        if (type.Shape() == MappedShape::List) {
            md.IsList = true;
            md.ElementType = type.Element();
        }
        return md;
    });
}

const std::vector<PropertyMetadata>& JsonMapper::GetTypeProperties(const Engine::TypeInfo& type) {
    return S().type_properties.Get(type.CppType(), [&type] {
        std::vector<PropertyMetadata> list;
        for (const auto& [owner, f] : type.AllFields()) {
            if (JsonIgnoreAttribute::IsMarked(owner->CppType(), f->name)) continue;
            PropertyMetadata p;
            p.Info = f;
            p.Owner = owner;
            p.IsField = static_cast<bool>(f->set);
            p.Type = MappedType::Find(f->valueType);
            list.push_back(p);
        }
        return list;
    });
}

void JsonMapper::WriteValue(const MappedType& type, const void* obj, JsonWriter& w, int depth) {
    if (depth > max_nesting_depth) ThrowDepth(type.Name());
    switch (type.Shape()) {
        case MappedShape::Nullable:
            if (const void* inner = type.Inner(obj))
                return WriteValue(*type.Element(), inner, w, depth);
            w.WriteNull();
            return;
        case MappedShape::String:
        case MappedShape::Int:
        case MappedShape::Long:
        case MappedShape::Float:
        case MappedShape::Double:
        case MappedShape::Bool:
            type.WriteDirect(obj, w);
            return;
        case MappedShape::List:
            w.WriteArrayStart();
            type.ForEachItem(
                obj, [&](const void* item) { WriteValue(*type.Element(), item, w, depth + 1); });
            w.WriteArrayEnd();
            return;
        case MappedShape::Dictionary:
            w.WriteObjectStart();
            type.ForEachEntry(obj, [&](const std::string& key, const void* value) {
                w.WritePropertyName(key);
                WriteValue(*type.Element(), value, w, depth + 1);
            });
            w.WriteObjectEnd();
            return;
        default:
            break;
    }

    State& s = S();
    {
        std::shared_lock read(s.custom_lock);
        if (auto it = s.custom_exporters_table.find(type.Type());
            it != s.custom_exporters_table.end()) {
            const ExporterFunc<> exporter = it->second;
            read.unlock();
            exporter(type.Copy(obj), w);
            return;
        }
    }
    if (auto it = s.base_exporters_table.find(type.Type()); it != s.base_exporters_table.end()) {
        it->second(type.Copy(obj), w);
        return;
    }

    switch (type.Shape()) {
        case MappedShape::Enum: {
            const std::int64_t v = type.EnumValue(obj);
            if (type.UnsignedWide()) {
                w.Write(static_cast<std::uint64_t>(v));
            } else if (type.SignedWide()) {
                // Signed, so that a negative value reads back.
                w.Write(v);
            } else {
                w.Write(static_cast<std::int32_t>(v));
            }
            return;
        }
        case MappedShape::Codec:
            type.WriteCodec(obj, w);
            return;
        case MappedShape::Record:
            break;
        default:
            throw JsonException("The type " + type.Name() + " has no exporter");
    }

    const Engine::Instance rec = type.Record(obj);
    if (!rec) ThrowUnregistered(type);
    w.WriteObjectStart();
    for (const PropertyMetadata& p : GetTypeProperties(*rec.type)) {
        const Engine::FieldInfo& f = *p.Info;
        const void* self = rec.type->Upcast(rec.ptr, *p.Owner);
        const MappedType* ft = p.Type ? p.Type : MappedType::Find(f.valueType);
        if (ft && f.get) {
            w.WritePropertyName(f.name);
            const std::any v = f.get(self);
            WriteValue(*ft, ft->Ptr(v), w, depth + 1);
        } else if (f.write) {
            // A field type no mapper call has named: its registry converter writes it.
            if (depth + 1 > max_nesting_depth) ThrowDepth(mapper_detail::DisplayName(f.valueType));
            w.WritePropertyName(f.name);
            Engine::WriteContext ctx;
            JTokenPtr token = f.write(self, ctx);
            if (token) {
                WriteToken(f, *token, w);
            } else {
                w.WriteNull();
            }
        }
    }
    w.WriteObjectEnd();
}

std::string JsonMapper::ToJsonShared(const MappedType& type, const void* obj, bool pretty) {
    State& s = S();
    std::lock_guard lock(s.static_writer_lock);
    s.static_writer.Reset();
    s.static_writer.SetPrettyPrint(pretty);
    WriteValue(type, obj, s.static_writer, 0);
    return s.static_writer.ToString();
}

std::any JsonMapper::ReadTop(const MappedType& type, JsonReader& reader) {
    Got got = Got::Value;
    return ReadValue(type, reader, got);
}

void JsonMapper::SetExporter(std::type_index type, ExporterFunc<> exporter) {
    State& s = S();
    std::unique_lock write(s.custom_lock);
    s.custom_exporters_table[type] = std::move(exporter);
}

void JsonMapper::SetImporter(std::type_index json, std::type_index value, ImporterFunc<> importer) {
    State& s = S();
    std::unique_lock write(s.custom_lock);
    s.custom_importers_table[json][value] = std::move(importer);
}

void JsonMapper::UnregisterExporters() {
    State& s = S();
    std::unique_lock write(s.custom_lock);
    s.custom_exporters_table.clear();
}

void JsonMapper::UnregisterImporters() {
    State& s = S();
    std::unique_lock write(s.custom_lock);
    s.custom_importers_table.clear();
}

}  // namespace ZPlugin::Data::Json
