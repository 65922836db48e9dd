/*
 * Serves a URL from a file in a cache folder when there is one and from the web otherwise,
 * wrapping either result in a CachedUrlRequest so callers read both alike. CacheFile maps folder
 * and URL to the file name, and loading, saving and removing all go through it, so they agree on
 * the place. Loading never fills the cache: a caller that wants to keep a fetched result passes it
 * to SaveAsset. The blocking form polls the web manager itself, while the queued form answers
 * through a callback.
 */
#include "framework/resources/url_file_cache.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_manager.h"
#include "engine/platform/file_request.h"
#include "engine/platform/file_system.h"
#include "framework/resources/url_hash.h"

namespace ZPlugin::Update {

namespace {

// Not owned; null means the engine's installed manager is used.
Engine::WebRequestManager* gWeb = nullptr;

// The manager set for the cache, else the engine's installed one (the game's).
Engine::WebRequestManager* Web() {
    if (gWeb != nullptr) return gWeb;
    try {
        return &Engine::WebRequestManager::Current();
    } catch (const std::logic_error&) {
        // Having no manager installed is an expected state, so the exception becomes null and the
        // loaders answer with a failed request.
        return nullptr;
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Schemes are case-insensitive.
bool IsRemote(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::string LocalUrl(const std::string& file) {
    return "file://" + file;
}

// Blocking fetches spin on the manager; past this many waits the fetch is
// aborted rather than hanging the game on a server that never answers.
constexpr int kMaxBlockingWaits = 600;
// 600 waits of at most 50 ms bound a blocking fetch to about 30 seconds of waiting. A wait that
// ends early on activity still counts, so the limit can come sooner.
constexpr std::chrono::milliseconds kWait{50};

}  // namespace

std::shared_ptr<CachedUrlRequest> CachedUrlRequest::FromFile(
    std::shared_ptr<Engine::FileRequest> file) {
    auto r = std::make_shared<CachedUrlRequest>();
    // The URL is copied before the pointer is moved into the wrapper.
    r->url_ = file->Url();
    r->file_ = std::move(file);
    return r;
}

std::shared_ptr<CachedUrlRequest> CachedUrlRequest::FromWeb(
    std::shared_ptr<Engine::WebRequest> web) {
    auto r = std::make_shared<CachedUrlRequest>();
    r->url_ = web->Url();
    r->web_ = std::move(web);
    return r;
}

std::shared_ptr<CachedUrlRequest> CachedUrlRequest::Failed(std::string url, std::string error) {
    auto r = std::make_shared<CachedUrlRequest>();
    r->url_ = std::move(url);
    r->error_ = std::move(error);
    return r;
}

// A request has one source: a file, a web request, or neither when made by Failed. The last has
// nothing to wait for, so it counts as done, with its own error text and empty content.
bool CachedUrlRequest::IsDone() const {
    if (file_) return file_->isDone();
    if (web_) return web_->IsDone();
    return true;
}

const std::string& CachedUrlRequest::Error() const {
    if (file_) return file_->Error();
    if (web_) return web_->Error();
    return error_;
}

std::string CachedUrlRequest::Text() const {
    if (file_) return file_->Text();
    if (web_) return web_->Text();
    return {};
}

std::vector<std::uint8_t> CachedUrlRequest::Bytes() const {
    if (file_) return file_->Bytes();
    if (web_) return web_->Bytes();
    return {};
}

std::string UrlFileCache::CacheFile(std::string_view dir, std::string_view url) {
    return UrlCacheFileName(dir, url);
}

std::shared_ptr<CachedUrlRequest> UrlFileCache::LoadAsset(std::string_view dir,
                                                          std::string_view url) {
    const std::string file = CacheFile(dir, url);
    // The cache is asked before the scheme is checked, so a cached file is served even when no web
    // manager is available.
    if (Engine::FileSystem::IsFile(file)) {
        return CachedUrlRequest::FromFile(Engine::ReadFileUrl(LocalUrl(file)));
    }
    if (!IsRemote(url)) {
        return CachedUrlRequest::Failed(std::string(url), Engine::WebRequest::kSchemeError);
    }
    Engine::WebRequestManager* web = Web();
    if (web == nullptr) return CachedUrlRequest::Failed(std::string(url), "no web requests");
    auto request = web->Get(std::string(url));
    for (int i = 0; !request->IsDone() && i < kMaxBlockingWaits; ++i) {
        web->WaitForActivity(kWait);
        // The fetch is driven from this loop: without the Poll, a blocking caller would wait on a
        // request that nobody advances.
        web->Poll();
    }
    if (!request->IsDone()) request->Abort();
    return CachedUrlRequest::FromWeb(std::move(request));
}

void UrlFileCache::LoadAssetAsync(std::string_view dir, std::string_view url,
                                  CachedUrlCallback onDone, double timeout,
                                  std::uint64_t maxBytes) {
    const std::string file = CacheFile(dir, url);
    std::error_code sizeError;
    const bool cached = Engine::FileSystem::IsFile(file);
    // file_size reports failure as the largest possible value, which passes the size comparison,
    // so sizeError has to be checked after it. A file whose size cannot be read is thus not called
    // too large and goes on to the normal read.
    if (cached && maxBytes > 0 && std::filesystem::file_size(file, sizeError) > maxBytes &&
        !sizeError) {
        auto failed =
            CachedUrlRequest::Failed(std::string(url), Engine::WebRequest::kTooLargeError);
        // Queued rather than called directly, so onDone does not run inside LoadAssetAsync.
        Engine::LoadQueue::Main().Enqueue([failed, onDone = std::move(onDone)] {
            if (onDone) onDone(failed);
        });
        return;
    }
    if (cached) {
        Engine::ReadFileUrlAsync(
            LocalUrl(file), [onDone = std::move(onDone)](std::shared_ptr<Engine::FileRequest> r) {
                if (onDone) onDone(CachedUrlRequest::FromFile(std::move(r)));
            });
        return;
    }
    std::shared_ptr<CachedUrlRequest> failed;
    Engine::WebRequestManager* manager = Web();
    if (!IsRemote(url)) {
        failed = CachedUrlRequest::Failed(std::string(url), Engine::WebRequest::kSchemeError);
    } else if (manager == nullptr) {
        failed = CachedUrlRequest::Failed(std::string(url), "no web requests");
    }
    if (failed) {
        // Answered on the next poll, as a successful read would be.
        Engine::LoadQueue::Main().Enqueue([failed, onDone = std::move(onDone)] {
            if (onDone) onDone(failed);
        });
        return;
    }
    // The size limit applies to the download too, matching the check made on cached files above.
    auto web = manager->Get(std::string(url), timeout, {}, maxBytes);
    // The completion holds the request until it runs, then lets go of it, so
    // request and completion never keep each other alive.
    auto holder = std::make_shared<std::shared_ptr<Engine::WebRequest>>(web);
    web->SetCompletion([holder, onDone = std::move(onDone)](Engine::WebRequest&) {
        // Moving the pointer out empties the holder and breaks the cycle of request, completion
        // and holder. The local copy keeps the request alive while onDone runs.
        const auto request = std::move(*holder);
        if (onDone && request) onDone(CachedUrlRequest::FromWeb(request));
    });
}

bool UrlFileCache::SaveAsset(std::string_view dir, std::string_view url,
                             const CachedUrlRequest& www) {
    const std::filesystem::path file = CacheFile(dir, url);
    try {
        // An existing file is kept and counts as success, so new content for the same URL needs
        // RemoveAsset first.
        if (Engine::FileSystem::IsFile(file)) return true;
        if (file.has_parent_path()) Engine::FileSystem::CreateDirectories(file.parent_path());
        // LoadAsset takes any file at this path as a complete entry, so the content has to appear
        // in one step and not grow in place.
        Engine::FileSystem::AtomicReplace(file, www.Bytes());
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return false;
    }
}

bool UrlFileCache::RemoveAsset(std::string_view dir, std::string_view url) {
    const std::filesystem::path file = CacheFile(dir, url);
    try {
        // The goal is that no file is left, so a missing one is a success. A failed delete is
        // reported only by the false result, without a log entry.
        if (!Engine::FileSystem::Exists(file)) return true;
        Engine::FileSystem::DeleteFile(file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Null goes back to the engine's manager. The pointer is only borrowed, so it must be reset before
// the manager it points to is destroyed.
void UrlFileCache::UseWebRequests(Engine::WebRequestManager* manager) {
    gWeb = manager;
}

}  // namespace ZPlugin::Update
