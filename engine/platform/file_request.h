// Reads of local files addressed by URL: streaming assets, downloaded patch files, the URL cache.
//
// "file://" URLs (and plain paths) are read straight from disk, never through the network
// client; the result is a request like a web request's, done at once for the blocking read and
// at the next LoadQueue::Poll for the asynchronous one, with an error text instead of an
// exception when the file cannot be read. Streaming assets are read-only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/load_queue.h"

namespace Engine {

class FileRequest : public AsyncLoad {
public:
    explicit FileRequest(std::string url) : url_(std::move(url)) {}
    const std::string& Url() const { return url_; }
    /// The content (empty on error).
    const std::string& Text() const { return data_; }
    std::vector<std::uint8_t> Bytes() const { return {data_.begin(), data_.end()}; }
    /// Reads the file now and finishes the request.
    void Run();

private:
    std::string url_;
    std::string data_;
};

/// The local path a "file://" URL (or a plain path) names; nullopt for other schemes.
std::optional<std::filesystem::path> LocalPathOfUrl(std::string_view url);
/// "file://" + the streaming-assets folder / `relativePath`.
std::string StreamingAssetUrl(std::string_view relativePath);

/// Reads the file at `url` now; the returned request is done.
std::shared_ptr<FileRequest> ReadFileUrl(std::string_view url);
/// Reads it at the next Poll; `onDone` (if any) then gets the request.
std::shared_ptr<FileRequest> ReadFileUrlAsync(
    std::string_view url, std::function<void(std::shared_ptr<FileRequest>)> onDone = {},
    LoadQueue& queue = LoadQueue::Main());

}  // namespace Engine
