// flatten_tool: expands nested template instances into plain scene and template files.
//
//   flatten_tool <source-root> <output-root> [<file>...]
//
// Every .json file under <source-root> (or only the files named, relative to it) is flattened and
// written to the same relative path under <output-root>. A nested template's resource path
// "Prefabs/Cars/Car1R" names the source file <source-root>/Prefabs/Cars/Car1R.json. Any error
// (a missing template, a cycle, an override that names nothing, malformed JSON) stops the tool
// with a message and exit status 1, so a build that ships broken data fails.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/template_flattener.h"
#include "json/jtoken.h"

namespace fs = std::filesystem;
using namespace ZPlugin::Data::Json;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

JObjectPtr ParseObject(const fs::path& p) {
    JTokenPtr t = JToken::Parse(ReadFile(p));
    if (!t || !t->IsObject()) throw std::runtime_error(p.string() + ": not a JSON object");
    return t->AsObject();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: flatten_tool <source-root> <output-root> [<file>...]\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    try {
        std::vector<fs::path> files;
        for (int i = 3; i < argc; ++i)
            files.emplace_back(argv[i]);
        if (files.empty()) {
            for (const auto& e : fs::recursive_directory_iterator(source)) {
                if (e.is_regular_file() && e.path().extension() == ".json") {
                    files.push_back(fs::relative(e.path(), source));
                }
            }
        }
        Engine::TemplateFlattener flattener([&](const std::string& path) -> JObjectPtr {
            const fs::path p = source / (path + ".json");
            // Resource paths come from the data being built; keep them inside the source tree.
            const fs::path canonical = fs::weakly_canonical(p);
            const fs::path root = fs::weakly_canonical(source);
            auto rel = canonical.lexically_relative(root);
            if (rel.empty() || *rel.begin() == "..") return nullptr;
            return fs::exists(p) ? ParseObject(p) : nullptr;
        });
        for (const fs::path& rel : files) {
            JObjectPtr flat = flattener.Flatten(ParseObject(source / rel), rel.generic_string());
            const fs::path out = output / rel;
            fs::create_directories(out.parent_path());
            std::ofstream o(out, std::ios::binary | std::ios::trunc);
            o << flat->ToFormatString() << "\n";
            if (!o) throw std::runtime_error("cannot write " + out.string());
        }
        std::cout << "flattened " << files.size() << " file(s)\n";
    } catch (const std::exception& e) {
        std::cerr << "flatten_tool: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
