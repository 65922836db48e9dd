#include "json/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "json/json_exception.h"
#include "json/jtoken.h"
#include "json/number_text.h"
#include "json/utf8.h"

namespace ZPlugin::Data::Json {

namespace {

// 0: written as it is; 1: needs an escape or a UTF-8 decode.
struct EscapeTable {
    unsigned char special[256];
    constexpr EscapeTable() : special() {
        for (int i = 0; i < 256; ++i)
            special[i] = (i < 32 || i > 126 || i == '"' || i == '\\');
    }
};
constexpr EscapeTable kEscape;

// Whether any of eight bytes needs an escape (the table's test, a word at a time).
inline bool AnySpecial(const unsigned char* p) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    uint64_t w;
    std::memcpy(&w, p, 8);
    auto zero = [](uint64_t x) { return (x - ones) & ~x; };  // high bit set in a zero byte
    uint64_t below = (w - ones * 0x20) & ~w;                 // ... in a byte below 32
    return ((w | below | zero(w ^ (ones * 0x7F)) | zero(w ^ (ones * '"')) |
             zero(w ^ (ones * '\\'))) &
            highs) != 0;
}

// The end of the run of bytes from p that need no escape.
inline const unsigned char* PlainRun(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8 && !AnySpecial(p))
        p += 8;
    while (p < end && !kEscape.special[*p])
        ++p;
    return p;
}

constexpr char kHex[] = "0123456789ABCDEF";

template <class Out>
void AppendUnit(Out& out, uint32_t unit) {
    char buf[6] = {'\\',
                   'u',
                   kHex[(unit >> 12) & 15],
                   kHex[(unit >> 8) & 15],
                   kHex[(unit >> 4) & 15],
                   kHex[unit & 15]};
    out.append(buf, 6);
}

// A JSON string: every UTF-16 unit outside 32..126, and the quote and backslash, escaped.
template <class Out>
void AppendQuoted(Out& out, std::string_view str) {
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(str.data());
    const auto* end = p + str.size();
    while (p < end) {
        const unsigned char* run = p;
        p = PlainRun(p, end);
        if (p != run)
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p >= end) break;
        unsigned char c = *p;
        switch (c) {
            case '\b':
                out.append("\\b", 2);
                ++p;
                continue;
            case '\t':
                out.append("\\t", 2);
                ++p;
                continue;
            case '\n':
                out.append("\\n", 2);
                ++p;
                continue;
            case '\f':
                out.append("\\f", 2);
                ++p;
                continue;
            case '\r':
                out.append("\\r", 2);
                ++p;
                continue;
            case '"':
                out.append("\\\"", 2);
                ++p;
                continue;
            case '\\':
                out.append("\\\\", 2);
                ++p;
                continue;
            default:
                break;
        }
        if (c < 0x80) {
            AppendUnit(out, c);
            ++p;
            continue;
        }
        int len = 1;
        char32_t cp = Utf8::Decode(p, end, len, true);
        p += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out.push_back('"');
}

}  // namespace

JsonWriter::JsonWriter() : out_(&own_), has_own_(true) {
    Reset();
}

JsonWriter::JsonWriter(std::string& sb) : out_(&sb) {
    Reset();
}

JsonWriter::JsonWriter(TextWriter* writer) : out_(&own_), text_writer_(writer) {
    if (!writer) throw std::invalid_argument("writer");
    Reset();
}

void JsonWriter::Reset() {
    has_reached_end_ = false;
    ctx_stack_.clear();
    ctx_stack_.push_back(Context{});
    wrote_ = false;
    if (has_own_) own_.clear();
}

void JsonWriter::SetIndentValue(int value) {
    indentation_ = indent_value_ == 0 ? 0 : indentation_ / indent_value_ * value;
    indent_value_ = value;
}

void JsonWriter::FlushToWriter() {
    if (!own_.empty()) {
        text_writer_->Write(own_);
        own_.clear();
    }
}

