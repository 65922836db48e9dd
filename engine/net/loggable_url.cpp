/*
 * Reduces an address to scheme, host and port by rebuilding it from checked pieces. A piece that
 * fails its check turns the whole result into the fixed placeholder, so no part of a malformed
 * address is echoed.
 */
#include "engine/net/loggable_url.h"

#include <cctype>

namespace Engine {

namespace {

constexpr std::string_view kHidden = "<address>";

bool IsSchemeChar(char c, bool first) {
    // The cast matters: isalpha and isdigit are undefined for negative values, which bytes above
    // 0x7f can be as plain char.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

bool IsPrintableHostChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
}

}  // namespace

std::string LoggableUrl(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::string(kHidden);
    for (size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(url[i], i == 0)) return std::string(kHidden);
    }
    std::string out;
    out.reserve(colon + 3 + 32);
    for (size_t i = 0; i < colon; ++i) {
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    out += "://";

    // The authority ends at the first "/", "?" or "#"; its user part ends at the last "@".
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Searching from the right cuts a user part that itself holds an "@" as a whole:
    // "u:p@x@Host:81" leaves "Host:81".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    if (authority.empty()) return std::string(kHidden);
    for (char c : authority) {
        if (!IsPrintableHostChar(c)) return std::string(kHidden);
    }
    out += authority;
    return out;
}

}  // namespace Engine
