// The form of a web or socket address that may appear in a log line or an error text.
//
// Addresses can carry secrets in their user part ("user:token@"), their path, query or fragment.
// Every log line and error text that names an address goes through `LoggableUrl`, which keeps
// the scheme, the host and the port only.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// "scheme://host[:port]" of `url` (scheme in lower case, host as written, IPv6 hosts in
/// brackets). An address without "scheme://" or without a host gives "<address>" and reveals
/// nothing of it.
std::string LoggableUrl(std::string_view url);

}  // namespace Engine
