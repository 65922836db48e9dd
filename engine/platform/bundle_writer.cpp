/*
 * Collects records in memory and turns them into one byte string. AddAsset and AddScene both go
 * through Add, which validates before it stores, so Build can put the lengths into narrow fields
 * without checking them again. Build makes the record table first, because the header holds its
 * size, and then appends the contents in the order that gave the offsets.
 */
#include "engine/platform/bundle_writer.h"

#include <stdexcept>

#include "engine/platform/asset_loader_registry.h"

namespace Engine {

namespace {

// Lowest byte first, whatever the host's byte order: 0x0102 with width 2 gives 02 01. Higher bits
// are dropped silently, so v must fit in width bytes.
void PutUint(std::string& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

BundleWriter& BundleWriter::Add(BundleFormat::Kind kind, std::string_view name,
                                std::string_view type, std::string_view bytes) {
    if (std::string why = BundleFormat::CheckName(name); !why.empty())
        throw std::invalid_argument("bundle record '" + std::string(name) + "': " + why);
    if (std::string why = BundleFormat::CheckType(type); !why.empty())
        throw std::invalid_argument("bundle record '" + std::string(name) + "': " + why);
    if (entries_.size() >= BundleFormat::kMaxRecords)
        throw std::invalid_argument("too many bundle records");
    // The kind is part of the key: an asset and a scene may share a name.
    for (const Entry& e : entries_)
        if (e.kind == kind && AsciiLower(e.name) == AsciiLower(name))
            throw std::invalid_argument("duplicate bundle record '" + std::string(name) + "'");
    entries_.push_back(Entry{kind, std::string(type), std::string(name), std::string(bytes)});
    return *this;
}

BundleWriter& BundleWriter::AddAsset(std::string_view name, std::string_view type,
                                     std::string_view bytes) {
    return Add(BundleFormat::Kind::Asset, name, type, bytes);
}

BundleWriter& BundleWriter::AddScene(std::string_view path, std::string_view type,
                                     std::string_view bytes) {
    return Add(BundleFormat::Kind::Scene, path, type, bytes);
}

std::string BundleWriter::Build() const {
    std::string table;
    // Counts from the start of the data region, not of the file. Contents of 5 and 3 bytes get
    // offsets 0 and 5, and the final 8 becomes the header's data size.
    std::uint64_t offset = 0;
    for (const Entry& e : entries_) {
        PutUint(table, static_cast<std::uint8_t>(e.kind), 1);
        PutUint(table, e.type.size(), 1);
        PutUint(table, e.name.size(), 2);
        PutUint(table, offset, 8);
        PutUint(table, e.bytes.size(), 8);
        table += e.type;
        table += e.name;
        offset += e.bytes.size();
    }
    if (table.size() > 0xFFFFFFFFu) throw std::length_error("bundle record table too large");
    std::string out(BundleFormat::kMagic);
    PutUint(out, BundleFormat::kVersion, 4);
    PutUint(out, entries_.size(), 4);
    PutUint(out, table.size(), 4);
    PutUint(out, 0, 4);
    PutUint(out, offset, 8);
    out += table;
    for (const Entry& e : entries_)
        out += e.bytes;
    return out;
}

}  // namespace Engine
