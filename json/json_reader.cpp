#include "json/json_reader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "json/number_text.h"
#include "json/utf8.h"

namespace ZPlugin::Data::Json {

namespace {

// Input token codes beside the single characters (the values of the grammar's token names).
constexpr int kNumber = 65537;
constexpr int kTrue = 65538;
constexpr int kFalse = 65539;
constexpr int kNull = 65540;

inline bool IsWhite(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}
inline bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
inline bool EndsNumber(unsigned char c) {
    return c == ',' || c == ']' || c == '}';
}

// Eight bytes of input as one word, the first byte lowest.
inline uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// Whether eight bytes are all decimal digits.
inline bool EightDigits(uint64_t w) {
    return (w & 0xF0F0F0F0F0F0F0F0ull) == 0x3030303030303030ull &&
           ((w + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) == 0x3030303030303030ull;
}

// The value of eight digits (the first byte lowest): pairs, then fours, then all eight.
inline uint64_t EightDigitsValue(uint64_t w) {
    w -= 0x3030303030303030ull;
    w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFull;
    w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFull;
    return (w * 10000 + (w >> 32)) & 0xFFFFFFFFull;
}

inline bool IsCont(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

inline int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string StringReader::ReadToEnd() {
    std::string rest = text_.substr(pos_);
    pos_ = text_.size();
    return rest;
}

JsonReader::JsonReader(std::string json_text) : owned_(std::move(json_text)) {
    p_ = owned_.data();
    end_ = p_ + owned_.size();
    loaded_ = true;
}

JsonReader::JsonReader(TextReader* reader) : source_(reader) {
    if (!reader) throw std::invalid_argument("reader");
}

JsonReader::JsonReader(ViewTag, std::string_view text)
    : p_(text.data()), end_(text.data() + text.size()), loaded_(true) {}

void JsonReader::Load() {
    if (loaded_) return;
    owned_ = source_->ReadToEnd();
    p_ = owned_.data();
    end_ = p_ + owned_.size();
    loaded_ = true;
}

void JsonReader::Close() {
    if (end_of_input_) return;
    end_of_json_ = true;
    end_of_input_ = true;
    source_ = nullptr;  // the caller's reader stays open
}

JScalar JsonReader::Value() const {
    switch (token_) {
        case JsonToken::PropertyName:
        case JsonToken::String:
            return str_;
        case JsonToken::Int:
            return IntValue();
        case JsonToken::Long:
            if (unsigned_) return UnsignedLongValue();
            return LongValue();
        case JsonToken::Float:
            return FloatValue();
        case JsonToken::Double:
            return DoubleValue();
        case JsonToken::Boolean:
            return bool_;
        default:
            return {};
    }
}

// --- lexing ---

void JsonReader::FailAt(const char* p) const {
    std::string ch;
    if (p >= end_) {
        Utf8::Append(ch, 0xFFFF);  // the end of the input
    } else {
        int len = 1;
        Utf8::Append(ch, Utf8::Decode(reinterpret_cast<const unsigned char*>(p),
                                      reinterpret_cast<const unsigned char*>(end_), len));
    }
    throw JsonException::InvalidCharacter(ch);
}

void JsonReader::FailToken() const {
    switch (cur_) {
        case kNumber:
            throw JsonException::InvalidToken("Number");
        case kTrue:
            throw JsonException::InvalidToken("True");
        case kFalse:
            throw JsonException::InvalidToken("False");
        case kNull:
            throw JsonException::InvalidToken("Null");
        default:
            throw JsonException::InvalidToken(std::to_string(cur_));
    }
}

void JsonReader::FailNotProper() {
    throw JsonException("Input doesn't evaluate to proper JSON text");
}

// Next input token into cur_; false at the end of the input.
bool JsonReader::Lex() {
    for (;;) {
        if (p_ >= end_) return false;
        unsigned char c = static_cast<unsigned char>(*p_);
        if (IsWhite(c)) {
            ++p_;
            SkipSpaces();
            continue;
        }
        switch (c) {
            case '"':
                ++p_;
                quote_ = '"';
                cur_ = '"';
                return true;
            case '\'':
                if (!allow_single_quoted_) FailAt(p_);
                ++p_;
                quote_ = '\'';
                cur_ = '"';  // a single-quoted string is a string like any other
                return true;
            case ',':
            case ':':
            case '[':
            case ']':
            case '{':
            case '}':
                ++p_;
                cur_ = c;
                return true;
            case 't':
                ++p_;
                LexKeyword("rue");
                cur_ = kTrue;
                return true;
            case 'f':
                ++p_;
                LexKeyword("alse");
                cur_ = kFalse;
                return true;
            case 'n':
                ++p_;
                LexKeyword("ull");
                cur_ = kNull;
                return true;
            case '/':
                if (!allow_comments_) FailAt(p_);
                SkipComment();
                continue;
            default:
                if (c == '-' || IsDigit(c)) {
                    LexNumber();
                    if (cur_ == kNumber) return true;
                    return false;  // the input ended inside the number: no token
                }
                FailAt(p_);
        }
    }
}

// Indentation comes in long runs of spaces: skip them a word at a time, the last partial word
// in one step too.
void JsonReader::SkipSpaces() {
    while (end_ - p_ >= 8) {
        uint64_t other = LoadWord(p_) ^ 0x2020202020202020ull;  // nonzero bytes: not a space
        if (other != 0) {
            p_ += std::countr_zero(other) / 8;
            return;
        }
        p_ += 8;
    }
    while (p_ < end_ && *p_ == ' ')
        ++p_;
}

void JsonReader::LexKeyword(const char* rest) {
    for (; *rest; ++rest, ++p_) {
        if (p_ >= end_ || *p_ != *rest) FailAt(p_);
    }
}

// A number is complete only when white space (taken with it), ',', ']' or '}' follows. Sets
// cur_ to kNumber, or to 0 when the input ends in digits.
void JsonReader::LexNumber() {
    const char* start = p_;
    const char* p = p_;
    auto at = [&](const char* q) { return q < end_ ? static_cast<unsigned char>(*q) : 256u; };
    auto finish = [&](bool white) {
        num_ = start;
        num_len_ = static_cast<std::size_t>(p - start);
        p_ = white ? p + 1 : p;
        cur_ = kNumber;
    };
    // The significand and the decimal exponent are gathered on the way, so that the common
    // number needs no second look at its text (num_fast_ false: read the text instead).
    uint64_t w = 0;
    int taken = 0;  // significant digits in w, from the first non-zero one
    bool many = false;
    auto digits = [&]() __attribute__((always_inline)) {
        const char* first = p;
        if (w == 0) {
            while (p < end_ && *p == '0')
                ++p;  // leading zeros add nothing
        }
        while (taken <= 11 && end_ - p >= 8) {
            const uint64_t word = LoadWord(p);
            if (!EightDigits(word)) break;
            w = w * 100000000 + EightDigitsValue(word);
            taken += 8;
            p += 8;
        }
        for (; p < end_ && IsDigit(static_cast<unsigned char>(*p)); ++p) {
            if (taken < 19) {
                w = w * 10 + static_cast<unsigned>(*p - '0');
                ++taken;
            } else {
                many = true;
            }
        }
        return static_cast<int>(p - first);
    };
    // How the text goes on after a run of digits (mode 0: integer, 1: fraction, 2: exponent).
    enum { kDone, kFraction, kExponent, kEnd } next = kDone;
    auto after = [&](int mode, bool digitsMayEnd) __attribute__((always_inline)) {
        if (p >= end_) {
            if (!digitsMayEnd) FailAt(p);
            next = kEnd;
            return;
        }
        unsigned c = at(p);
        if (IsWhite(static_cast<unsigned char>(c))) {
            finish(true);
        } else if (EndsNumber(static_cast<unsigned char>(c))) {
            finish(false);
        } else if (c == '.' && mode == 0) {
            next = kFraction;
            return;
        } else if ((c == 'e' || c == 'E') && mode < 2) {
            next = kExponent;
            return;
        } else {
            FailAt(p);
        }
        next = kDone;
    };

    if (*p == '-') {
        ++p;
        unsigned c = at(p);
        if (c > 255 || !IsDigit(static_cast<unsigned char>(c))) FailAt(p);
    }
    if (*p == '0') {
        ++p;
        after(0, false);  // a leading 0 must be followed by something
    } else {
        digits();
        after(0, true);
    }
    num_fraction_ = next == kFraction || next == kExponent;
    int fractionDigits = 0;
    if (next == kFraction) {
        ++p;
        unsigned c = at(p);
        if (c > 255 || !IsDigit(static_cast<unsigned char>(c))) FailAt(p);
        fractionDigits = digits();
        after(1, true);
    }
    int exponent = 0;
    bool exponentDigits = true;
    if (next == kExponent) {
        ++p;
        unsigned c = at(p);
        if (c > 255 || !(IsDigit(static_cast<unsigned char>(c)) || c == '+' || c == '-')) FailAt(p);
        const bool negative = c == '-';
        if (c == '+' || c == '-') ++p;
        const char* first = p;
        for (; p < end_ && IsDigit(static_cast<unsigned char>(*p)); ++p) {
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        }
        exponentDigits = p != first;
        if (negative) exponent = -exponent;
        after(2, true);
    }
    num_w_ = w;
    num_q_ = exponent - fractionDigits;
    num_fast_ = !many && exponentDigits;
    if (next == kEnd) {
        p_ = p;
        cur_ = 0;
    }
}

void JsonReader::SkipComment() {
    ++p_;  // '/'
    if (p_ >= end_) FailAt(p_);
    if (*p_ == '/') {
        while (p_ < end_ && *p_ != '\n')
            ++p_;
        if (p_ < end_) ++p_;
        return;
    }
    if (*p_ != '*') FailAt(p_);
    ++p_;
    for (;;) {
        while (p_ < end_ && *p_ != '*')
            ++p_;
        if (p_ >= end_) return;
        while (p_ < end_ && *p_ == '*')
            ++p_;
        if (p_ >= end_) return;
        if (*p_ == '/') {
            ++p_;
            return;
        }
    }
}

// Advances over plain string text: sixteen (then eight) bytes at a time while they hold neither
// the quote, nor a backslash, nor a byte above 127; then byte by byte, taking valid UTF-8
// sequences. Stops at the quote, a backslash, an ill-formed byte or the end of the input.
void JsonReader::SkipPlain() {
    const char q = quote_;
    const char* p = p_;  // a local: the loop must not store its position on every step
    const char* const end = end_;
#ifdef __SSE2__
    const __m128i quotes = _mm_set1_epi8(q), slashes = _mm_set1_epi8('\\');
#endif
    const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t quotes8 = ones * static_cast<unsigned char>(q), slashes8 = ones * '\\';
    for (;;) {
#ifdef __SSE2__
        // Sixteen bytes at a time: the quote, a backslash or a byte above 127 stops the run.
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stop = _mm_or_si128(
                v, _mm_or_si128(_mm_cmpeq_epi8(v, quotes), _mm_cmpeq_epi8(v, slashes)));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
            if (mask != 0) {
                p += std::countr_zero(mask);
                break;
            }
            p += 16;
        }
#endif
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            uint64_t xq = w ^ quotes8, xs = w ^ slashes8;
            uint64_t hit = (w | ((xq - ones) & ~xq) | ((xs - ones) & ~xs)) & highs;
            if (hit) break;
            p += 8;
        }
        if (p >= end) break;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == static_cast<unsigned char>(q) || c == '\\') break;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Non-ASCII text: sequence after sequence, back to the wide scans at the next ASCII byte
        // (text in other scripts runs many sequences long).
        bool stop = false;
        while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
            c = static_cast<unsigned char>(*p);
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            if (end - p >= 3 && IsCont(u[1])) {
                // The common sequences, checked in place: two bytes, and three bytes led by
                // E1..EC or EE..EF (the leads whose second byte may be any continuation byte).
                if (c >= 0xC2 && c <= 0xDF) {
                    p += 2;
                    continue;
                }
                if (c >= 0xE1 && c <= 0xEF && c != 0xED && IsCont(u[2])) {
                    p += 3;
                    continue;
                }
            }
            int len = 1;
            char32_t cp = Utf8::Decode(u, reinterpret_cast<const unsigned char*>(end), len);
            if (cp == Utf8::kReplacement && !(len == 3 && u[0] == 0xEF)) {  // ill-formed
                stop = true;
                break;
            }
            p += len;
        }
        if (stop) break;
    }
    p_ = p;
}

