// screen_tool: expands the screen sources of ui-src/ (templates, the start scene, the text tables)
// into assets/, or checks them.
//
//   screen_tool [--src DIR] [--assets DIR]          write every output whose types the build
//                                                  registers, and remove stale ones
//   screen_tool --check [--src DIR] [--assets DIR]  compare only; exit status 1 when a source has
//                                                  a problem or an output differs
//   screen_tool --widgets NAME                     print a template's declared widgets as
//                                                  Engine::WidgetTable lines ("UI/GameBoard")
//   screen_tool --screenshot NAME --lang zh|zht|en FILE
//                                                  draw one source's layout ("UI/GameBoard",
//                                                  "Menu"; "ui-kit": every sprite of the atlas)
//   screen_tool --screenshots DIR                  every source in zh and en: DIR/<Name>-zh.png
//
// Pictures are drawn by the OpenGL back end (under xvfb-run when there is no display) at the
// 1080x1920 reference and saved at 540x960: the layout without its screen code, labels in the
// language asked (code-filled ones with their first sample), with the sources' "shot" overrides.
//
// A source with a problem is never expanded. A source naming a type this build does not register
// waits (listed with its first missing type) and writes nothing. The output depends on nothing but
// the sources, the atlas and the font: running it twice gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/file_system.h"
#include "engine/ui/ui_module.h"
#include "tools/screen/screen_shot.h"
#include "tools/screen/screen_source.h"

namespace {

namespace fs = std::filesystem;

int Usage(const char* bad) {
    std::fprintf(stderr,
                 "usage: screen_tool [--check] [--src DIR] [--assets DIR] | --widgets NAME |\n"
                 "       --screenshot NAME --lang zh|zht|en FILE | --screenshots DIR\n"
                 "unknown or incomplete option \"%s\"\n",
                 bad);
    return 2;
}

int Run(const fs::path& src, const fs::path& assets, bool check, const std::string& widgets) {
    const std::shared_ptr<const Engine::UI::Font> font = Engine::UI::LoadCjkFont();
    if (!font) {
        std::fprintf(stderr, "screen_tool: the font wqy-microhei is not installed\n");
        return 1;
    }
    const ScreenTool::Generated g = ScreenTool::GenerateAll(src, assets, font);
    if (!widgets.empty()) {
        const auto it = g.bySource.find("templates/" + widgets + ".json");
        if (it == g.bySource.end()) {
            std::fprintf(stderr, "screen_tool: no source templates/%s.json\n", widgets.c_str());
            return 1;
        }
        std::fputs(ScreenTool::WidgetLines(it->second).c_str(), stdout);
        return 0;
    }
    for (const std::string& p : g.problems)
        std::printf("problem: %s\n", p.c_str());
    for (const auto& [source, type] : g.waiting)
        std::printf("waiting: %s (for %s)\n", source.c_str(), type.c_str());
    int differing = 0;
    std::set<std::string> made;
    for (const auto& [rel, bytes] : g.files) {
        made.insert(rel);
        const fs::path p = assets / rel;
        if (fs::exists(p) && Engine::FileSystem::ReadAllText(p) == bytes) continue;
        ++differing;
        if (check) {
            std::printf("differs: %s\n", rel.c_str());
            continue;
        }
        fs::create_directories(p.parent_path());
        Engine::FileSystem::WriteAllBytes(p, bytes);
    }
    // A generated file whose source is gone is stale; a waiting source's output is not.
    const std::set<std::string> outputs(g.outputs.begin(), g.outputs.end());
    for (const char* dir : {"Resources", "Scenes"}) {
        if (!fs::exists(assets / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(assets / dir)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = fs::relative(e.path(), assets).generic_string();
            if (!ScreenTool::IsGenerated(rel) || made.count(rel) || outputs.count(rel)) continue;
            ++differing;
            if (check) {
                std::printf("stale: %s\n", rel.c_str());
            } else {
                fs::remove(e.path());
            }
        }
    }
    std::printf("screen_tool: %zu files, %zu waiting, %zu problems, %d %s\n", g.files.size(),
                g.waiting.size(), g.problems.size(), differing,
                check ? "differing" : "written or removed");
    if (!g.problems.empty()) return 1;
    return check && differing > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path src = "ui-src", assets = "assets";
    bool check = false;
    std::string widgets, shot, lang, shotFile, shotDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (a == "--lang" && i + 1 < argc) {
            lang = argv[++i];
        } else if (a == "--screenshots" && i + 1 < argc) {
            shotDir = argv[++i];
        } else if (!shot.empty() && shotFile.empty() && a.rfind("--", 0) != 0) {
            shotFile = argv[i];
        } else if (a == "--check") {
            check = true;
        } else if (a == "--src" && i + 1 < argc) {
            src = argv[++i];
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--widgets" && i + 1 < argc) {
            widgets = argv[++i];
        } else {
            return Usage(argv[i]);
        }
    }
    if (!shot.empty() && (lang.empty() || shotFile.empty())) return Usage("--screenshot");
    try {
        if (!shot.empty() || !shotDir.empty()) {
            if (const int status = ScreenShot::RunUnderXvfb(argc, argv); status >= 0) return status;
            if (!shotDir.empty()) return ScreenShot::RenderAll(src, assets, shotDir);
            return ScreenShot::RenderOne(src, assets, shot, lang, shotFile);
        }
        return Run(src, assets, check, widgets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_tool: %s\n", e.what());
        return 1;
    }
}
