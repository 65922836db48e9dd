// Regular expressions over UTF-8 text (PCRE2 in UTF mode).
//
// Matching is by code point: "[\u4E00-\u9FA5]{2,20}" counts ideographs, not bytes. Patterns
// may write a code point as \uHHHH (four hex digits) as well as \x{HHHH}. \d and \w stay
// ASCII, so a full-width digit never passes for an identity number. IsMatch tests the whole
// input (the pattern is anchored with \A...\z, so "$" cannot accept a trailing line break);
// Search tests for a match anywhere. Invalid UTF-8 in the subject never matches across the bad
// bytes and never fails. A compiled Regex is immutable; matching is safe from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// A pattern that does not compile, or a match that the library gave up on.
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Regex {
public:
    /// Compiles `pattern`; a bad pattern throws RegexError naming the offset and the reason.
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    /// True when the whole of `text` matches.
    bool IsMatch(std::string_view text) const;
    /// True when the pattern matches somewhere in `text`.
    bool Search(std::string_view text) const;

    const std::string& pattern() const { return pattern_; }

private:
    struct Code;
    bool Run(std::string_view text, uint32_t options) const;

    std::string pattern_;
    std::unique_ptr<Code> code_;
};

}  // namespace Engine
