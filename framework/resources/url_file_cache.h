// The URL file cache: pictures fetched from the network (house ads) kept on
// the device under `dir` + the URL's text hash (see url_hash.h). A cached
// file is read locally; otherwise the URL itself is fetched (http and https
// only). Cache files are written with the atomic replace, so a file that
// exists is whole. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class FileRequest;
class WebRequest;
class WebRequestManager;
}  // namespace Engine

namespace ZPlugin::Update {

/// A finished read through the cache: a local file read or a web request.
class CachedUrlRequest {
public:
    static std::shared_ptr<CachedUrlRequest> FromFile(std::shared_ptr<Engine::FileRequest> file);
    static std::shared_ptr<CachedUrlRequest> FromWeb(std::shared_ptr<Engine::WebRequest> web);
    static std::shared_ptr<CachedUrlRequest> Failed(std::string url, std::string error);

    const std::string& Url() const { return url_; }
    bool IsDone() const;
    /// Empty on success.
    const std::string& Error() const;
    std::string Text() const;
    std::vector<std::uint8_t> Bytes() const;
    /// True when the content came from the cache file.
    bool FromCache() const { return file_ != nullptr; }

private:
    std::string url_;
    std::string error_;
    std::shared_ptr<Engine::FileRequest> file_;
    std::shared_ptr<Engine::WebRequest> web_;
};

using CachedUrlCallback = std::function<void(std::shared_ptr<CachedUrlRequest>)>;

class UrlFileCache {
public:
    /// The cache file of a URL: `dir` directly followed by its hash.
    static std::string CacheFile(std::string_view dir, std::string_view url);
    /// Blocking read: the cache file when it exists, else the URL (spinning on
    /// the web requests until done; meant for local files).
    static std::shared_ptr<CachedUrlRequest> LoadAsset(std::string_view dir, std::string_view url);
    /// The same, finished on a later poll; `onDone` (if any) gets the request. A download
    /// stops after `timeout` seconds (0: none) or past `maxBytes` (0: no limit; "Response too
    /// large"); a cache file over `maxBytes` fails the same way and is left for the caller.
    static void LoadAssetAsync(std::string_view dir, std::string_view url, CachedUrlCallback onDone,
                               double timeout = 0, std::uint64_t maxBytes = 0);
    /// Stores a finished request's bytes; true when the file exists afterwards.
    static bool SaveAsset(std::string_view dir, std::string_view url, const CachedUrlRequest& www);
    /// Deletes the URL's cache file; true when it is gone afterwards.
    static bool RemoveAsset(std::string_view dir, std::string_view url);

    /// Where remote fetches go; none set: the engine's installed manager (tests set a fake).
    static void UseWebRequests(Engine::WebRequestManager* manager);
};

}  // namespace ZPlugin::Update
