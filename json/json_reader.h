// JsonReader: a pull reader over JSON text. Each Read() gives the next structural token (start
// or end of an object or array, a property name, or a scalar with its value).
//
// The accepted language is JSON with a few leniencies that the system's texts use: line and
// block comments, strings in single quotes, the escaped single quote, and an exponent sign
// without digits ("1e+" reads as the integer 0). The top level must be an object or an array,
// and a number is only complete once white space, ',', ']' or '}' follows it, so a bare number
// at the very end of the input yields nothing. Numbers are read in the invariant form: a text
// with a fraction or an exponent is a Float unless it overflows the float range (then Double).
// Several texts may follow each other in one input; EndOfJson tells when one is complete.
// Nesting deeper than 1,000 levels fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/jtoken.h"

namespace ZPlugin::Data::Json {

/// Tokens of the pull reader.
enum class JsonToken : int {
    None = 0,
    ObjectStart = 1,
    PropertyName = 2,
    ObjectEnd = 3,
    ArrayStart = 4,
    ArrayEnd = 5,
    Int = 6,
    Long = 7,
    Float = 8,
    Double = 9,
    String = 10,
    Boolean = 11,
    Null = 12,
};

/// A source of text for the reader.
class TextReader {
public:
    virtual ~TextReader() = default;
    /// The rest of the text.
    virtual std::string ReadToEnd() = 0;
    virtual void Close() {}
};

/// A text reader over a string.
class StringReader final : public TextReader {
public:
    explicit StringReader(std::string text) : text_(std::move(text)) {}
    std::string ReadToEnd() override;

private:
    std::string text_;
    std::size_t pos_ = 0;
};

class JsonReader {
public:
    /// Reads the given text (the reader keeps its own copy).
    explicit JsonReader(std::string json_text);
    /// Reads from the caller's text reader, which Close() does not close (std::invalid_argument
    /// "reader" when null).
    explicit JsonReader(TextReader* reader);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    /// Advances to the next token; false at the end of the input. Fails with JsonException.
    bool Read();
    /// Ends the input.
    void Close();

    /// The token of the last successful Read.
    JsonToken Token() const { return token_; }
    /// Its value: the property name or text, the number (a Long token beyond the signed range
    /// carries a uint64_t), the boolean; monostate otherwise.
    JScalar Value() const;

    bool EndOfInput() const { return end_of_input_; }
    bool EndOfJson() const { return end_of_json_; }
    /// Kept for the object mapper; the reader itself never consults it.
    bool SkipNonMembers() const { return skip_non_members_; }
    void SetSkipNonMembers(bool v) { skip_non_members_ = v; }
    bool AllowComments() const { return allow_comments_; }
    void SetAllowComments(bool v) { allow_comments_ = v; }
    bool AllowSingleQuotedStrings() const { return allow_single_quoted_; }
    void SetAllowSingleQuotedStrings(bool v) { allow_single_quoted_ = v; }

    /// Typed views of Value() for the current token.
    const std::string& StringValue() const { return str_; }
    bool BoolValue() const { return bool_; }
    int32_t IntValue() const { return static_cast<int32_t>(int_); }
    int64_t LongValue() const { return int_; }
    /// A Long token whose value lies beyond the signed 64-bit range.
    bool IsUnsignedLong() const { return unsigned_; }
    uint64_t UnsignedLongValue() const { return static_cast<uint64_t>(int_); }
    float FloatValue() const { return static_cast<float>(double_); }
    double DoubleValue() const { return double_; }

    /// Most levels of nesting accepted.
    static constexpr int kMaxDepth = 1000;

private:
    friend class JToken;
    struct ViewTag {};
    JsonReader(ViewTag, std::string_view text);

    enum class State : uint8_t {
        Text,
        ArrayFirst,
        ArrayValue,
        ArrayRest,
        ObjectFirst,
        ObjectName,
        ObjectColon,
        ObjectValue,
        ObjectRest,
        Done,
    };

    void Load();
    bool Lex();
    inline void SkipSpaces();
    void LexNumber();
    void LexKeyword(const char* rest);
    void SkipComment();
    inline void SkipPlain();
    void ScanString();
    std::string_view ScanStringView();
    void ScanStringRest();
    [[noreturn]] void FailAt(const char* p) const;
    [[noreturn]] void FailToken() const;
    [[noreturn]] static void FailNotProper();
    /// The value of a number's text; `fraction` when it has a fraction or an exponent.
    inline void ProcessNumber(std::string_view text, bool fraction);

    bool Advance();
    bool Complete();
    bool ReadValue();

    // The tree builder behind JToken::Parse: the same lexing and grammar as Read(), token for
    // token and error for error, without handing each token out.
    JTokenPtr BuildDocument();
    JTokenPtr BuildValue(std::size_t depth);
    JTokenPtr BuildArray(std::size_t depth);
    JTokenPtr BuildObject(std::size_t depth);
    inline void Next(bool closesDocument);
    bool Open(bool array);
    bool CloseContainer();
    void AfterValue();

    std::string owned_;
    TextReader* source_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    bool loaded_ = false;

    int cur_ = 0;       // current input token: a character code or a ParserToken value
    char quote_ = '"';  // the quote that opened the current string token
    const char* num_ = nullptr;
    std::size_t num_len_ = 0;
    bool num_fraction_ = false;  // the number has a fraction or an exponent
    // The number's significant digits and decimal exponent, when it has at most 19 of them and
    // its exponent has digits.
    bool num_fast_ = false;
    uint64_t num_w_ = 0;
    int num_q_ = 0;

    State state_ = State::Text;
    std::vector<uint8_t> stack_;  // 1 = array, 0 = object

    JsonToken token_ = JsonToken::None;
    std::string str_;
    int64_t int_ = 0;
    double double_ = 0;
    bool bool_ = false;
    bool unsigned_ = false;

    // Scratch stacks of the tree builder (JToken::ParseToken).
    struct Scratch {
        std::vector<JTokenPtr> items;
        std::vector<std::pair<detail::KeyRef, JTokenPtr>> members;
        std::vector<uint32_t> table;
        std::vector<detail::KeyRef> names;
        /// Empties the stacks; gives the memory back after a very large document.
        void Clear() {
            items.clear();
            members.clear();
            for (auto& n : names)
                n.reset();
            if (items.capacity() > kKeep) std::vector<JTokenPtr>().swap(items);
            if (members.capacity() > kKeep) decltype(members)().swap(members);
            if (table.capacity() > kKeep) std::vector<uint32_t>().swap(table);
        }
        static constexpr std::size_t kKeep = 1 << 16;
    };
    void SwapScratch(Scratch& s) {
        items_.swap(s.items);
        members_.swap(s.members);
        table_.swap(s.table);
        names_.swap(s.names);
    }
    /// The name of a member: documents repeat the same few names, so one parse shares one copy
    /// of each recent name (a small table by hash; a clash just makes a new copy).
    detail::KeyRef MemberName(std::string_view text);
    std::vector<JTokenPtr> items_;
    std::vector<std::pair<detail::KeyRef, JTokenPtr>> members_;
    std::vector<uint32_t> table_;
    std::vector<detail::KeyRef> names_;
    static constexpr std::size_t kNames = 256;

    bool end_of_json_ = false;
    bool end_of_input_ = false;
    bool read_started_ = false;
    bool skip_non_members_ = true;
    bool allow_comments_ = true;
    bool allow_single_quoted_ = true;
};

}  // namespace ZPlugin::Data::Json