// The content of the string whose opening quote was the current token, and its closing quote.
void JsonReader::ScanString() {
    str_.clear();
    ScanStringRest();
}

// The same, as a view of the input when the string holds no escape and no ill-formed byte (no
// copy is made then), else of str_. Valid until the next string is scanned.
std::string_view JsonReader::ScanStringView() {
    const char* start = p_;
    SkipPlain();
    if (p_ < end_ && *p_ == quote_) {
        ++p_;
        return std::string_view(start, static_cast<std::size_t>(p_ - 1 - start));
    }
    str_.assign(start, static_cast<std::size_t>(p_ - start));
    ScanStringRest();
    return str_;
}

// Appends the rest of the current string to str_, from p_ on.
void JsonReader::ScanStringRest() {
    const char q = quote_;
    for (;;) {
        const char* run = p_;
        SkipPlain();
        str_.append(run, static_cast<std::size_t>(p_ - run));
        if (p_ >= end_) {
            Close();
            FailNotProper();
        }
        unsigned char c = static_cast<unsigned char>(*p_);
        if (c == static_cast<unsigned char>(q)) {
            ++p_;
            return;
        }
        if (c >= 0x80) {
            int len = 1;
            Utf8::Decode(reinterpret_cast<const unsigned char*>(p_),
                         reinterpret_cast<const unsigned char*>(end_), len);
            Utf8::Append(str_, Utf8::kReplacement);
            p_ += len;
            continue;
        }
        ++p_;  // the backslash
        if (p_ >= end_) FailAt(p_);
        switch (*p_) {
            case '"':
            case '\'':
            case '/':
            case '\\':
                str_.push_back(*p_);
                break;
            case 'b':
                str_.push_back('\b');
                break;
            case 'f':
                str_.push_back('\f');
                break;
            case 'n':
                str_.push_back('\n');
                break;
            case 'r':
                str_.push_back('\r');
                break;
            case 't':
                str_.push_back('\t');
                break;
            case 'u': {
                ++p_;
                auto hex4 = [&](const char* at, bool fail) -> int {
                    int v = 0;
                    for (int i = 0; i < 4; ++i) {
                        if (at + i >= end_) {
                            if (!fail) return -1;
                            Close();
                            FailNotProper();
                        }
                        int h = HexValue(static_cast<unsigned char>(at[i]));
                        if (h < 0) {
                            if (!fail) return -1;
                            FailAt(at + i);
                        }
                        v = v * 16 + h;
                    }
                    return v;
                };
                char32_t unit = static_cast<char32_t>(hex4(p_, true));
                p_ += 4;
                // Two escapes that form a surrogate pair join into one code point; an unpaired
                // unit is kept on its own (the writer gives it back as the same escape).
                if (unit >= 0xD800 && unit <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' &&
                    p_[1] == 'u') {
                    int low = hex4(p_ + 2, false);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        unit = 0x10000 + ((unit - 0xD800) << 10) +
                               (static_cast<char32_t>(low) - 0xDC00);
                        p_ += 6;
                    }
                }
                Utf8::Append(str_, unit);
                continue;
            }
            default:
                FailAt(p_);
        }
        ++p_;
    }
}

