// The typed and default-typed forms of a loader's Load and LoadAsync, shared
// by UResources and LResources: a loader defines the two by-type operations
// and derives from TypedLoads<itself>.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/platform/asset.h"

namespace ZPlugin::Update {

using AssetCallback = std::function<void(std::shared_ptr<const Engine::Asset>)>;

template <class Loader>
struct TypedLoads {
    /// The asset of any type.
    static std::shared_ptr<const Engine::Asset> Load(std::string_view path) {
        return Loader::Load(path, Engine::AssetTypeOf<Engine::Asset>());
    }
    /// Null stays null; an asset of another type raises Engine::InvalidCastError.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return Engine::AssetCast<T>(Loader::Load(path, Engine::AssetTypeOf<T>()));
    }
    static void LoadAsync(std::string_view path, AssetCallback onDone) {
        Loader::LoadAsync(path, Engine::AssetTypeOf<Engine::Asset>(), std::move(onDone));
    }
    /// `onDone` gets the asset as a T; another type raises InvalidCastError
    /// inside the callback, which is logged.
    template <class T>
    static void LoadAsync(std::string_view path,
                          std::function<void(std::shared_ptr<const T>)> onDone) {
        Loader::LoadAsync(path, Engine::AssetTypeOf<T>(),
                          [onDone = std::move(onDone)](std::shared_ptr<const Engine::Asset> a) {
                              if (onDone) onDone(Engine::AssetCast<T>(a));
                          });
    }
};

}  // namespace ZPlugin::Update
