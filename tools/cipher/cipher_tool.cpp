// cipher_tool: enciphers and deciphers the build configuration with a DES key asset.
//
//   cipher_tool encrypt KEY_ASSET SOURCE TARGET
//   cipher_tool decrypt KEY_ASSET SOURCE TARGET
//
// KEY_ASSET is a key asset file ({"key": ..., "iv": ...}, as assets/Resources/DESKey.json).
// encrypt reads the readable JSON source, refuses anything that is not a JSON object (the game
// would refuse to start with it) and writes its Base64 DES text; decrypt writes the plain text
// back. The shipped asset is made with
//
//   cipher_tool encrypt assets/Resources/DESKey.json assets-src/ClientConfig.json
//       assets/Resources/ClientConfig.txt   (one line)
//
// Exit status 0 on success, 1 on bad input (with the reason on stderr), 2 on bad usage.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/platform/file_system.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/key_asset.h"
#include "json/jtoken.h"

namespace {

int Usage() {
    std::cerr << "usage: cipher_tool encrypt|decrypt KEY_ASSET SOURCE TARGET\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Usage();
    const std::string mode = argv[1];
    if (mode != "encrypt" && mode != "decrypt") return Usage();
    try {
        const auto material =
            ZPlugin::Security::ParseKeyAsset(Engine::FileSystem::ReadAllText(argv[2]));
        const std::string source = Engine::FileSystem::ReadAllText(argv[3]);
        std::string out;
        if (mode == "encrypt") {
            bool object = false;
            try {
                object = ZPlugin::Data::Json::JObject::Parse(source) != nullptr;
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(argv[3]) + " is not JSON (" + e.what() + ")");
            }
            if (!object) throw std::runtime_error(std::string(argv[3]) + " is not a JSON object");
            out = ZPlugin::Security::DESUtil::Encrypt(source, material.key, material.iv);
        } else {
            out = ZPlugin::Security::DESUtil::Decrypt(source, material.key, material.iv);
        }
        Engine::FileSystem::WriteAllText(argv[4], out);
    } catch (const std::exception& e) {
        std::cerr << "cipher_tool: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
