#include "services/analytics/raw_deflate.h"

#include <zlib.h>

#include <climits>

namespace ZPlugin::OrbitCenter {

namespace {

// Raw streams: a negative window size tells zlib to write and expect no header or trailer.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;

}  // namespace

std::string RawDeflate(std::string_view data) {
    if (data.size() > UINT_MAX) throw DeflateError("deflate: input too large");
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw DeflateError("deflate: cannot initialise zlib");
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t written = out.size() - stream.avail_out;
    deflateEnd(&stream);
    // The bound holds the whole stream, so one call finishes it.
    if (result != Z_STREAM_END) throw DeflateError("deflate: zlib did not finish the stream");
    out.resize(written);
    return out;
}

std::string RawInflate(std::string_view data, std::size_t limit) {
    if (data.size() > UINT_MAX) throw DeflateError("inflate: input too large");
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK)
        throw DeflateError("inflate: cannot initialise zlib");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[16384];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (out.size() > limit) {
            result = Z_BUF_ERROR;
            break;
        }
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            result = Z_BUF_ERROR;  // the input ended before the stream did
            break;
        }
    }
    const bool trailing = result == Z_STREAM_END && stream.avail_in != 0;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || trailing) throw DeflateError("inflate: not a raw DEFLATE stream");
    return out;
}

}  // namespace ZPlugin::OrbitCenter
