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

}  // namespace

const MappedType* MappedType::Find(std::type_index type) {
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
