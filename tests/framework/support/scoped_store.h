// A built-in store over a test folder, installed while the object lives both
// as the resource loader's store and as the resolver of assets that other
// assets name (an atlas's texture).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/asset_store.h"
#include "engine/reflect/field_codec.h"
#include "framework/resources/res_manager.h"

namespace FrameworkTest {

class ScopedStore {
public:
    explicit ScopedStore(const std::filesystem::path& root)
        : store_(std::make_unique<Engine::AssetStore>(root)) {
        ZPlugin::Update::ResManager::UseBuiltInStore(store_.get());
        Engine::SetAssetResolver(
            [store = store_.get()](const std::string& path, const Engine::AssetType& type) {
                return store->Load(path, type);
            });
    }
    ~ScopedStore() {
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Engine::SetAssetResolver([](const std::string& path, const Engine::AssetType& type) {
            return Engine::AssetStore::Main().Load(path, type);
        });
    }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

private:
    std::unique_ptr<Engine::AssetStore> store_;
};

}  // namespace FrameworkTest
