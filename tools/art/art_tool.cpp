// art_tool: makes the board's art (car and forklift models, board pieces, effects, the park
// skins of the atlas "UI" and the backgrounds) from code into assets/Resources/.
//
//   art_tool [--out DIR]             write every file (DIR defaults to assets/Resources), and
//                                    remove generated files that the tool no longer makes
//   art_tool --check [--out DIR]     compare only; exit status 1 when anything differs
//   art_tool --screenshot FILE       render one car of each shape side by side into a PNG
//                                    (needs a display: run it under xvfb-run)
//
// The output depends on nothing but the code: running it twice gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/file_system.h"
#include "tools/art/art_assets.h"
#include "tools/art/art_showcase.h"

namespace {

namespace fs = std::filesystem;

// Generated files that are on disk but no longer made, relative to `root`.
std::set<std::string> Stale(const fs::path& root, const std::vector<Art::GeneratedFile>& files) {
    std::set<std::string> made;
    for (const auto& f : files)
        made.insert(f.path);
    std::set<std::string> stale;
    if (!fs::exists(root)) return stale;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (Art::IsGenerated(rel) && !made.count(rel)) stale.insert(rel);
    }
    return stale;
}

int Write(const fs::path& root, bool checkOnly) {
    const std::vector<Art::GeneratedFile> files = Art::GenerateAll();
    int differing = 0;
    std::size_t total = 0;
    for (const auto& f : files) {
        total += f.bytes.size();
        const fs::path p = root / f.path;
        const bool same = fs::exists(p) && Engine::FileSystem::ReadAllText(p) == f.bytes;
        if (same) continue;
        ++differing;
        if (checkOnly) {
            std::printf("differs: %s\n", f.path.c_str());
            continue;
        }
        fs::create_directories(p.parent_path());
        Engine::FileSystem::WriteAllBytes(p, f.bytes);
    }
    for (const std::string& rel : Stale(root, files)) {
        ++differing;
        if (checkOnly) {
            std::printf("stale: %s\n", rel.c_str());
        } else {
            fs::remove(root / rel);
        }
    }
    std::printf("art_tool: %zu files, %zu bytes, %d %s\n", files.size(), total, differing,
                checkOnly ? "differing" : "written or removed");
    return checkOnly && differing > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = "assets/Resources";
    bool check = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: art_tool [--check] [--out DIR] | --screenshot FILE\n"
                         "unknown or incomplete option \"%s\"\n",
                         argv[i]);
            return 2;
        }
    }
    try {
        if (!screenshot.empty()) return Art::RenderShowcase(out, screenshot);
        return Write(out, check);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art_tool: %s\n", e.what());
        return 1;
    }
}
