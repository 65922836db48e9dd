// Development key material for tests, installed in place of the store's key
// assets for the life of the object.
#pragma once

#include <map>
#include <string>

#include "framework/crypto/key_asset.h"

namespace FrameworkTest {

class TestKeys {
public:
    TestKeys() {
        ZPlugin::Security::SetKeyAssetLoader(
            [](std::string_view name) -> std::optional<ZPlugin::Security::KeyMaterial> {
                if (name == "AESKey") return ZPlugin::Security::KeyMaterial{kAesKey, kAesIv};
                if (name == "DESKey") return ZPlugin::Security::KeyMaterial{kDesKey, kDesIv};
                return std::nullopt;
            });
    }
    ~TestKeys() { ZPlugin::Security::SetKeyAssetLoader({}); }
    TestKeys(const TestKeys&) = delete;
    TestKeys& operator=(const TestKeys&) = delete;

    static constexpr const char* kAesKey = "0123456789abcdef";
    static constexpr const char* kAesIv = "fedcba9876543210";
    static constexpr const char* kDesKey = "12345678";
    static constexpr const char* kDesIv = "abcdefgh";
};

}  // namespace FrameworkTest
