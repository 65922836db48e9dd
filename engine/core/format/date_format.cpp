/*
 * Turns a Unix time into text in one left-to-right pass over the pattern. The time is
 * range-checked first and split once into calendar fields. Each turn of the loop then takes a
 * quoted text, an escaped character or a run of one repeated character, and appends what it stands
 * for. For most fields the run length picks the form. Nothing is kept between calls, and bad input
 * ends in an exception, so a partial text is never returned.
 */
#include "engine/core/format/date_format.h"

#include "engine/core/clock/wall_clock.h"

namespace Engine {

namespace {

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
// The order must match the numbers of Weekday(), which index this table unchanged; months are
// looked up by month - 1 instead.
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Unix seconds of 0001-01-01 and of 10000-01-01 (both UTC).
constexpr int64_t kMinSeconds = -62135596800;
// Exclusive bound: the last accepted second is 9999-12-31 23:59:59.
constexpr int64_t kEndSeconds = 253402300800;

// Pads with leading zeros but never cuts: 5 with minDigits 2 gives "05", 2024 with minDigits 3
// gives "2024".
void AppendNumber(std::string& out, int value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

}  // namespace

std::string FormatUtcDate(int64_t unixSeconds, std::string_view pattern) {
    // Must come before the multiplication by 1000 below: within these bounds the product stays
    // under 2.6e14, so it cannot overflow int64_t.
    if (unixSeconds < kMinSeconds || unixSeconds >= kEndSeconds) {
        throw std::invalid_argument("FormatUtcDate: " + std::to_string(unixSeconds) +
                                    " lies outside the years 1 to 9999");
    }
    const CivilTime t = CivilFromUnixMilliseconds(unixSeconds * 1000);
    std::string out;
    out.reserve(pattern.size() + 8);
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            // Only the same quote character closes the text, so the other kind of quote and a
            // backslash are plain characters inside it.
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("FormatUtcDate: unclosed quote in \"" +
                                            std::string(pattern) + "\"");
            }
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to copy and adds nothing; i then passes n
            // and the loop ends.
            if (i + 1 < n) out.push_back(pattern[i + 1]);
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < n && pattern[i + run] == c)
            ++run;
        const int r = static_cast<int>(run);
        switch (c) {
            case 'y':
                // The year 2005 gives "5" for y, "05" for yy, "2005" for yyy and "02005" for
                // yyyyy.
                if (r <= 2) {
                    AppendNumber(out, t.year % 100, r);
                } else {
                    AppendNumber(out, t.year, r);
                }
                break;
            case 'M':
                if (r >= 4) {
                    out += kMonths[t.month - 1];
                } else if (r == 3) {
                    out.append(kMonths[t.month - 1], 3);
                } else {
                    AppendNumber(out, t.month, r);
                }
                break;
            case 'd':
                if (r >= 4) {
                    out += kWeekdays[t.Weekday()];
                } else if (r == 3) {
                    out.append(kWeekdays[t.Weekday()], 3);
                } else {
                    AppendNumber(out, t.day, r);
                }
                break;
            case 'H':
                AppendNumber(out, t.hour, r > 2 ? 2 : r);
                break;
            case 'h':
                // Hours 0 and 12 both leave remainder 0 and show as 12; hour 13 shows as 1.
                AppendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, r > 2 ? 2 : r);
                break;
            case 'm':
                AppendNumber(out, t.minute, r > 2 ? 2 : r);
                break;
            case 's':
                AppendNumber(out, t.second, r > 2 ? 2 : r);
                break;
            case 't':
                out += r == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM");
                break;
            case 'f':
                out.append(run > 7 ? 7 : run, '0');
                break;
            case 'F':  // optional fractions: none for whole seconds
                break;
            case 'z':  // the offset from UTC, which is zero here
                out += r == 1 ? "+0" : (r == 2 ? "+00" : "+00:00");
                break;
            case 'K':
                out.append(run, 'Z');
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace Engine
