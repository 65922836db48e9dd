// ASCII-only case folding: resource and bundle names ignore ASCII letter case and nothing else
// (no locale, no Unicode folding), so the result never depends on the machine.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// `text` with A-Z turned into a-z; every other byte unchanged.
inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace Engine
