/*
 * Converts text between UTF-8, UTF-16 and UTF-32, and builds case folding, comparison, trimming,
 * splitting and replacing on top. Code that reads UTF-8 by code point goes through DecodeUtf8,
 * which advances a byte position held by the caller, and encoding goes through AppendUtf8, so bad
 * input is treated alike throughout. The ASCII helpers, Split and ReplaceAll work on plain bytes
 * without decoding. The trim functions return views into the caller's text, which must outlive
 * them.
 */
#include "engine/core/text/text_util.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/text/case_fold_table.h"
#include "json/utf8.h"

namespace Engine::Text {

namespace {

bool IsContinuation(unsigned char b) {
    // Continuation bytes have the bit form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3
    // gives 0xC0.
    return (b & 0xC0) == 0x80;
}

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    // `pos` must lie below s.size(); the loops in this file check that before each call.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
    int length = 1;
    const char32_t cp = ZPlugin::Data::Json::Utf8::Decode(
        p, reinterpret_cast<const unsigned char*>(s.data()) + s.size(), length, true);
    pos += static_cast<std::size_t>(length);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    ZPlugin::Data::Json::Utf8::Append(out, cp > 0x10FFFF ? kReplacementChar : cp);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves v = 0xF600, whose upper bits 0x3D give 0xD83D and whose low ten bits
            // 0x200 give 0xDE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only an estimate. A unit can need three bytes, in which case the string grows.
    out.reserve(utf16.size() * 3 / 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        // A high surrogate at the end of the text, or without a low one after it, falls through
        // and is encoded alone.
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low half is already merged into `u`; without this step it would be written a
            // second time.
            ++i;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::u32string Utf8ToUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size())
        out.push_back(DecodeUtf8(utf8, pos));
    return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = DecodeUtf8(text, pos);
        // DecodeUtf8 lets encoded surrogates through, so strict UTF-8 has to reject them here.
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        // A decoded U+FFFD is genuine only when it was spelled as its own three bytes.
        if (cp == kReplacementChar && text.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::size_t CodePointCount(std::string_view utf8) {
    std::size_t n = 0, pos = 0;
    while (pos < utf8.size()) {
        DecodeUtf8(utf8, pos);
        ++n;
    }
    return n;
}

char32_t FoldCase(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    const auto* begin = Detail::kCaseFoldPairs;
    const auto* end = begin + Detail::kCaseFoldPairCount;
    // The binary search depends on the table being sorted by `from`. It yields the first entry not
    // below `cp`, so the equality test that follows tells a real mapping from a mere neighbour.
    const auto* it = std::lower_bound(
        begin, end, cp, [](const Detail::CaseFoldPair& p, char32_t v) { return p.from < v; });
    return (it != end && it->from == cp) ? it->to : cp;
}

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size())
        AppendUtf8(out, FoldCase(DecodeUtf8(utf8, pos)));
    return out;
}

bool EqualsFolded(std::string_view a, std::string_view b) {
    // Each text has its own position because equal characters may differ in byte length, such as
    // the three-byte Kelvin sign and a plain k. Malformed sequences all decode to U+FFFD and so
    // compare equal to each other.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(DecodeUtf8(a, i)) != FoldCase(DecodeUtf8(b, j))) return false;
    }
    // Both must be used up, otherwise "ab" would equal "abc".
    return i == a.size() && j == b.size();
}

namespace {
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
}  // namespace

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    return CompareIgnoreAsciiCase(a, b) == 0;
}

int CompareIgnoreAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        // Folding to lower case also fixes the place of '_' (95), ahead of every letter (97 and
        // up).
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = UpperAscii(c);
    return out;
}

bool IsWhiteSpace(char32_t cp) {
    switch (cp) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            // The second range ends at 0x200A, so the zero-width space U+200B is not trimmed.
            // U+FFFD is not white space either, so trimming stops at malformed bytes.
            return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x2000 && cp <= 0x200A);
    }
}

std::string_view TrimStart(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decodes on a copy of the position, so the first character that is not white space stays
        // in the result.
        std::size_t next = pos;
        if (!IsWhiteSpace(DecodeUtf8(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view TrimEnd(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // Step back to the start of the last code point.
        std::size_t start = end - 1;
        // Goes back at most four bytes, the longest UTF-8 form.
        while (start > 0 && end - start < 4 &&
               IsContinuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        std::size_t probe = start;
        const char32_t cp = DecodeUtf8(text, probe);
        // The forward decode must end exactly at `end`; stray continuation bytes fail this and are
        // kept. For "a" followed by U+3000, end is 4, start moves back to 1, the decode ends at 4,
        // and end becomes 1.
        if (probe != end || !IsWhiteSpace(cp)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    // An empty separator would match at `start` again and again, and the loop would never advance.
    if (separator.empty()) throw std::invalid_argument("Split: empty separator");
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        // Matches do not overlap: "aaa" split at "aa" gives "" and "a". After a trailing separator
        // `start` equals the text size, which find and substr accept, and the last piece is empty.
        start = at + separator.size();
    }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) throw std::invalid_argument("ReplaceAll: empty pattern");
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(from, start);
        if (at == std::string_view::npos) {
            out.append(text.substr(start));
            return out;
        }
        out.append(text.substr(start, at - start));
        out.append(to);
        // The search resumes in the source, not in the output, so replacing "a" by "aa" ends and
        // inserted text is not replaced again.
        start = at + from.size();
    }
}

}  // namespace Engine::Text
