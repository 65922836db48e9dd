/*
 * Builds the message texts of the JSON errors. Each text is put together in full during
 * construction and handed to std::runtime_error, so an exception keeps no reference to the token
 * or array it describes and can outlive both.
 */
#include "json/json_exception.h"

#include "json/jtoken.h"

namespace ZPlugin::Data::Json {

JsonException::JsonException() : std::runtime_error("Error in the application.") {}

JsonException::JsonException(const std::string& message) : std::runtime_error(message) {}

// The inner error is only stored; its text is not added to what().
JsonException::JsonException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner_(std::move(inner)) {}

JsonException JsonException::InvalidCharacter(std::string_view character) {
    std::string m = "Invalid character '";
    m.append(character);
    m += "' in input string";
    return JsonException(m);
}

// With no inner error given, Inner() is null.
JsonException JsonException::InvalidToken(std::string_view token, std::exception_ptr inner) {
    std::string m = "Invalid token '";
    m.append(token);
    m += "' in input string";
    return JsonException(m, std::move(inner));
}

JInvalidTypeException::JInvalidTypeException(const std::string& message) : JsonException(message) {}

JInvalidTypeException::JInvalidTypeException(const JToken& token, std::string_view operation)
    : JsonException("Try to do " + std::string(operation) + "() on " +
                    std::string(JTypeName(token.Type())) + " token! (name=\"" + token.Name() +
                    "\")") {}

// For example, "null" and "int" give "Can not cast from null to int!".
JInvalidTypeException JInvalidTypeException::CannotCast(std::string_view fromType,
                                                        std::string_view toType) {
    return JInvalidTypeException("Can not cast from " + std::string(fromType) + " to " +
                                 std::string(toType) + "!");
}

JIndexOutOfRangeException::JIndexOutOfRangeException(const std::string& message)
    : JsonException(message) {}

// Index 5 on an array of 3 items named "cars" reads: Index 5 out of array range!
// (count=3,name="cars").
JIndexOutOfRangeException::JIndexOutOfRangeException(const JArray& array, int index)
    : JsonException("Index " + std::to_string(index) + " out of array range! (count=" +
                    std::to_string(array.Count()) + ",name=\"" + array.Name() + "\")") {}

}  // namespace ZPlugin::Data::Json
