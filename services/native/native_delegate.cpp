#include "services/native/native_delegate.h"

#include <utility>

#include "client/client.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;

namespace {

// One frame later, as the app side's answers always reach the game.
Engine::Routine RunNextFrame(NativeCallback cb, Json::JObjectPtr answer) {
    co_await Engine::NextFrame();
    cb(std::move(answer));
}

}  // namespace

std::int32_t NativeDelegate::WrapCallback(NativeCallback cb) {
    if (!cb) return -1;
    ++cbID;
    cbList[cbID] = std::move(cb);
    return cbID;
}

void NativeDelegate::OnCallback(std::int32_t id, const std::string& content) {
    auto it = cbList.find(id);
    if (it == cbList.end()) return;
    NativeCallback cb = std::move(it->second);
    cbList.erase(it);
    Client* client = Client::Ins();
    if (client == nullptr) return;  // the client went away with its pending answers
    client->StartRoutine(RunNextFrame(std::move(cb), Json::JObject::OptParse(content, nullptr)));
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
    auto it = evtList.find(evt);
    if (it == evtList.end() || it->second.Count() == 0) return;
    it->second.Invoke(Json::JObject::OptParse(content, nullptr));
}

NativeDelegate::Token NativeDelegate::RegisterEvent(const std::string& evt,
                                                    NativeCallback listener) {
    return evtList[evt].Add(std::move(listener));
}

void NativeDelegate::RemoveEvent(const std::string& evt, Token token) {
    auto it = evtList.find(evt);
    if (it != evtList.end()) it->second.Remove(token);
}

void NativeDelegate::PostCallback(std::int32_t id, std::string content) {
    std::lock_guard lock(mutex_);
    queue_.push_back({false, id, {}, std::move(content)});
}

void NativeDelegate::PostEvent(std::string evt, std::string content) {
    std::lock_guard lock(mutex_);
    queue_.push_back({true, 0, std::move(evt), std::move(content)});
}

void NativeDelegate::Drain() {
    {
        std::lock_guard lock(mutex_);
        draining_.swap(queue_);
    }
    for (const Item& item : draining_) {
        try {
            if (item.event)
                OnEvent(item.name, item.content);
            else
                OnCallback(item.id, item.content);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
    draining_.clear();
}

}  // namespace GameClient