void JsonWriter::DoValidation(Condition cond) {
    Context& ctx = ctx_stack_.back();
    if (!ctx.expectingValue) ++ctx.count;
    if (!validate_) return;
    if (has_reached_end_) throw JsonException("A complete JSON symbol has already been written");
    switch (cond) {
        case Condition::InArray:
            if (!ctx.inArray) throw JsonException("Can't close an array here");
            break;
        case Condition::InObject:
            if (!ctx.inObject || ctx.expectingValue)
                throw JsonException("Can't close an object here");
            break;
        case Condition::NotAProperty:
            if (ctx.inObject && !ctx.expectingValue) throw JsonException("Expected a property");
            break;
        case Condition::Property:
            if (!ctx.inObject || ctx.expectingValue)
                throw JsonException("Can't add a property here");
            break;
        case Condition::Value:
            if (!ctx.inArray && (!ctx.inObject || !ctx.expectingValue))
                throw JsonException("Can't add a value here");
            break;
    }
}

void JsonWriter::PutNewline(bool addComma) {
    const Context& ctx = ctx_stack_.back();
    if (addComma && !ctx.expectingValue && ctx.count > 1) {
        out_->push_back(',');
        wrote_ = true;
    }
    if (pretty_print_ && wrote_ && !ctx.expectingValue) out_->push_back('\n');
}

void JsonWriter::Put(std::string_view str) {
    if (pretty_print_ && !ctx_stack_.back().expectingValue) out_->append(indentation_, '\t');
    out_->append(str);
    wrote_ = true;
}

void JsonWriter::Put(char c) {
    if (pretty_print_ && !ctx_stack_.back().expectingValue) out_->append(indentation_, '\t');
    out_->push_back(c);
    wrote_ = true;
}

void JsonWriter::PutString(std::string_view str) {
    Put(std::string_view());  // indentation
    AppendQuoted(*out_, str);
}

void JsonWriter::Indent() {
    if (pretty_print_) indentation_ += indent_value_;
}

void JsonWriter::Unindent() {
    if (pretty_print_) indentation_ -= indent_value_;
}

void JsonWriter::WriteObjectStart() {
    DoValidation(Condition::NotAProperty);
    PutNewline(true);
    Put('{');
    ctx_stack_.push_back(Context{0, false, true, false});
    Indent();
    Flush();
}

void JsonWriter::WriteArrayStart() {
    DoValidation(Condition::NotAProperty);
    PutNewline(true);
    Put('[');
    ctx_stack_.push_back(Context{0, true, false, false});
    Indent();
    Flush();
}

// Closing the outermost container leaves its context current, so that a writer without
// validation keeps counting elements for the commas.
void JsonWriter::CloseContext() {
    if (ctx_stack_.size() <= 2) {
        has_reached_end_ = true;
        return;
    }
    ctx_stack_.pop_back();
    ctx_stack_.back().expectingValue = false;
}

void JsonWriter::WriteObjectEnd() {
    DoValidation(Condition::InObject);
    PutNewline(false);
    CloseContext();
    Unindent();
    Put('}');
    Flush();
}

void JsonWriter::WriteArrayEnd() {
    DoValidation(Condition::InArray);
    PutNewline(false);
    CloseContext();
    Unindent();
    Put(']');
    Flush();
}

void JsonWriter::WritePropertyName(std::string_view property_name) {
    DoValidation(Condition::Property);
    PutNewline(true);
    PutString(property_name);
    if (pretty_print_) {
        out_->append(": ");
    } else {
        out_->push_back(':');
    }
    ctx_stack_.back().expectingValue = true;
    Flush();
}

void JsonWriter::Scalar(std::string_view text) {
    DoValidation(Condition::Value);
    PutNewline(true);
    Put(text);
    ctx_stack_.back().expectingValue = false;
    Flush();
}

