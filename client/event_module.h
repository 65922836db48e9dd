// The client's event bus: the listeners of every ClientEvent, by ID. Listeners
// of one event run in registration order as one combined call; a trigger calls
// the listeners that were registered when it began (registering or removing
// during a trigger affects the next one). A listener that throws is logged and
// ends that trigger: the ones after it do not run. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "client/base_module.h"
#include "client/client_event.h"

namespace GameClient {

class EventModule : public BaseModule {
public:
    struct Entry {
        EventListenerKey key;
        EventListener listener;
    };
    using List = std::vector<Entry>;

    /// Appends a listener to the event's combined listener; returns its token.
    std::uint64_t Register(const ClientEvent& evt, EventListener listener);
    std::uint64_t Register(const ClientEvent& evt, EventListenerKey key, EventListener listener);
    /// Removes the registration of a token (the event's entry stays, possibly empty).
    void Remove(const ClientEvent& evt, std::uint64_t token);
    /// Removes the last registration made with this object and method.
    void Remove(const ClientEvent& evt, const EventListenerKey& key);
    /// Calls the event's listeners with (evt, args).
    void Trigger(const ClientEvent& evt, const EventArgs& args);
    /// Drops the event's entry.
    void RemoveAll(const ClientEvent& evt);
    /// Drops every entry.
    void RemoveAll();

    /// Number of listeners registered for an event.
    std::size_t Count(const ClientEvent& evt) const;

    void Init(Action cb) override { cb(); }
    void Ready() override {}
    void Destroy() override {}

private:
    // Copy-on-write lists, so a trigger walks the list it started with.
    std::map<int, std::shared_ptr<const List>> evtMap;
    std::uint64_t nextToken_ = 0;
};

}  // namespace GameClient
