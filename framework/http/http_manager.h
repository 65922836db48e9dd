// The framework's small HTTP client: GETs and form POSTs started at once through the engine's
// web request manager and kept on one list, which an engine script walks once a frame.
//
// Each request gets exactly one `onDone` (success, the request's error text, or "TimeOut") and
// an `onProgress` every frame it is on the list, the last one right after its `onDone`. The
// list's time-outs count real time since start-up, so a paused game still times out; a request
// that times out is dropped from the list, its transfer runs on and its end is ignored. The
// engine's own time-out is never used. Callbacks run in the script's frame step, each inside its
// own guard: one that throws is logged and neither repeats nor stops the others. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/net/web_request.h"

namespace ZPlugin::Http {

/// `error` is absent on success, else the request's error text or "TimeOut"; `www` is the
/// request in every case.
using OnHttpResponse =
    std::function<void(const std::optional<std::string>& error, Engine::WebRequest& www)>;
/// The request's download progress, 0..1 (0 while the length is unknown, 1 once done).
using OnProgress = std::function<void(float progress)>;

class HttpRequest {
public:
    std::shared_ptr<Engine::WebRequest> www;
    OnHttpResponse onDone;
    OnProgress onProgress;
    /// Real seconds since start-up when the request was made.
    float AddTime = 0;
    /// Seconds; 0 or less means no time-out.
    float TimeOut = 0;

    /// Calls `onDone` when set.
    void CallOnDone(const std::optional<std::string>& error);
    /// Calls `onProgress` with the request's current progress when set.
    void CallOnProgress();
};

class HttpManager : public Engine::Behaviour {
public:
    static constexpr std::string_view TIMEOUT_ERROR = "TimeOut";
    static constexpr float DEFAUT_TIMEOUT = 20.0f;
    /// The object made when `ins` finds no instance.
    static constexpr std::string_view AUTO_NAME = "HttpManager(Auto)";

    ~HttpManager() override;

    /// The live instance; on first use a persistent object "HttpManager(Auto)" (kept across
    /// scene loads) is made to carry it.
    static HttpManager& ins();
    /// The instance if one exists, else null (never makes one).
    static HttpManager* Existing();

    /// GET of `url`. `maxResponseBytes` (0: no limit) ends a larger answer with the engine's
    /// "Response too large".
    static void Get(std::string url, OnHttpResponse onResponse, OnProgress onProgress,
                    float TimeOut, std::uint64_t maxResponseBytes = 0);
    /// Form POST of `form` to `url`.
    static void Post(std::string url, const Engine::WebForm& form, OnHttpResponse onResponse,
                     OnProgress onProgress, float timeOut, std::uint64_t maxResponseBytes = 0);
    /// `Get` with the default time-out.
    static void SimpleGet(std::string url, OnHttpResponse onResponse, OnProgress onProgress);
    /// `Post` with the default time-out.
    static void SimplePost(std::string url, const Engine::WebForm& form, OnHttpResponse onResponse,
                           OnProgress onProgress);

    /// Requests on the list (tests and diagnostics).
    std::size_t Count() const { return _reqests.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Add(std::shared_ptr<Engine::WebRequest> www, OnHttpResponse onResponse,
             OnProgress onProgress, float timeOut);

    std::vector<std::shared_ptr<HttpRequest>> _reqests;
};

}  // namespace ZPlugin::Http
