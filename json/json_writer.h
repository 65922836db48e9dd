// JsonWriter: JSON text from a sequence of calls (object and array starts and ends, property
// names, scalars). By default it checks that the calls form one well-formed document (an object
// or an array at the top, names and values alternating, nothing after the outermost end); with
// PrettyPrint it indents with tabs. Numbers are always written in the invariant (en-US) form;
// every UTF-16 unit above 126 is written as a \u escape, so the output is plain ASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZPlugin::Data::Json {

class JToken;

/// Where a writer's text goes when it is not a string.
class TextWriter {
public:
    virtual ~TextWriter() = default;
    virtual void Write(std::string_view text) = 0;
};

class JsonWriter {
public:
    /// Writes into its own buffer; ToString() gives the text.
    JsonWriter();
    /// Appends to the caller's string; the writer has no own buffer.
    explicit JsonWriter(std::string& sb);
    /// Writes to the caller's text writer (std::invalid_argument "writer" when null).
    explicit JsonWriter(TextWriter* writer);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view property_name);

    void Write(bool value);
    /// A string; a null pointer writes null.
    void Write(const char* str);
    void Write(std::string_view str);
    void Write(const std::string& str) { Write(std::string_view(str)); }
    /// The absent text: null.
    void WriteNull();
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    /// At most 7 significant digits, ".0" added to whole numbers; NaN and infinities write null.
    void Write(float value);
    /// At most 15 significant digits (17 where 15 would overflow when read back), ".0" added to
    /// whole numbers; NaN and infinities write null.
    void Write(double value);

    bool PrettyPrint() const { return pretty_print_; }
    void SetPrettyPrint(bool value) { pretty_print_ = value; }
    bool Validate() const { return validate_; }
    void SetValidate(bool value) { validate_ = value; }
    int IndentValue() const { return indent_value_; }
    void SetIndentValue(int value);
    /// The caller's text writer, or null.
    TextWriter* GetTextWriter() const { return text_writer_; }

    /// The compact text of an object or array tree: the same text a new writer gives for it,
    /// without the per-call checks (a tree is always one well-formed document).
    static std::string CompactText(const JToken& container);
    /// Which number class a token is (1 JInt, 2 JLong, 3 JFloat, 4 JDouble, 0 not a number).
    static uint8_t NumberKindOf(const JToken& t);

    /// Clears the state for a new document (keeps PrettyPrint, Validate and the indentation);
    /// empties the own buffer.
    void Reset();
    /// The own buffer's text; "" for a writer without one.
    std::string ToString() const { return has_own_ ? own_ : std::string(); }

private:
    enum class Condition { InArray, InObject, NotAProperty, Property, Value };
    struct Context {
        int count = 0;
        bool inArray = false;
        bool inObject = false;
        bool expectingValue = false;
    };

    void DoValidation(Condition cond);
    void PutNewline(bool addComma);
    void Put(std::string_view str);
    void Put(char c);
    void PutString(std::string_view str);
    void Indent();
    void Unindent();
    void CloseContext();
    void Scalar(std::string_view text);
    void Flush() {
        if (text_writer_) FlushToWriter();
    }
    void FlushToWriter();

    std::string own_;
    std::string* out_;
    TextWriter* text_writer_ = nullptr;
    bool has_own_ = false;
    bool wrote_ = false;  // anything written since construction or Reset (line-break rule)
    std::vector<Context> ctx_stack_;
    bool has_reached_end_ = false;
    int indentation_ = 0;
    int indent_value_ = 1;
    bool pretty_print_ = false;
    bool validate_ = true;
};

}  // namespace ZPlugin::Data::Json
