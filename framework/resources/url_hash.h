// Names of the URL file cache. A cached picture is stored under the caller's
// prefix followed by a 32-bit hash of its URL in decimal. The hash names
// files that stay on the device across updates, so it must never change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ZPlugin::Update {

/// The text hash of a URL, over its UTF-16 code units: two accumulators
/// seeded with 5381 take alternate units as (acc * 33) ^ unit, stopping at
/// the end or at a zero unit; the result is first + second * 1566083941,
/// all wrapping in 32 bits.
std::int32_t UrlTextHash(std::string_view url);

/// `dir` directly followed by the decimal hash (no separator is added).
std::string UrlCacheFileName(std::string_view dir, std::string_view url);

}  // namespace ZPlugin::Update
