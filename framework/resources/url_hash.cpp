/*
 * Turns a URL into the signed decimal number that, appended to the caller's prefix, names its
 * cache file.
 */
#include "framework/resources/url_hash.h"

#include "engine/core/text/text_util.h"

namespace ZPlugin::Update {

std::int32_t UrlTextHash(std::string_view url) {
    const std::u16string units = Engine::Text::Utf8ToUtf16(url);
    std::uint32_t first = 5381;
    std::uint32_t second = 5381;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
        first = (first * 33u) ^ units[i];
        // With an odd number of units, the last one goes into `first` alone and `second` stays as
        // it was.
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        second = (second * 33u) ^ units[i + 1];
    }
    return static_cast<std::int32_t>(first + second * 1566083941u);
}

std::string UrlCacheFileName(std::string_view dir, std::string_view url) {
    return std::string(dir) + std::to_string(UrlTextHash(url));
}

}  // namespace ZPlugin::Update
