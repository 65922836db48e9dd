// Raw DEFLATE (RFC 1951: no zlib header, no Adler-32 trailer, no gzip wrapper), the body form of
// the analytics service. zlib with windowBits -15 at its default level.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ZPlugin::OrbitCenter {

/// zlib refused to compress or the input is not raw DEFLATE.
class DeflateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The raw DEFLATE stream of `data` at the default level.
std::string RawDeflate(std::string_view data);

/// The inflated bytes of a raw DEFLATE stream (the test peers and the benchmark read bodies back
/// with it). Raises DeflateError for anything else, a zlib- or gzip-wrapped stream included, for
/// a truncated stream, and for an output beyond `limit` bytes.
std::string RawInflate(std::string_view data, std::size_t limit = 64u << 20);

}  // namespace ZPlugin::OrbitCenter
