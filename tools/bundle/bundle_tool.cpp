// bundle_tool: writes and inspects asset bundles (patches, test fixtures, fuzz seeds).
//
//   bundle_tool pack OUT INPUT...   INPUT is FILE (an asset named after the file without its
//                                   extension, typed by the extension), NAME=FILE (the asset
//                                   NAME), or scene:PATH=FILE (a scene under PATH)
//   bundle_tool list BUNDLE         one line per record: kind, type, size, name
//   bundle_tool extract BUNDLE NAME OUT
//
// Exit status 0 on success, 1 on bad input (with the reason on stderr), 2 on bad usage.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/asset_bundle.h"
#include "engine/platform/bundle_writer.h"
#include "engine/platform/file_system.h"

namespace fs = std::filesystem;
namespace FileSystem = Engine::FileSystem;

namespace {

int Usage() {
    std::cerr << "usage: bundle_tool pack OUT [FILE | NAME=FILE | scene:PATH=FILE]...\n"
                 "       bundle_tool list BUNDLE\n"
                 "       bundle_tool extract BUNDLE NAME OUT\n";
    return 2;
}

std::string TypeOf(const fs::path& file) {
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    return Engine::AsciiLower(ext);
}

int Pack(const std::string& out, const std::vector<std::string>& inputs) {
    Engine::BundleWriter writer;
    for (const std::string& input : inputs) {
        const bool scene = input.rfind("scene:", 0) == 0;
        const std::string entry = scene ? input.substr(6) : input;
        const std::size_t eq = entry.find('=');
        const fs::path file =
            eq == std::string::npos ? fs::path(entry) : fs::path(entry.substr(eq + 1));
        const std::string content = FileSystem::ReadAllText(file);
        if (scene) {
            if (eq == std::string::npos)
                throw std::invalid_argument("scene needs PATH=FILE: " + input);
            writer.AddScene(entry.substr(0, eq), TypeOf(file), content);
        } else {
            const std::string name =
                eq == std::string::npos ? file.stem().string() : entry.substr(0, eq);
            writer.AddAsset(name, TypeOf(file), content);
        }
    }
    FileSystem::WriteAllBytes(out, writer.Build());
    return 0;
}

std::shared_ptr<Engine::AssetBundle> Open(const std::string& path) {
    return Engine::AssetBundle::LoadFromMemory(FileSystem::ReadAllText(path));
}

int List(const std::string& path) {
    auto bundle = Open(path);
    for (const auto& r : bundle->Records())
        std::cout << (r.kind == Engine::BundleFormat::Kind::Scene ? "scene" : "asset") << ' '
                  << r.type << ' ' << r.size << ' ' << r.name << '\n';
    return 0;
}

int Extract(const std::string& path, const std::string& name, const std::string& out) {
    auto bundle = Open(path);
    for (const auto& r : bundle->Records()) {
        if (Engine::AsciiLower(r.name) == Engine::AsciiLower(name)) {
            FileSystem::WriteAllBytes(out, bundle->Content(r));
            return 0;
        }
    }
    std::cerr << "bundle_tool: no record '" << name << "' in " << path << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 2 && args[0] == "pack")
            return Pack(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        if (args.size() == 2 && args[0] == "list") return List(args[1]);
        if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "bundle_tool: " << e.what() << '\n';
        return 1;
    }
}
