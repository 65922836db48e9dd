/*
 * Keeps the process-wide native side in one function-local static that installing replaces and
 * each lookup reads, and turns values crossing the seam into strings or kind names.
 */
#include "engine/native/native_side.h"

namespace Engine {

namespace {
std::shared_ptr<NativeSide>& Installed() {
    static std::shared_ptr<NativeSide> side;
    return side;
}
}  // namespace

NativeSide& NativeSide::Current() {
    if (!Installed()) throw NativeException("no native side installed");
    return *Installed();
}

void NativeSide::Install(std::shared_ptr<NativeSide> side) {
    Installed() = std::move(side);
}

const char* NativeKindName(const NativeValue& value) {
    // Indexed by the variant's alternative number, so the entries must keep the order of the types
    // in NativeValue; index 5 is "String".
    static constexpr const char* kNames[] = {"null",   "boolean", "int",    "long",
                                             "double", "String",  "object", "proxy"};
    return kNames[value.index()];
}

std::optional<std::string> NativeString(const NativeValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    throw NativeException(std::string("expected a String, got ") + NativeKindName(value));
}

}  // namespace Engine