// --- numbers (always the invariant form) ---

void JsonReader::ProcessNumber(std::string_view text, bool fraction) {
    unsigned_ = false;
    if (fraction) {
        double d;
        if ((num_fast_ && NumberText::DecimalToDouble(num_w_, num_q_, text.front() == '-', d)) ||
            NumberText::ParseDouble(text, d)) {
            // Nearest double, then nearest float; a float only while it stays finite.
            float f = static_cast<float>(d);
            if (!std::isinf(f)) {
                token_ = JsonToken::Float;
                double_ = f;
            } else {
                token_ = JsonToken::Double;
                double_ = d;
            }
            return;
        }
        // "1e+", or beyond the double range: no integer reading either.
        token_ = JsonToken::Int;
        int_ = 0;
        return;
    }
    bool neg = text.front() == '-';
    std::size_t i = neg ? 1 : 0;
    uint64_t acc = 0;
    bool overflow = false;
    if (text.size() - i <= 19) {
        // Nineteen digits always fit in 64 bits.
        for (; i < text.size(); ++i)
            acc = acc * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    for (; i < text.size(); ++i) {
        uint64_t d = static_cast<uint64_t>(text[i] - '0');
        if (acc > (UINT64_MAX - d) / 10) {
            overflow = true;
            break;
        }
        acc = acc * 10 + d;
    }
    if (overflow) {
        token_ = JsonToken::Int;
        int_ = 0;
    } else if (!neg) {
        if (acc <= INT32_MAX) {
            token_ = JsonToken::Int;
            int_ = static_cast<int64_t>(acc);
        } else if (acc <= INT64_MAX) {
            token_ = JsonToken::Long;
            int_ = static_cast<int64_t>(acc);
        } else {
            token_ = JsonToken::Long;
            int_ = static_cast<int64_t>(acc);
            unsigned_ = true;
        }
    } else {
        if (acc <= uint64_t(INT32_MAX) + 1) {
            token_ = JsonToken::Int;
            int_ = -static_cast<int64_t>(acc);
        } else if (acc <= uint64_t(INT64_MAX) + 1) {
            token_ = JsonToken::Long;
            int_ = static_cast<int64_t>(uint64_t(0) - acc);
        } else {
            token_ = JsonToken::Int;
            int_ = 0;
        }
    }
}

// --- parsing ---

// After a terminal that gives no token (',' ':'): the next input token must exist.
bool JsonReader::Advance() {
    if (!Lex()) {
        Close();
        FailNotProper();
    }
    return true;
}

// After a terminal that completes a token: read the next input token at once, as the grammar's
// one-token look-ahead does.
bool JsonReader::Complete() {
    if (!Lex()) {
        Close();
        if (state_ == State::Done) return true;
        FailNotProper();
    }
    if (state_ == State::Done) end_of_json_ = true;
    return true;
}

void JsonReader::AfterValue() {
    state_ = stack_.back() ? State::ArrayRest : State::ObjectRest;
}

bool JsonReader::Open(bool array) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxDepth))
        throw JsonException("Input nesting too deep in input string");
    stack_.push_back(array ? 1 : 0);
    token_ = array ? JsonToken::ArrayStart : JsonToken::ObjectStart;
    state_ = array ? State::ArrayFirst : State::ObjectFirst;
    return Complete();
}

