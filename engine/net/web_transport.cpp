/*
 * Stands in for the network in tests: begun requests wait in a list, answers are attached to them
 * there, and Advance hands the answers over.
 */
#include "engine/net/web_transport.h"

#include <algorithm>

namespace Engine {

std::vector<WebRequest*> FakeWebTransport::Pending() const {
    std::vector<WebRequest*> out;
    for (const Pend& p : pending_) {
        if (!p.answer) out.push_back(p.request);
    }
    return out;
}

// Also finds requests already answered, so a second answer before the next Advance replaces the
// first. The pointer holds only until `pending_` changes.
FakeWebTransport::Pend* FakeWebTransport::Find(WebRequest& request) {
    for (Pend& p : pending_) {
        if (p.request == &request) return &p;
    }
    return nullptr;
}

void FakeWebTransport::Respond(WebRequest& request, long status, std::string body) {
    if (Pend* p = Find(request)) {
        WebResponse response;
        response.status = status;
        response.body.assign(body.begin(), body.end());
        p->answer = std::move(response);
    }
}

void FakeWebTransport::FailTransport(WebRequest& request, std::string error) {
    if (Pend* p = Find(request)) {
        WebResponse response;
        response.transportError = std::move(error);
        p->answer = std::move(response);
    }
}

void FakeWebTransport::Progress(WebRequest& request, float progress) {
    if (Pend* p = Find(request)) p->progress = progress;
}

void FakeWebTransport::Begin(WebRequest& request) {
    begun_.push_back({request.Method(), request.Url(), request.Headers(), request.Body()});
    Pend pend{&request, std::nullopt, std::nullopt};
    // The request is not in `pending_` yet, so a responder has to return its answer; calling
    // Respond from inside it does nothing.
    if (responder_) pend.answer = responder_(request);
    pending_.push_back(std::move(pend));
}

void FakeWebTransport::Cancel(WebRequest& request) {
    // Entries hold bare pointers, so a cancelled request must leave the list.
    std::erase_if(pending_, [&](const Pend& p) { return p.request == &request; });
}

void FakeWebTransport::Advance() {
    std::vector<Pend> still;
    std::vector<Pend> ended;
    for (Pend& p : pending_)
        (p.answer ? ended : still).push_back(std::move(p));
    // Finished requests leave the list before Finish is called on them.
    pending_ = std::move(still);
    for (Pend& p : pending_) {
        // The value is kept and set again on each Advance until the request ends.
        if (p.progress) SetProgress(*p.request, *p.progress);
    }
    for (Pend& p : ended)
        Finish(*p.request, std::move(*p.answer));
}

}  // namespace Engine
