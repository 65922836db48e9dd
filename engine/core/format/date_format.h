// UTC date and time texts from Unix seconds, by a pattern of letter runs:
//   yyyy yy y   year (four digits; last two digits, padded or plain)
//   MMMM MMM MM M   month (name, short name, two digits, plain)
//   dddd ddd dd d   day (weekday name, short weekday name, two digits, plain)
//   HH H   hour 0-23;  hh h   hour 1-12;  tt t   "AM"/"PM", "A"/"P"
//   mm m   minute;  ss s   second;  f..fffffff  second fractions (zeros: whole seconds);
//   F..FFFFFFF  optional fractions (none);  z zz zzz  "+0", "+00", "+00:00";  K  "Z"
// Text in single or double quotes, and a character after a backslash, is copied as is; every
// other character is copied as is too. Names are the invariant (English) ones, so a stored or
// logged date reads the same in every language.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr std::string_view kDefaultDatePattern = "yyyy-MM-dd HH:mm:ss";

/// The Unix time (seconds) as UTC text in `pattern`. Years outside 1..9999 and an unclosed
/// quote throw std::invalid_argument.
std::string FormatUtcDate(int64_t unixSeconds, std::string_view pattern = kDefaultDatePattern);

}  // namespace Engine
