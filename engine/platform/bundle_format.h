// The asset-bundle container: layout and the checks the reader and the writer share.
//
// A bundle is one little-endian byte string:
//
//   header, 32 bytes:
//     magic      8   "PKAB\r\n\x1a\n" (catches text-mode and truncated transfers)
//     version    u32 1
//     count      u32 number of records
//     tableSize  u32 size of the record table in bytes
//     reserved   u32 0
//     dataSize   u64 size of the data region in bytes
//   record table, `count` records, exactly `tableSize` bytes:
//     kind       u8  0 asset, 1 scene
//     typeLen    u8  1..32: the content's format, a lower-case extension naming its loader
//     nameLen    u16 1..1024
//     offset     u64 start of the content in the data region
//     size       u64 length of the content
//     type       typeLen bytes, [a-z0-9]
//     name       nameLen bytes: an asset's name or a scene's path; UTF-8 without control
//                characters; unique per kind, ignoring ASCII case
//   data region, `dataSize` bytes; the file ends with it.
//
// Bundles carry data only: every content is decoded by a registered loader, nothing runs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine::BundleFormat {

inline constexpr std::string_view kMagic{"PKAB\r\n\x1a\n", 8};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kRecordFixedSize = 20;
inline constexpr std::size_t kMaxTypeBytes = 32;
inline constexpr std::size_t kMaxNameBytes = 1024;
inline constexpr std::uint32_t kMaxRecords = 1u << 16;

enum class Kind : std::uint8_t { Asset = 0, Scene = 1 };

/// Empty when `type` is a valid content type, else the reason.
std::string CheckType(std::string_view type);
/// Empty when `name` is a valid record name, else the reason.
std::string CheckName(std::string_view name);

}  // namespace Engine::BundleFormat