bool JsonReader::CloseContainer() {
    bool array = stack_.back() != 0;
    stack_.pop_back();
    token_ = array ? JsonToken::ArrayEnd : JsonToken::ObjectEnd;
    if (stack_.empty()) {
        state_ = State::Done;
    } else {
        AfterValue();
    }
    return Complete();
}

bool JsonReader::ReadValue() {
    switch (cur_) {
        case '"':
            token_ = JsonToken::String;
            ScanString();
            break;
        case '[':
            return Open(true);
        case '{':
            return Open(false);
        case kNumber:
            ProcessNumber(std::string_view(num_, num_len_), num_fraction_);
            break;
        case kTrue:
            token_ = JsonToken::Boolean;
            bool_ = true;
            break;
        case kFalse:
            token_ = JsonToken::Boolean;
            bool_ = false;
            break;
        case kNull:
            token_ = JsonToken::Null;
            break;
        default:
            FailToken();
    }
    AfterValue();
    return Complete();
}

bool JsonReader::Read() {
    if (end_of_input_) return false;
    if (end_of_json_) {
        end_of_json_ = false;
        stack_.clear();
        state_ = State::Text;
    }
    token_ = JsonToken::None;
    unsigned_ = false;
    if (!read_started_) {
        read_started_ = true;
        Load();
        if (!Lex()) {
            Close();
            return false;
        }
    }
    for (;;) {
        switch (state_) {
            case State::Text:
                if (cur_ == '[') return Open(true);
                if (cur_ == '{') return Open(false);
                FailToken();
            case State::ArrayFirst:
                if (cur_ == ']') return CloseContainer();
                return ReadValue();
            case State::ArrayValue:
            case State::ObjectValue:
                return ReadValue();
            case State::ArrayRest:
                if (cur_ == ',') {
                    state_ = State::ArrayValue;
                    Advance();
                    continue;
                }
                if (cur_ == ']') return CloseContainer();
                FailToken();
            case State::ObjectFirst:
                if (cur_ == '}') return CloseContainer();
                [[fallthrough]];
            case State::ObjectName:
                if (cur_ == '"') {
                    token_ = JsonToken::PropertyName;
                    ScanString();
                    state_ = State::ObjectColon;
                    return Complete();
                }
                FailToken();
            case State::ObjectColon:
                if (cur_ == ':') {
                    state_ = State::ObjectValue;
                    Advance();
                    continue;
                }
                FailToken();
            case State::ObjectRest:
                if (cur_ == ',') {
                    state_ = State::ObjectName;
                    Advance();
                    continue;
                }
                if (cur_ == '}') return CloseContainer();
                FailToken();
            case State::Done:
                return false;
        }
    }
}

