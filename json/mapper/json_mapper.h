// JsonMapper: JSON text to and from the program's own typed values, driving JsonWriter and
// JsonReader directly (no token tree in between). Records are the classes registered with the
// type registry (Engine::Class<T>), read and written by member name; see mapped_type.h for the
// other shapes a value can take.
//
// Per-type descriptions are built once and kept in tables shared by every thread; each table has
// its own lock, taken for reads as well as for adds. Scalars that the direct rules do not cover
// go through exporters and importers: a fixed base set and the ones callers register.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "json/json_exception.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "json/mapper/mapped_type.h"

namespace ZPlugin::Data::Json {

namespace mapper_detail {
template <class T>
struct ExporterSig {
    using type = std::function<void(const T& obj, JsonWriter& writer)>;
};
template <>
struct ExporterSig<void> {
    using type = std::function<void(const std::any& obj, JsonWriter& writer)>;
};
template <class TJson, class TValue>
struct ImporterSig {
    using type = std::function<TValue(const TJson& input)>;
};
template <>
struct ImporterSig<void, void> {
    using type = std::function<std::any(const std::any& input)>;
};
}  // namespace mapper_detail

/// Writes a value: ExporterFunc<> takes it untyped, ExporterFunc<T> typed.
template <class T = void>
using ExporterFunc = typename mapper_detail::ExporterSig<T>::type;
/// Converts a scalar read from JSON: ImporterFunc<> untyped, ImporterFunc<TJson, TValue> typed.
template <class TJson = void, class TValue = void>
using ImporterFunc = typename mapper_detail::ImporterSig<TJson, TValue>::type;

/// One member of a record as the mapper sees it.
struct PropertyMetadata {
    /// The registered member (field, or property with getter and setter).
    const Engine::FieldInfo* Info = nullptr;
    /// The registered type that declares it.
    const Engine::TypeInfo* Owner = nullptr;
    /// The member can be set (a field, or a property with a setter).
    bool IsField = false;
    /// The member's type, or null when no mapper call has named it yet.
    const MappedType* Type = nullptr;
};

struct ArrayMetadata {
    const MappedType* ElementType = nullptr;
    bool IsArray = false;
    bool IsList = false;
};

struct ObjectMetadata {
    const MappedType* ElementType = nullptr;
    bool IsDictionary = false;
    std::map<std::string, PropertyMetadata, std::less<>> Properties;
};

/// Leaves a registered member out of the mapper's reading and writing. Mark members before the
/// mapper first describes their type (at registration).
class JsonIgnoreAttribute {
public:
    static void Mark(std::type_index type, std::string member);
    template <class T>
    static void Mark(std::string member) {
        Mark(typeid(T), std::move(member));
    }
    static bool IsMarked(std::type_index type, std::string_view member);
};

class JsonMapper {
public:
    JsonMapper() = delete;

    /// Deepest nesting written; the top value is depth 0.
    static constexpr int max_nesting_depth = 100;

    // --- writing
    /// The JSON text of a value, written by one writer shared by every thread under its lock.
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false) {
        return ToJsonShared(MappedType::Of<T>(), &obj, pretty);
    }
    /// A null pointer raises std::invalid_argument "obj".
    template <class T>
    static std::string ToJson(const T* obj, bool pretty = false) {
        if (!obj) throw std::invalid_argument("obj");
        return ToJson(*obj, pretty);
    }
    static std::string ToJson(const char* obj, bool pretty = false) {
        if (!obj) throw std::invalid_argument("obj");
        return ToJson(std::string(obj), pretty);
    }
    static std::string ToJson(std::nullptr_t, bool = false) { throw std::invalid_argument("obj"); }
    /// Writes a value into the caller's writer.
    template <class T>
    static void ToJson(const T& obj, JsonWriter& writer) {
        WriteValue(MappedType::Of<T>(), &obj, writer, 0);
    }

    // --- reading
    /// One value of type T from JSON text; a null result gives T's default (an empty optional).
    template <class T>
    static T ToObject(const std::string& json) {
        JsonReader reader(json);
        return ToObject<T>(reader);
    }
    template <class T>
    static T ToObject(TextReader* reader) {
        JsonReader json(reader);
        return ToObject<T>(json);
    }
    template <class T>
    static T ToObject(JsonReader& reader) {
        const MappedType& type = MappedType::Of<T>();
        std::any value = ReadTop(type, reader);
        return mapper_detail::Take<T>(std::move(value));
    }

    // --- exporters and importers
    /// Sets the exporter of T, replacing an earlier one.
    template <class T>
    static void RegisterExporter(ExporterFunc<T> exporter) {
        const MappedType& type = MappedType::Of<T>();
        SetExporter(type.Type(), [exporter](const std::any& obj, JsonWriter& writer) {
            exporter(std::any_cast<const T&>(obj), writer);
        });
    }
    /// Sets the importer from the JSON value type TJson (int32_t, int64_t, uint64_t, float,
    /// double, std::string or bool) to TValue.
    template <class TJson, class TValue>
    static void RegisterImporter(ImporterFunc<TJson, TValue> importer) {
        const MappedType& type = MappedType::Of<TValue>();
        SetImporter(typeid(TJson), type.Type(), [importer](const std::any& input) -> std::any {
            return std::any(importer(std::any_cast<const TJson&>(input)));
        });
    }
    static void UnregisterExporters();
    static void UnregisterImporters();

    // --- descriptions (built once, cached)
    static const ObjectMetadata& GetObjectMetadata(const MappedType& type);
    static const ArrayMetadata& GetArrayMetadata(const MappedType& type);
    /// The members written for a registered type, in the registry's order (base types first).
    static const std::vector<PropertyMetadata>& GetTypeProperties(const Engine::TypeInfo& type);

private:
    static std::string ToJsonShared(const MappedType& type, const void* obj, bool pretty);
    static void WriteValue(const MappedType& type, const void* obj, JsonWriter& writer, int depth);
    static std::any ReadTop(const MappedType& type, JsonReader& reader);
    static void SetExporter(std::type_index type, ExporterFunc<> exporter);
    static void SetImporter(std::type_index json, std::type_index value, ImporterFunc<> importer);
};

}  // namespace ZPlugin::Data::Json
