// patch_tool: makes downloaded-patch files for the resource loader.
//
//   patch_tool OUTDIR RESOURCE_PATH=FILE...
//
// Each pair writes OUTDIR/<RESOURCE_PATH with "/" as "_!_">, a bundle holding
// FILE's content as the asset named after the path's last part, typed by
// FILE's extension ("UI/Shop=build/Shop.json" -> OUTDIR/UI_!_Shop). Prints one
// line per patch: file name, size in bytes, MD5 (for the patch index).
//
// Exit status 0 on success, 1 on bad input (with the reason on stderr), 2 on bad usage.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/platform/file_system.h"
#include "framework/crypto/md5_util.h"
#include "framework/resources/patch_writer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: patch_tool OUTDIR RESOURCE_PATH=FILE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
            std::cerr << "patch_tool: expected RESOURCE_PATH=FILE, got \"" << arg << "\"\n";
            return 2;
        }
        try {
            const auto file =
                ZPlugin::Update::PatchWriter::Write(out, arg.substr(0, eq), arg.substr(eq + 1));
            std::cout << file.filename().string() << ' ' << std::filesystem::file_size(file) << ' '
                      << ZPlugin::Security::MD5Util::GetMD5ForFile(file) << '\n';
        } catch (const std::exception& e) {
            std::cerr << "patch_tool: " << arg << ": " << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}
