/*
 * Maps a URL to a local path, reads that file and stores the text or an error in a request. The
 * blocking and the queued read share FileRequest::Run, so they treat bad URLs and file errors
 * alike.
 */
#include "engine/platform/file_request.h"

#include "engine/platform/ascii.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"

namespace Engine {

namespace fs = std::filesystem;

std::optional<fs::path> LocalPathOfUrl(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        if (url.empty()) return std::nullopt;
        return fs::path(std::string(url));
    }
    if (AsciiLower(url.substr(0, scheme)) != "file") return std::nullopt;
    std::string_view rest = url.substr(scheme + 3);
    // file://localhost/path and file:///path name the same file; no other host is local.
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    return fs::path(std::string(rest));
}

std::string StreamingAssetUrl(std::string_view relativePath) {
    return "file://" + (DataPaths::StreamingAssetsPath() / std::string(relativePath)).string();
}

void FileRequest::Run() {
    const auto path = LocalPathOfUrl(url_);
    if (!path) return Finish("not a local file URL");
    try {
        data_ = FileSystem::ReadAllText(*path);
        Finish({});
    } catch (const FileError& e) {
        // Drops the content of an earlier Run, so a failed request has no text.
        data_.clear();
        Finish(e.what());
    }
}

std::shared_ptr<FileRequest> ReadFileUrl(std::string_view url) {
    auto request = std::make_shared<FileRequest>(std::string(url));
    request->Run();
    return request;
}

std::shared_ptr<FileRequest> ReadFileUrlAsync(
    std::string_view url, std::function<void(std::shared_ptr<FileRequest>)> onDone,
    LoadQueue& queue) {
    auto request = std::make_shared<FileRequest>(std::string(url));
    // The task holds a shared pointer, so the request lives until it has run even if the caller
    // drops the result. The URL was copied into it above, as the caller's view may be gone by
    // then.
    queue.Enqueue([request, onDone = std::move(onDone)] {
        request->Run();
        if (onDone) onDone(request);
    });
    return request;
}

}  // namespace Engine
