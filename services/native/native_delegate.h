// The bridge's registry of pending one-shot callbacks (by increasing id) and of named-event
// listeners, and the hand-over of the Java side's answers to the main thread: the proxy appends
// to a locked queue from any thread, and `Drain` empties it once a frame on the main thread, in
// order of arrival. The tables are touched on the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "json/jtoken.h"

namespace GameClient {

/// An answer or event of the Java side: the parsed object, or null for any other text.
using NativeCallback = std::function<void(ZPlugin::Data::Json::JObjectPtr)>;

class NativeDelegate {
public:
    using Token = Engine::Delegate<ZPlugin::Data::Json::JObjectPtr>::Token;

    /// Listeners by event name; a name whose last listener went stays, empty.
    std::map<std::string, Engine::Delegate<ZPlugin::Data::Json::JObjectPtr>, std::less<>> evtList;
    /// Callbacks waiting for their answer, by id.
    std::map<std::int32_t, NativeCallback> cbList;
    /// The last id handed out.
    std::int32_t cbID = 0;

    /// Stores the callback under the next id and returns it; null gives -1 and stores nothing.
    std::int32_t WrapCallback(NativeCallback cb);
    /// An answer for a numbered callback (main thread): an unknown id is ignored; a known one is
    /// removed and its callback runs one frame later from a routine on the client's object, so
    /// it dies with the client.
    void OnCallback(std::int32_t id, const std::string& content);
    /// An event (main thread): its listeners run at once; an unknown name is ignored.
    void OnEvent(const std::string& evt, const std::string& content);
    /// Adds a listener; the token removes it again (functions cannot be compared).
    Token RegisterEvent(const std::string& evt, NativeCallback listener);
    /// Removes a listener of a known name; an unknown name does nothing.
    void RemoveEvent(const std::string& evt, Token token);

    /// Queues an answer (any thread).
    void PostCallback(std::int32_t id, std::string content);
    /// Queues an event (any thread).
    void PostEvent(std::string evt, std::string content);
    /// Hands what the proxy queued to OnCallback and OnEvent, in order of arrival (main thread).
    void Drain();

private:
    struct Item {
        bool event = false;
        std::int32_t id = 0;
        std::string name;
        std::string content;
    };
    std::mutex mutex_;
    std::vector<Item> queue_;
    std::vector<Item> draining_;
};

}  // namespace GameClient