// --- trees ---

JTokenPtr JToken::ParseToken(JsonReader& r) {
    switch (r.token_) {
        case JsonToken::Null:
            return JNull::New();
        case JsonToken::String:
            return JString::New(r.str_);
        case JsonToken::Boolean:
            return JBool::New(r.bool_);
        case JsonToken::Int:
            return JInt::New(r.IntValue());
        case JsonToken::Float:
            return JFloat::New(r.FloatValue());
        case JsonToken::Double:
            return JDouble::New(r.DoubleValue());
        case JsonToken::Long:
            // Integers from 2^63 up to 2^64 keep their magnitude as the nearest double.
            if (r.unsigned_) return JDouble::New(static_cast<double>(r.UnsignedLongValue()));
            return JLong::New(r.LongValue());
        case JsonToken::ArrayStart: {
            // Items gather on the reader's scratch stack, so each array is sized once.
            JArrayPtr a = JArray::New();
            const std::size_t base = r.items_.size();
            for (;;) {
                if (!r.Read() || r.token_ == JsonToken::ArrayEnd) break;
                JTokenPtr item = ParseToken(r);
                if (!item) break;
                r.items_.push_back(std::move(item));
            }
            a->items_.assign(std::make_move_iterator(r.items_.begin() + base),
                             std::make_move_iterator(r.items_.end()));
            r.items_.resize(base);
            return a;
        }
        case JsonToken::ObjectStart: {
            JObjectPtr o = JObject::New();
            const std::size_t base = r.members_.size();
            for (;;) {
                if (!r.Read() || r.token_ == JsonToken::ObjectEnd) break;
                if (r.token_ != JsonToken::PropertyName) continue;
                detail::KeyRef name = detail::KeyRef::Make(r.str_);
                if (!r.Read()) break;
                JTokenPtr value = ParseToken(r);
                if (!value) break;
                r.members_.emplace_back(std::move(name), std::move(value));
            }
            o->StoreParsed(r.members_.data() + base, r.members_.size() - base, r.table_);
            r.members_.resize(base);
            return o;
        }
        default:
            return nullptr;
    }
}

