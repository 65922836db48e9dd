#include "engine/core/regex/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>

#include "engine/core/text/text_util.h"

namespace Engine {

namespace {

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Rewrites \uHHHH as \x{HHHH}; every other escape (including an escaped backslash before a
// 'u') is copied unchanged.
std::string TranslateEscapes(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '\\' || i + 1 >= pattern.size()) {
            out.push_back(c);
            continue;
        }
        const char next = pattern[i + 1];
        if (next == 'u' && i + 5 < pattern.size() && IsHex(pattern[i + 2]) &&
            IsHex(pattern[i + 3]) && IsHex(pattern[i + 4]) && IsHex(pattern[i + 5])) {
            out.append("\\x{");
            out.append(pattern.substr(i + 2, 4));
            out.push_back('}');
            i += 5;
        } else {
            out.push_back(c);
            out.push_back(next);
            ++i;
        }
    }
    return out;
}

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "unknown error";
    return reinterpret_cast<const char*>(buffer);
}

}  // namespace

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern) : pattern_(pattern), code_(std::make_unique<Code>()) {
    const std::string source = TranslateEscapes(pattern);
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (!code_->code) {
        throw RegexError("Invalid pattern \"" + pattern_ + "\": " + ErrorText(error) +
                         " at offset " + std::to_string(offset));
    }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Run(std::string_view text, uint32_t options) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
    if (!data) throw std::bad_alloc();
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               0, options, data, nullptr);
    pcre2_match_data_free(data);
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    throw RegexError("Match of \"" + pattern_ + "\" failed: " + ErrorText(rc));
}

// Anchored at both ends as if the pattern were \A(?:...)\z: "$" alone would also accept a
// text that ends in a line break.
bool Regex::IsMatch(std::string_view text) const {
    // With invalid UTF-8 the library anchors to the valid segment, not to the text's end, so
    // "ab\xFFcd" would pass "[a-z]+". A text that is not UTF-8 never matches as a whole.
    if (!Text::IsValidUtf8(text)) return false;
    return Run(text, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

bool Regex::Search(std::string_view text) const {
    return Run(text, 0);
}

}  // namespace Engine
