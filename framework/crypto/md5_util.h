// MD5 digests as 32 lower-case hex digits: the stored names of the encrypted
// preferences and the checks of downloaded patch files.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace ZPlugin::Security {

class MD5Util {
public:
    /// MD5 of the text's UTF-8 bytes, lower-case hex.
    static std::string GetMD5(std::string_view text);
    /// MD5 of some bytes, lower-case hex.
    static std::string GetMD5(std::span<const std::uint8_t> bytes);
    /// MD5 of a whole file; Engine::FileError (ENOENT) when it cannot be opened.
    static std::string GetMD5ForFile(const std::filesystem::path& filePath);
    /// Ordinal equality ignoring ASCII letter case (for comparing hex digests).
    static bool EqualIgnoreCase(std::string_view thiz, std::string_view other);
};

}  // namespace ZPlugin::Security
