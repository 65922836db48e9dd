/*
 * Runs web requests from one scene component and reports their progress and end through callbacks.
 * Get and Post find or create that component, start the transfer and pass it to Add, which records
 * the start time and appends it to the list. Update walks the list once a frame, removes what has
 * finished or run out of time, and calls back. Callbacks therefore run inside Update and may start
 * further requests.
 */
#include "framework/http/http_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/net/web_request_manager.h"

namespace ZPlugin::Http {

namespace {

HttpManager* gInstance = nullptr;

// One callback's failure is its own: logged once, and the walk goes on.
template <class Call>
void Guarded(const Call& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Exception("unknown exception in an HTTP callback");
    }
}

}  // namespace

void HttpRequest::CallOnDone(const std::optional<std::string>& error) {
    // An empty std::function throws when called, so a callback that was left out is skipped.
    if (onDone) onDone(error, *www);
}

void HttpRequest::CallOnProgress() {
    if (onProgress) onProgress(www->Progress());
}

HttpManager::~HttpManager() {
    // Clears the pointer only if it is this object's, so an older manager going away does not
    // unregister a newer one.
    if (gInstance == this) gInstance = nullptr;
}

void HttpManager::Awake() {
    Behaviour::Awake();
    gInstance = this;
}

void HttpManager::OnDestroy() {
    Behaviour::OnDestroy();
    if (gInstance == this) gInstance = nullptr;
}

HttpManager& HttpManager::ins() {
    if (Existing() == nullptr) {
        Engine::SceneObject* carrier = Engine::SceneObject::Create(std::string(AUTO_NAME));
        Engine::DontDestroyOnLoad(*carrier);
        // Awake must have run by the time this returns, because it sets the gInstance dereferenced
        // below.
        carrier->AddComponent<HttpManager>();
    }
    return *gInstance;
}

HttpManager* HttpManager::Existing() {
    // The pointer alone is not enough: an object that is no longer alive counts as absent, and ins
    // then makes a new one.
    return gInstance != nullptr && gInstance->alive() ? gInstance : nullptr;
}

void HttpManager::Add(std::shared_ptr<Engine::WebRequest> www, OnHttpResponse onResponse,
                      OnProgress onProgress, float timeOut) {
    auto request = std::make_shared<HttpRequest>();
    request->www = std::move(www);
    request->onDone = std::move(onResponse);
    request->onProgress = std::move(onProgress);
    request->AddTime = Engine::Time::realtimeSinceStartup();
    request->TimeOut = timeOut;
    _reqests.push_back(std::move(request));
}

void HttpManager::Get(std::string url, OnHttpResponse onResponse, OnProgress onProgress,
                      float TimeOut, std::uint64_t maxResponseBytes) {
    // Fetched before the transfer starts, so a failure to create the manager leaves no request
    // running without an owner.
    HttpManager& manager = ins();
    // No engine time-out: the list counts its own.
    auto www = Engine::WebRequestManager::Current().Get(std::move(url), 0, {}, maxResponseBytes);
    manager.Add(std::move(www), std::move(onResponse), std::move(onProgress), TimeOut);
}

void HttpManager::Post(std::string url, const Engine::WebForm& form, OnHttpResponse onResponse,
                       OnProgress onProgress, float timeOut, std::uint64_t maxResponseBytes) {
    HttpManager& manager = ins();
    auto www = Engine::WebRequestManager::Current().PostForm(std::move(url), form, 0, {},
                                                             maxResponseBytes);
    manager.Add(std::move(www), std::move(onResponse), std::move(onProgress), timeOut);
}

void HttpManager::SimpleGet(std::string url, OnHttpResponse onResponse, OnProgress onProgress) {
    Get(std::move(url), std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::SimplePost(std::string url, const Engine::WebForm& form,
                             OnHttpResponse onResponse, OnProgress onProgress) {
    Post(std::move(url), form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Update() {
    const float now = Engine::Time::realtimeSinceStartup();
    // By index: requests that callbacks start during the walk are visited in this frame too.
    for (std::size_t i = 0; i < _reqests.size();) {
        // A copy of the pointer, not a reference into the list: it keeps the request alive after
        // the erase and while callbacks append to the list and may move its storage.
        std::shared_ptr<HttpRequest> request = _reqests[i];
        // Added at 5.0 with a time-out of 10, a request expires in the first frame at or after
        // 15.0. A time-out of zero or less means no limit.
        const bool timedOut = request->TimeOut > 0 && now - request->AddTime >= request->TimeOut;
        if (request->www->IsDone() || timedOut) {
            // Off the list before the call: a throwing callback must not be called again.
            _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
            std::optional<std::string> error;
            // Completion wins over the clock: a request that is done by now is reported by its own
            // outcome, even if its time has also run out.
            if (!request->www->IsDone()) {
                error = std::string(TIMEOUT_ERROR);
            } else if (!request->www->Error().empty()) {
                error = request->www->Error();
            }
            Guarded([&] { request->CallOnDone(error); });
        } else {
            // Advances only when nothing was erased. With A, B, C and B removed at index 1, C
            // moves to index 1 and is visited next.
            ++i;
        }
        // Reached for removed requests as well, so a last progress call follows the done call. It
        // has its own guard, so a done callback that throws does not suppress it.
        Guarded([&] { request->CallOnProgress(); });
    }
}

}  // namespace ZPlugin::Http
