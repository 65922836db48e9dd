// Fuzz target for the JSON reader and writer. Properties checked on every input:
//  - Parse and OptParse throw nothing but JsonException (OptParse nothing at all);
//  - for any parsed t: write(read(write(t))) == write(t), compact and indented alike;
//  - Parse and the pull reader with ParseToken give the same tree or the same error;
//  - the pull reader, with and without its leniencies, fails only with JsonException;
//  - the table store fails only with the token model's errors or its duplicate-column error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "json/json_lite_db.h"
#include "json/json_reader.h"
#include "json/jtoken.h"

using namespace ZPlugin::Data::Json;

namespace {

[[noreturn]] void Broken(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", what, a.c_str(), b.c_str());
    __builtin_trap();
}

// The tree or the error message, "null" for no tree.
template <class F>
std::string Outcome(F parse) {
    try {
        JTokenPtr t = parse();
        return t ? "tree " + t->ToString() : "null";
    } catch (const JsonException& e) {
        return std::string("error ") + e.what();
    }
}

void PullAll(std::string_view text, bool lenient) {
    JsonReader r{std::string(text)};
    r.SetAllowComments(lenient);
    r.SetAllowSingleQuotedStrings(lenient);
    try {
        while (r.Read())
            (void)r.Value();
    } catch (const JsonException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        JTokenPtr t;
        try {
            t = JToken::Parse(text);
        } catch (const JsonException&) {
        }
        if (JToken::OptParse(text, nullptr).get() == nullptr && t)
            Broken("OptParse lost a tree", text.data(), "");
        if (t) {
            const std::string once = t->ToString();
            JTokenPtr back = JToken::Parse(once);
            if (!back) Broken("written text parses to nothing", once, "");
            const std::string twice = back->ToString();
            if (twice != once) Broken("write(read(write(t))) != write(t)", once, twice);
            JTokenPtr pretty = JToken::Parse(t->ToFormatString());
            if (!pretty || pretty->ToString() != once)
                Broken("indented text reads differently", once, "");
        }
        // Parse builds trees directly; the pull reader with ParseToken must agree with it.
        const std::string direct = Outcome([&] { return JToken::Parse(text); });
        const std::string pulled = Outcome([&] {
            JsonReader r{std::string(text)};
            return r.Read() ? JToken::ParseToken(r) : JTokenPtr();
        });
        if (direct != pulled) Broken("Parse and the pull reader disagree", direct, pulled);
        PullAll(text, true);
        PullAll(text, false);
        ZPlugin::Data::JsonLiteDB::JsonLiteDB db;
        try {
            db.Load(text);
        } catch (const JsonException&) {
        } catch (const std::invalid_argument&) {
        }
    } catch (...) {
        std::fprintf(stderr, "an error other than JsonException escaped\n");
        __builtin_trap();
    }
    return 0;
}
