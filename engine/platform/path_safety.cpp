#include "engine/platform/path_safety.h"

namespace Engine::PathSafety {

namespace fs = std::filesystem;

std::string CheckFileName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameBytes) return "the name is too long";
    if (name.front() == '.') return "the name starts with a dot";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "the name holds a path separator";
        if (u < 0x20 || u == 0x7F) return "the name holds a control character";
    }
    return {};
}

bool IsSafeFileName(std::string_view name) {
    return CheckFileName(name).empty();
}

fs::path ResolveChild(const fs::path& directory, std::string_view name) {
    if (std::string why = CheckFileName(name); !why.empty())
        throw UnsafePathError("refused file name: " + why);
    fs::path result = directory / fs::path(std::string(name));
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(directory, ec);
    if (ec) throw UnsafePathError("cannot resolve folder '" + directory.string() + "'");
    // Follow links by hand: weakly_canonical keeps a dangling link's own name, and a write
    // through it would still land wherever it points.
    fs::path target = result;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        if (hops == 40) throw UnsafePathError("too many links at '" + result.string() + "'");
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) throw UnsafePathError("cannot read link '" + target.string() + "'");
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::path actual = fs::weakly_canonical(target, ec);
    if (ec) throw UnsafePathError("cannot resolve '" + result.string() + "'");
    // A link at the name may point anywhere; only a target whose parent is the folder is ours.
    if (actual.parent_path() != wanted)
        throw UnsafePathError("'" + std::string(name) + "' leaves its folder");
    return result;
}

}  // namespace Engine::PathSafety
