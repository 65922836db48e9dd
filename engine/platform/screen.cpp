/*
 * Keeps the screen settings in one function-local State that every function here reaches through
 * S(). Most calls just read or write a field; SetSize also passes the new size to the listeners,
 * in the order they were added. Nothing here takes a lock.
 */
#include "engine/platform/screen.h"

#include <utility>
#include <vector>

namespace Engine::Screen {

namespace {

struct State {
    int width = 1080;
    int height = 1920;
    std::optional<Rect> safeArea;
    std::vector<std::pair<int, std::function<void(int, int)>>> listeners;
    int nextToken = 1;
    int targetFrameRate = -1;
    bool neverSleep = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Width() {
    return S().width;
}
int Height() {
    return S().height;
}

void SetSize(int width, int height) {
    State& s = S();
    // An unchanged size returns early, so listeners hear of real changes only.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    // A snapshot: a listener may add or remove listeners.
    const auto listeners = s.listeners;
    // Walking the copy means a listener removed during this notice is still called once more, and
    // one added now first hears the next change.
    for (const auto& [token, listener] : listeners)
        listener(width, height);
}

Rect SafeArea() {
    const State& s = S();
    return s.safeArea ? *s.safeArea
                      : Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void SetSafeAreaOverride(std::optional<Rect> area) {
    S().safeArea = area;
}

int AddResizeListener(std::function<void(int, int)> listener) {
    State& s = S();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    // Tokens count up from 1 and are not reused after a removal.
    return s.nextToken++;
}

void RemoveResizeListener(int token) {
    std::erase_if(S().listeners, [token](const auto& l) { return l.first == token; });
}

int TargetFrameRate() {
    return S().targetFrameRate;
}
void SetTargetFrameRate(int framesPerSecond) {
    S().targetFrameRate = framesPerSecond;
}

bool NeverSleep() {
    return S().neverSleep;
}
void SetNeverSleep(bool neverSleep) {
    S().neverSleep = neverSleep;
}

}  // namespace Engine::Screen
