/*
 * Keeps the listeners of each event ID in a list that is not modified once stored, and walks that
 * list when the event is raised. Registering or removing a listener builds a changed copy and
 * swaps it into evtMap, while Trigger holds on to the list it began with. The ClientEvent methods
 * are thin forwards: they find the bus through the Client singleton and do nothing, or return
 * token 0, when there is none.
 */
#include "client/event_module.h"

#include <exception>

#include "client/client.h"
#include "engine/core/log.h"

namespace GameClient {

namespace {

EventModule* Bus() {
    Client* client = Client::Ins();
    return client ? client->Event : nullptr;
}

}  // namespace

std::uint64_t EventModule::Register(const ClientEvent& evt, EventListener listener) {
    return Register(evt, EventListenerKey{}, std::move(listener));
}

std::uint64_t EventModule::Register(const ClientEvent& evt, EventListenerKey key,
                                    EventListener listener) {
    // Overwrites whatever token the caller's key held. Counting starts at 1, which leaves 0 free
    // to mean "not registered".
    key.token = ++nextToken_;
    auto& slot = evtMap[evt.ID];
    // A first registration finds a null slot, because operator[] has just created it, and so
    // starts from an empty list.
    auto next = std::make_shared<List>(slot ? *slot : List{});
    next->push_back(Entry{key, std::move(listener)});
    slot = std::move(next);
    return key.token;
}

void EventModule::Remove(const ClientEvent& evt, std::uint64_t token) {
    auto it = evtMap.find(evt.ID);
    // Token 0 is what ClientEvent::Register returns without a bus, so handing it back here changes
    // nothing.
    if (it == evtMap.end() || token == 0) return;
    auto next = std::make_shared<List>(*it->second);
    for (auto e = next->begin(); e != next->end(); ++e) {
        if (e->key.token == token) {
            next->erase(e);
            it->second = std::move(next);
            return;
        }
    }
}

void EventModule::Remove(const ClientEvent& evt, const EventListenerKey& key) {
    auto it = evtMap.find(evt.ID);
    if (it == evtMap.end()) return;
    auto next = std::make_shared<List>(*it->second);
    for (auto e = next->rbegin(); e != next->rend(); ++e) {
        // An empty method name does not match, so a listener registered without a key is not
        // removable this way, only by token or RemoveAll.
        if (e->key.target == key.target && !key.method.empty() && e->key.method == key.method) {
            // The base() of a reverse iterator lies one past its element: with three entries and e
            // on the last, e.base() is end() and std::next(e).base() is index 2.
            next->erase(std::next(e).base());
            it->second = std::move(next);
            return;
        }
    }
}

void EventModule::Trigger(const ClientEvent& evt, const EventArgs& args) {
    auto it = evtMap.find(evt.ID);
    if (it == evtMap.end()) return;
    // This second owner keeps the list alive even if a listener replaces or erases the event's
    // entry.
    const std::shared_ptr<const List> list = it->second;
    for (const Entry& e : *list) {
        // A listener bound to a destroyed engine object is not called: its memory may be gone.
        if (e.key.engineObject && !Engine::Object::Resolve(e.key.slot, e.key.generation)) continue;
        try {
            e.listener(evt, args);
        } catch (const std::exception& ex) {
            Engine::Log::Exception(ex);
            return;
        }
    }
}

void EventModule::RemoveAll(const ClientEvent& evt) {
    evtMap.erase(evt.ID);
}

void EventModule::RemoveAll() {
    evtMap.clear();
}

std::size_t EventModule::Count(const ClientEvent& evt) const {
    auto it = evtMap.find(evt.ID);
    return it == evtMap.end() ? 0 : it->second->size();
}

// --- ClientEvent --------------------------------------------------------------------------

std::uint64_t ClientEvent::Register(EventListener listener) const {
    EventModule* bus = Bus();
    return bus ? bus->Register(*this, std::move(listener)) : 0;
}

std::uint64_t ClientEvent::RegisterKeyed(EventListenerKey key, EventListener listener) const {
    EventModule* bus = Bus();
    return bus ? bus->Register(*this, std::move(key), std::move(listener)) : 0;
}

void ClientEvent::Remove(std::uint64_t token) const {
    if (EventModule* bus = Bus()) bus->Remove(*this, token);
}

void ClientEvent::RemoveKeyed(const EventListenerKey& key) const {
    if (EventModule* bus = Bus()) bus->Remove(*this, key);
}

void ClientEvent::Trigger(EventArgs args) const {
    if (EventModule* bus = Bus()) bus->Trigger(*this, args);
}

void ClientEvent::RemoveAll() const {
    if (EventModule* bus = Bus()) bus->RemoveAll(*this);
}

}  // namespace GameClient
