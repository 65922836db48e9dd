// Path safety for names that come from outside (servers, bundles, downloaded indexes).
//
// A name from outside must be one plain path component: never empty, no "/" or "\", not "." or
// "..", no leading dot (which would also hide the file or hit our own ".patchIndex"), no NUL and
// no control character. ResolveChild joins such a name to the folder it is meant for and checks
// that the result's parent is exactly that folder, also after following links.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// A name from outside that was refused; what() says why.
class UnsafePathError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace PathSafety {

/// Longest name accepted, in bytes (the usual file-system limit).
inline constexpr std::size_t kMaxNameBytes = 255;

/// Empty when `name` is a safe single component, else the reason it is not.
std::string CheckFileName(std::string_view name);
/// True when `name` is a safe single component.
bool IsSafeFileName(std::string_view name);
/// `directory` / `name`, after checking the name and that the result's parent is exactly
/// `directory` (links resolved). Raises UnsafePathError.
std::filesystem::path ResolveChild(const std::filesystem::path& directory, std::string_view name);

}  // namespace PathSafety
}  // namespace Engine
