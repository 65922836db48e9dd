#include "json/mapper/mapped_type.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace ZPlugin::Data::Json {

namespace {

struct Described {
    std::shared_mutex lock;
    std::unordered_map<std::type_index, std::unique_ptr<MappedType>> types;
};

Described& Table() {
    static Described table;
    return table;
}

// The plain values and the engine's value types are known from the start, so that a record's
// members of those types follow the mapper's rules whichever mapper call comes first.
bool DescribeBuiltins() {
    DescribeType<std::string>();
    DescribeType<std::int32_t>();
    DescribeType<std::int64_t>();
    DescribeType<std::uint64_t>();
    DescribeType<std::uint32_t>();
    DescribeType<std::int16_t>();
    DescribeType<std::uint16_t>();
    DescribeType<std::int8_t>();
    DescribeType<std::uint8_t>();
    DescribeType<char>();
    DescribeType<float>();
    DescribeType<double>();
    DescribeType<bool>();
    DescribeType<Engine::Vector2>();
    DescribeType<Engine::Vector3>();
    DescribeType<Engine::Vector4>();
    DescribeType<Engine::Quaternion>();
    DescribeType<Engine::Color>();
    DescribeType<Engine::Rect>();
    DescribeType<Engine::ResponseCurve>();
    return true;
}

}  // namespace

const MappedType* MappedType::Find(std::type_index type) {
    [[maybe_unused]] static const bool builtins = DescribeBuiltins();
    Described& t = Table();
    std::shared_lock read(t.lock);
    auto it = t.types.find(type);
    return it == t.types.end() ? nullptr : it->second.get();
}

const MappedType& MappedType::Keep(std::unique_ptr<MappedType> type) {
    Described& t = Table();
    std::unique_lock write(t.lock);
    // The first description of a type stays: pointers to it are held by other descriptions.
    auto [it, added] = t.types.try_emplace(type->Type(), std::move(type));
    return *it->second;
}

namespace mapper_detail {

void ThrowCantAssign(const std::string& value, const std::string& valueType,
                     const std::string& target) {
    throw JsonException("Can't assign value '" + value + "' (type " + valueType + ") to type " +
                        target);
}

std::string DisplayName(std::type_index type) {
    if (const MappedType* m = MappedType::Find(type)) return m->Name();
    return Engine::TypeDisplayName(type);
}

void ThrowingReadContext::Problem(const std::string& message) {
    throw JsonException(message);
}

}  // namespace mapper_detail

}  // namespace ZPlugin::Data::Json