void JsonWriter::Write(bool value) {
    Scalar(value ? "true" : "false");
}

void JsonWriter::Write(const char* str) {
    if (!str) {
        WriteNull();
    } else {
        Write(std::string_view(str));
    }
}

void JsonWriter::Write(std::string_view str) {
    DoValidation(Condition::Value);
    PutNewline(true);
    PutString(str);
    ctx_stack_.back().expectingValue = false;
    Flush();
}

void JsonWriter::WriteNull() {
    Scalar("null");
}

void JsonWriter::Write(int32_t value) {
    Write(static_cast<int64_t>(value));
}

void JsonWriter::Write(int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    Scalar(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void JsonWriter::Write(uint64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    Scalar(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

namespace {

constexpr std::size_t kNumberMax = NumberText::kGeneralMax + 2;

// ".0" after texts that would otherwise read back as integers.
std::size_t MarkFraction(char* buf, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (buf[i] == '.' || buf[i] == 'E') return n;
    }
    buf[n++] = '.';
    buf[n++] = '0';
    return n;
}

// General format plus ".0" for texts that would otherwise read back as integers.
std::size_t FloatText(double v, int digits, char* buf) {
    return MarkFraction(buf, NumberText::WriteGeneral(v, digits, buf));
}

// Non-finite values have no JSON form (the reader would reject "NaN.0"): they write null.
std::size_t FloatJson(float v, char* buf) {
    if (!std::isfinite(v)) {
        std::memcpy(buf, "null", 4);
        return 4;
    }
    return MarkFraction(buf, NumberText::WriteFloat(v, buf));
}

std::size_t DoubleJson(double v, char* buf) {
    if (!std::isfinite(v)) {
        std::memcpy(buf, "null", 4);
        return 4;
    }
    // The reader turns integer texts from 2^63 up to 2^64 - 1 into doubles from 2^63 to 2^64;
    // written in the general form they would come back as floats, so they keep an integer text
    // (2^64 itself as 2^64 - 1, whose nearest double it is).
    if (v >= 9223372036854775808.0 && v <= 18446744073709551616.0) {
        uint64_t u = v == 18446744073709551616.0 ? UINT64_MAX : static_cast<uint64_t>(v);
        return static_cast<std::size_t>(std::to_chars(buf, buf + kNumberMax, u).ptr - buf);
    }
    std::size_t n = FloatText(v, 15, buf);
    double back;
    // Close to the double range's end, 15 digits may round up past it.
    if (!NumberText::ParseDouble(std::string_view(buf, n), back)) n = FloatText(v, 17, buf);
    return n;
}

// The output of the compact writer: a raw buffer that keeps its capacity between documents.
class Sink {
public:
    explicit Sink(std::vector<char>& buf)
        : buf_(buf), p_(buf.data()), end_(buf.data() + buf.size()) {}
    void push_back(char c) {
        if (p_ == end_) Grow(1);
        *p_++ = c;
    }
    void append(const char* s, std::size_t len) {
        if (static_cast<std::size_t>(end_ - p_) < len) Grow(len);
        std::memcpy(p_, s, len);
        p_ += len;
    }
    std::string Text() const { return std::string(buf_.data(), p_); }

    /// [","] "name": in one go for the usual plain names.
    void MemberName(std::string_view name, bool comma) {
        const auto* begin = reinterpret_cast<const unsigned char*>(name.data());
        if (PlainRun(begin, begin + name.size()) != begin + name.size()) {
            if (comma) push_back(',');
            AppendQuoted(*this, name);
            push_back(':');
            return;
        }
        if (static_cast<std::size_t>(end_ - p_) < name.size() + 4) Grow(name.size() + 4);
        if (comma) *p_++ = ',';
        *p_++ = '"';
        std::memcpy(p_, name.data(), name.size());
        p_ += name.size();
        *p_++ = '"';
        *p_++ = ':';
    }
    /// An integer written straight into the buffer.
    template <class Int>
    void Integer(Int v) {
        if (end_ - p_ < 24) Grow(24);
        p_ = std::to_chars(p_, end_, v).ptr;
    }

private:
    void Grow(std::size_t len) {
        std::size_t used = static_cast<std::size_t>(p_ - buf_.data());
        buf_.resize(std::max<std::size_t>(buf_.size() * 2, used + len + 4096));
        p_ = buf_.data() + used;
        end_ = buf_.data() + buf_.size();
    }
    std::vector<char>& buf_;
    char* p_;
    char* end_;
};

void AppendCompact(const JToken& t, Sink& out);

// Walks a few tokens ahead of a container's loop and starts fetching them: the writer spends
// much of its time waiting for tokens that are no longer in the cache.
template <class It>
class Lookahead {
public:
    static constexpr int kDistance = 4;
    Lookahead(It it, It end) : it_(it), end_(end) {
        for (int i = 0; i < kDistance && it_ != end_; ++i, ++it_)
            __builtin_prefetch((*it_).get());
    }
    void Next() {
        if (it_ == end_) return;
        __builtin_prefetch((*it_).get());
        ++it_;
    }

private:
    It it_, end_;
};

}  // namespace

uint8_t JsonWriter::NumberKindOf(const JToken& t) {
    return t.numberKind_;
}

namespace {

void AppendCompact(const JToken& t, Sink& out) {
    char buf[kNumberMax];
    switch (t.Type()) {
        case JType::Object: {
            const auto& o = static_cast<const JObject&>(t);
            out.push_back('{');
            bool first = true;
            Lookahead ahead(o.begin(), o.end());
            for (const JTokenPtr& m : o) {
                ahead.Next();
                out.MemberName(m->Name(), !first);
                first = false;
                AppendCompact(*m, out);
            }
            out.push_back('}');
            return;
        }
        case JType::Array: {
            const auto& a = static_cast<const JArray&>(t);
            out.push_back('[');
            bool first = true;
            Lookahead ahead(a.begin(), a.end());
            for (const JTokenPtr& item : a) {
                ahead.Next();
                if (!first) out.push_back(',');
                first = false;
                AppendCompact(*item, out);
            }
            out.push_back(']');
            return;
        }
        case JType::String:
            AppendQuoted(out, static_cast<const JString&>(t).value());
            return;
        case JType::Bool:
            if (static_cast<const JBool&>(t).value()) {
                out.append("true", 4);
            } else {
                out.append("false", 5);
            }
            return;
        case JType::Number:
            break;
        default:
            out.append("null", 4);
            return;
    }
    std::size_t n;
    switch (JsonWriter::NumberKindOf(t)) {
        case 1:
            out.Integer(static_cast<const JInt&>(t).value());
            return;
        case 2:
            out.Integer(static_cast<const JLong&>(t).value());
            return;
        case 3:
            n = FloatJson(static_cast<const JFloat&>(t).value(), buf);
            break;
        default:
            n = DoubleJson(static_cast<const JDouble&>(t).value(), buf);
            break;
    }
    out.append(buf, n);
}

}  // namespace

void JsonWriter::Write(float value) {
    char buf[kNumberMax];
    Scalar(std::string_view(buf, FloatJson(value, buf)));
}

void JsonWriter::Write(double value) {
    char buf[kNumberMax];
    Scalar(std::string_view(buf, DoubleJson(value, buf)));
}

std::string JsonWriter::CompactText(const JToken& container) {
    if (!container.IsObject() && !container.IsArray())
        throw JsonException("Can't add a value here");
    thread_local std::vector<char> buffer;
    struct Trim {
        ~Trim() {
            if (buffer.size() > (8u << 20)) std::vector<char>().swap(buffer);
        }
    } trim;
    Sink out(buffer);
    AppendCompact(container, out);
    return out.Text();
}

}  // namespace ZPlugin::Data::Json
