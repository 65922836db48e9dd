// Answers and events that a stand-in Java side has promised, counted in frames: scheduled
// during calls, taken when due by the stand-in's per-frame tick, and handed to the proxy as
// its "onCallback" (id, text) or "onEvent" (name, text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/native/native_side.h"

namespace Engine {

class NativeAnswerSchedule {
public:
    struct Item {
        long due = 0;
        bool event = false;
        std::int32_t id = 0;
        std::string name;
        std::string text;
    };

    /// A numbered answer `delayFrames` ticks after the next one.
    void Answer(std::int32_t id, std::string text, int delayFrames = 0) {
        items_.push_back({frame_ + 1 + delayFrames, false, id, {}, std::move(text)});
    }
    /// A named event, likewise.
    void Event(std::string name, std::string text, int delayFrames = 0) {
        items_.push_back({frame_ + 1 + delayFrames, true, 0, std::move(name), std::move(text)});
    }
    /// Advances one frame and takes what is due, in the order it was scheduled.
    std::vector<Item> Tick() {
        ++frame_;
        std::vector<Item> due;
        std::vector<Item> later;
        for (Item& item : items_)
            (item.due <= frame_ ? due : later).push_back(std::move(item));
        items_ = std::move(later);
        return due;
    }
    /// Calls the proxy's method for the item (nothing without a proxy).
    static void Deliver(const NativeProxyPtr& sink, const Item& item) {
        if (!sink) return;
        if (item.event) {
            sink->Invoke("onEvent", {item.name, item.text});
        } else {
            sink->Invoke("onCallback", {item.id, item.text});
        }
    }

private:
    std::vector<Item> items_;
    long frame_ = 0;
};

}  // namespace Engine