// Reads the next input token after a consumed one; the input may only end right after the
// document's closing bracket.
void JsonReader::Next(bool closesDocument) {
    // Most tokens are punctuation or a string that follows the last token at once or after one
    // space: take those here, the rest through the full lexer.
    if (end_ - p_ >= 2) {
        if (*p_ == ' ') ++p_;
        switch (*p_) {
            case ',':
            case ':':
            case '[':
            case ']':
            case '{':
            case '}':
                cur_ = *p_++;
                return;
            case '"':
                ++p_;
                quote_ = '"';
                cur_ = '"';
                return;
            default:
                break;
        }
    }
    if (!Lex()) {
        Close();
        if (!closesDocument) FailNotProper();
    }
}

JTokenPtr JsonReader::BuildDocument() {
    read_started_ = true;
    if (!Lex()) {
        Close();
        return nullptr;
    }
    if (cur_ == '[') return BuildArray(0);
    if (cur_ == '{') return BuildObject(0);
    FailToken();
}

JTokenPtr JsonReader::BuildValue(std::size_t depth) {
    JTokenPtr t;
    switch (cur_) {
        case '"':
            t = JString::New(std::string(ScanStringView()));
            break;
        case '[':
            return BuildArray(depth);
        case '{':
            return BuildObject(depth);
        case kNumber:
            ProcessNumber(std::string_view(num_, num_len_), num_fraction_);
            switch (token_) {
                case JsonToken::Int:
                    t = JInt::New(IntValue());
                    break;
                case JsonToken::Float:
                    t = JFloat::New(FloatValue());
                    break;
                case JsonToken::Double:
                    t = JDouble::New(DoubleValue());
                    break;
                default:
                    // Integers from 2^63 up to 2^64 keep their magnitude as the nearest double.
                    if (unsigned_) {
                        t = JDouble::New(static_cast<double>(UnsignedLongValue()));
                    } else {
                        t = JLong::New(LongValue());
                    }
                    break;
            }
            break;
        case kTrue:
            t = JBool::New(true);
            break;
        case kFalse:
            t = JBool::New(false);
            break;
        case kNull:
            t = JNull::New();
            break;
        default:
            FailToken();
    }
    Next(false);  // a value stands inside a container
    return t;
}

