// Text helpers shared by the whole engine and game.
//
// Text is UTF-8 in std::string. Where behaviour is defined on UTF-16 code units (JSON escapes,
// text hashes, the word filter) convert with Utf8ToUtf16 / Utf16ToUtf8. Lone surrogates are
// carried through the UTF-8 side in their generalised three-byte form (WTF-8), so a UTF-16
// string that came from outside survives a round trip unchanged. Malformed UTF-8 decodes to
// U+FFFD, one replacement per maximal bad sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Text {

/// Replacement for bytes that form no code point.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// UTF-8 (or WTF-8) to UTF-16 code units.
std::u16string Utf8ToUtf16(std::string_view utf8);
/// UTF-16 code units to UTF-8; a lone surrogate becomes its three-byte WTF-8 form.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// Decodes one code point at `pos` and advances `pos` past it (malformed input gives U+FFFD
/// and advances past the maximal bad prefix). Encoded surrogates (WTF-8) come back as is.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& pos);
/// All code points of a UTF-8 text.
std::u32string Utf8ToUtf32(std::string_view utf8);
/// Appends the UTF-8 (WTF-8 for surrogates) form of one code point; out of range gives U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
std::string Utf32ToUtf8(std::u32string_view text);
/// True when the text is well-formed UTF-8 (no surrogates, no overlong forms).
bool IsValidUtf8(std::string_view text);
/// Number of code points of a UTF-8 text.
std::size_t CodePointCount(std::string_view utf8);

/// Simple (one to one) Unicode case folding of a code point.
char32_t FoldCase(char32_t cp);
/// Simple case folding of every code point of a UTF-8 text.
std::string FoldCase(std::string_view utf8);
/// Equality after simple case folding.
bool EqualsFolded(std::string_view a, std::string_view b);

/// ASCII letters folded, everything else compared byte for byte (hex digests, keys, names).
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
/// Three-way ordinal comparison with ASCII letters folded to lower case: <0, 0 or >0.
int CompareIgnoreAsciiCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

/// True for the code points treated as white space by Trim.
bool IsWhiteSpace(char32_t cp);
/// Removes leading and trailing Unicode white space.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

/// Splits at every occurrence of `separator` (empty: std::invalid_argument). Empty pieces are kept,
/// so "a,,b" gives three pieces and "" gives one empty piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
/// Replaces every occurrence of `from` by `to`, left to right (empty `from`:
/// std::invalid_argument).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace Engine::Text
