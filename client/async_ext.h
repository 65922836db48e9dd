// Runs an asynchronous block over a list, one element at a time: the block gets
// the element and a continuation, and the next element starts only when that
// continuation is called (now or in a later frame). Each continuation works
// once: a second call, or a call after the chain's owner has gone (an answer
// that arrives after a restart), logs an error and does nothing, so a finished
// chain is never stepped again and freed owners are never touched.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/base_module.h"
#include "engine/core/log.h"

namespace GameClient {

/// The state of one running chain: the list and the position in it.
template <class T>
struct AsyncLoop {
    std::vector<T> items;
    std::size_t ite = 0;
    std::function<void(const T&, Action)> block;
    Action cb;
    /// False once the chain's owner is gone; empty means always alive.
    std::function<bool()> alive;
    /// Names an element in error lines.
    std::function<std::string(const T&)> describe;

    static void Step(const std::shared_ptr<AsyncLoop>& loop) {
        if (loop->ite >= loop->items.size()) {
            if (loop->cb) loop->cb();
            return;
        }
        const std::size_t index = loop->ite++;
        // Named now: once the owner is gone the element may be gone too.
        auto state = std::make_shared<std::pair<bool, std::string>>(false, loop->Describe(index));
        Action next = [loop, state]() {
            if (state->first) {
                Engine::Log::Error("AsyncExt: the continuation of " + state->second +
                                   " was called again; ignored");
                return;
            }
            state->first = true;
            if (loop->alive && !loop->alive()) {
                Engine::Log::Error("AsyncExt: the continuation of " + state->second +
                                   " was called after its owner was destroyed; ignored");
                return;
            }
            Step(loop);
        };
        loop->block(loop->items[index], std::move(next));
    }

    std::string Describe(std::size_t index) const {
        if (describe && index < items.size()) return describe(items[index]);
        return "step " + std::to_string(index + 1);
    }
};

class AsyncExt {
public:
    /// Runs `block` on each element in turn and `cb` after the last. `alive`
    /// (optional) tells whether the owner still exists when a continuation
    /// arrives; `describe` (optional) names an element in error lines.
    template <class T>
    static void ForEachAsync(std::vector<T> list, std::function<void(const T&, Action)> block,
                             Action cb, std::function<bool()> alive = {},
                             std::function<std::string(const T&)> describe = {}) {
        auto loop = std::make_shared<AsyncLoop<T>>();
        loop->items = std::move(list);
        loop->block = std::move(block);
        loop->cb = std::move(cb);
        loop->alive = std::move(alive);
        loop->describe = std::move(describe);
        AsyncLoop<T>::Step(loop);
    }
};

}  // namespace GameClient