JTokenPtr JsonReader::BuildArray(std::size_t depth) {
    if (depth >= static_cast<std::size_t>(kMaxDepth))
        throw JsonException("Input nesting too deep in input string");
    Next(false);
    JArrayPtr a = JArray::New();
    const std::size_t base = items_.size();
    if (cur_ != ']') {
        for (;;) {
            items_.push_back(BuildValue(depth + 1));
            if (cur_ == ',') {
                Next(false);
                continue;
            }
            if (cur_ == ']') break;
            FailToken();
        }
    }
    a->items_.assign(std::make_move_iterator(items_.begin() + base),
                     std::make_move_iterator(items_.end()));
    items_.resize(base);
    Next(depth == 0);
    return a;
}

detail::KeyRef JsonReader::MemberName(std::string_view text) {
    if (names_.empty()) names_.resize(kNames);
    // A light hash is enough here: a clash only costs a copy, and the text is compared anyway.
    const std::size_t n = text.size();
    uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, text.data(), 8);
        std::memcpy(&b, text.data() + n - 8, 8);
        h ^= a * 0xFF51AFD7ED558CCDull ^ b;
    } else {
        for (char c : text)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    detail::KeyRef& slot = names_[(h >> 40) & (kNames - 1)];
    if (!slot || slot.text() != text) slot = detail::KeyRef::Make(text);
    return slot;
}

JTokenPtr JsonReader::BuildObject(std::size_t depth) {
    if (depth >= static_cast<std::size_t>(kMaxDepth))
        throw JsonException("Input nesting too deep in input string");
    Next(false);
    JObjectPtr o = JObject::New();
    const std::size_t base = members_.size();
    if (cur_ != '}') {
        for (;;) {
            if (cur_ != '"') FailToken();
            detail::KeyRef name = MemberName(ScanStringView());
            Next(false);
            if (cur_ != ':') FailToken();
            Next(false);
            JTokenPtr value = BuildValue(depth + 1);
            members_.emplace_back(std::move(name), std::move(value));
            if (cur_ == ',') {
                Next(false);
                continue;
            }
            if (cur_ == '}') break;
            FailToken();
        }
    }
    o->StoreParsed(members_.data() + base, members_.size() - base, table_);
    members_.resize(base);
    Next(depth == 0);
    return o;
}

JTokenPtr JToken::Parse(std::string_view json) {
    JsonReader r(JsonReader::ViewTag{}, json);
    // The builder's scratch stacks keep their capacity from one document to the next.
    thread_local JsonReader::Scratch scratch;
    struct Lend {
        JsonReader& r;
        explicit Lend(JsonReader& reader) : r(reader) { r.SwapScratch(scratch); }
        ~Lend() {
            r.SwapScratch(scratch);
            scratch.Clear();
        }
    } lend(r);
    return r.BuildDocument();
}

JTokenPtr JToken::OptParse(std::string_view json, JTokenPtr def) {
    try {
        return Parse(json);
    } catch (...) {
        return def;
    }
}

JObjectPtr JObject::Parse(std::string_view json) {
    JTokenPtr t = JToken::Parse(json);
    return t ? t->GetObject() : nullptr;
}

JObjectPtr JObject::OptParse(std::string_view json) {
    JObjectPtr o = OptParse(json, nullptr);
    return o ? o : New();
}

JObjectPtr JObject::OptParse(std::string_view json, JObjectPtr def) {
    JTokenPtr t = JToken::OptParse(json, nullptr);
    JObjectPtr o = t ? t->GetObject() : nullptr;
    return o ? o : def;
}

JArrayPtr JArray::Parse(std::string_view json) {
    JTokenPtr t = JToken::Parse(json);
    return t ? t->GetArray() : nullptr;
}

JArrayPtr JArray::OptParse(std::string_view json) {
    JArrayPtr a = OptParse(json, nullptr);
    return a ? a : New();
}

JArrayPtr JArray::OptParse(std::string_view json, JArrayPtr def) {
    JTokenPtr t = JToken::OptParse(json, nullptr);
    JArrayPtr a = t ? t->GetArray() : nullptr;
    return a ? a : def;
}

}  // namespace ZPlugin::Data::Json
