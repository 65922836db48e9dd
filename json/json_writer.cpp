#include "json/json_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "json/json_exception.h"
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

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, uint32_t unit) {
    char buf[6] = {'\\',
                   'u',
                   kHex[(unit >> 12) & 15],
                   kHex[(unit >> 8) & 15],
                   kHex[(unit >> 4) & 15],
                   kHex[unit & 15]};
    out.append(buf, 6);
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
    Put('"');
    std::string& out = *out_;
    const auto* p = reinterpret_cast<const unsigned char*>(str.data());
    const auto* end = p + str.size();
    while (p < end) {
        const unsigned char* run = p;
        while (p < end && !kEscape.special[*p])
            ++p;
        if (p != run)
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p >= end) break;
        unsigned char c = *p;
        switch (c) {
            case '\b':
                out.append("\\b");
                ++p;
                continue;
            case '\t':
                out.append("\\t");
                ++p;
                continue;
            case '\n':
                out.append("\\n");
                ++p;
                continue;
            case '\f':
                out.append("\\f");
                ++p;
                continue;
            case '\r':
                out.append("\\r");
                ++p;
                continue;
            case '"':
                out.append("\\\"");
                ++p;
                continue;
            case '\\':
                out.append("\\\\");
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

// General format plus ".0" for texts that would otherwise read back as integers.
std::size_t FloatText(double v, int digits, char* buf) {
    std::size_t n = NumberText::WriteGeneral(v, digits, buf);
    for (std::size_t i = 0; i < n; ++i) {
        if (buf[i] == '.' || buf[i] == 'E') return n;
    }
    buf[n++] = '.';
    buf[n++] = '0';
    return n;
}

}  // namespace

void JsonWriter::Write(float value) {
    // Non-finite values have no JSON form; the reader would reject "NaN.0".
    if (!std::isfinite(value)) return WriteNull();
    char buf[NumberText::kGeneralMax + 2];
    Scalar(std::string_view(buf, FloatText(value, 7, buf)));
}

void JsonWriter::Write(double value) {
    if (!std::isfinite(value)) return WriteNull();
    // The reader turns integer texts from 2^63 up to 2^64 - 1 into doubles from 2^63 to 2^64;
    // written in the general form they would come back as floats, so they keep an integer text
    // (2^64 itself as 2^64 - 1, whose nearest double it is).
    if (value >= 9223372036854775808.0 && value <= 18446744073709551616.0) {
        return Write(value == 18446744073709551616.0 ? UINT64_MAX : static_cast<uint64_t>(value));
    }
    char buf[NumberText::kGeneralMax + 2];
    std::size_t n = FloatText(value, 15, buf);
    double back;
    // Close to the double range's end, 15 digits may round up past it.
    if (!NumberText::ParseDouble(std::string_view(buf, n), back)) n = FloatText(value, 17, buf);
    Scalar(std::string_view(buf, n));
}

}  // namespace ZPlugin::Data::Json
