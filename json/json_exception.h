// Errors of the JSON documents: one base type, so a single handler around parsing and reading
// covers the lexer, the reader, the writer and the token model alike.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ZPlugin::Data::Json {

class JToken;
class JArray;

/// Base of every error of the JSON lexer, reader, writer and token model.
class JsonException : public std::runtime_error {
public:
    JsonException();
    explicit JsonException(const std::string& message);
    /// A message and the error that caused it (kept in Inner()).
    JsonException(const std::string& message, std::exception_ptr inner);

    /// The lexer's error: "Invalid character '{0}' in input string", {0} the character in UTF-8.
    static JsonException InvalidCharacter(std::string_view character);
    /// The reader's error: "Invalid token '{0}' in input string".
    static JsonException InvalidToken(std::string_view token, std::exception_ptr inner = nullptr);

    /// The error this one wraps, or null.
    const std::exception_ptr& Inner() const { return inner_; }

private:
    std::exception_ptr inner_;
};

/// A token asked for something its kind does not offer, or a value that cannot become a token.
class JInvalidTypeException : public JsonException {
public:
    explicit JInvalidTypeException(const std::string& message);
    /// "Try to do {op}() on {type} token! (name=\"{name}\")".
    JInvalidTypeException(const JToken& token, std::string_view operation);
    /// "Can not cast from {from} to {to}!" ("null" for an absent value).
    static JInvalidTypeException CannotCast(std::string_view fromType, std::string_view toType);
};

/// An array index outside the items.
class JIndexOutOfRangeException : public JsonException {
public:
    explicit JIndexOutOfRangeException(const std::string& message);
    /// "Index {i} out of array range! (count={n},name=\"{name}\")".
    JIndexOutOfRangeException(const JArray& array, int index);
};

}  // namespace ZPlugin::Data::Json
