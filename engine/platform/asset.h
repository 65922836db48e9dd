// Assets and their run-time types.
//
// An asset is an immutable shared value (std::shared_ptr<const T>) made by a loader from bytes,
// whether the bytes come from the built-in store or from a bundle. Every asset class names its
// base with `using AssetBase = ...;` and its type name with `static constexpr kAssetTypeName`,
// so a load can ask for a type and get any asset that is one (a request for the base Asset takes
// anything). Text and bytes assets live here; templates, scenes, textures, clips, fonts and
// materials are declared by their own modules the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

/// The run-time type of an asset class: its name and its base.
class AssetType {
public:
    constexpr AssetType(std::string_view name, const AssetType* base) : name_(name), base_(base) {}
    std::string_view Name() const { return name_; }
    const AssetType* Base() const { return base_; }
    /// True when this type is `other` or derives from it.
    bool IsA(const AssetType& other) const {
        for (const AssetType* t = this; t; t = t->base_)
            if (t == &other) return true;
        return false;
    }

private:
    std::string_view name_;
    const AssetType* base_;
};

/// Base of every asset.
class Asset {
public:
    static constexpr std::string_view kAssetTypeName = "Asset";
    virtual ~Asset() = default;
    /// The asset's name: the last part of its path, without extension.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The run-time type of the most derived class.
    virtual const AssetType& Type() const = 0;

private:
    std::string name_;
};

/// The one AssetType object of an asset class.
template <class T>
const AssetType& AssetTypeOf() {
    static_assert(std::is_base_of_v<Asset, T>, "not an asset class");
    if constexpr (std::is_same_v<T, Asset>) {
        static const AssetType type{T::kAssetTypeName, nullptr};
        return type;
    } else {
        static const AssetType type{T::kAssetTypeName, &AssetTypeOf<typename T::AssetBase>()};
        return type;
    }
}

/// Mixin that implements Type() for an asset class: class Foo : public AssetOf<Foo, Base>.
template <class Self, class Base = Asset>
class AssetOf : public Base {
public:
    using AssetBase = Base;
    using Base::Base;
    const AssetType& Type() const override { return AssetTypeOf<Self>(); }
};

/// An asset was used as a type it is not.
class InvalidCastError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The asset as a T; null stays null, an asset of another type raises InvalidCastError.
template <class T>
std::shared_ptr<const T> AssetCast(const std::shared_ptr<const Asset>& asset) {
    if (!asset) return nullptr;
    if (!asset->Type().IsA(AssetTypeOf<T>()))
        throw InvalidCastError("asset '" + asset->Name() + "' is a " +
                               std::string(asset->Type().Name()) + ", not a " +
                               std::string(T::kAssetTypeName));
    return std::static_pointer_cast<const T>(asset);
}

/// A text or binary data file: configuration, tables, keys, word lists, enciphered text.
class TextAsset : public AssetOf<TextAsset> {
public:
    static constexpr std::string_view kAssetTypeName = "TextAsset";
    explicit TextAsset(std::string data) : data_(std::move(data)) {}
    /// The content as text (UTF-8 by convention).
    const std::string& Text() const { return data_; }
    /// The same content as bytes.
    std::vector<std::uint8_t> Bytes() const { return {data_.begin(), data_.end()}; }
    std::size_t Size() const { return data_.size(); }

private:
    std::string data_;
};

}  // namespace Engine
