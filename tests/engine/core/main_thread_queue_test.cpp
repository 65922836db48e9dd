/*
 * Posts work from several threads and from the main thread, and checks that frames run it on the
 * main thread, once per item and in the order each thread posted it. An item that throws is logged
 * without holding up those behind it, and an item posted during a drain waits for the next frame.
 */
#include "engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

TEST(MainThreadQueue, ItemsFromManyThreadsRunOnceOnTheMainThreadInTheirThreadsOrder) {
    Headless h;
    const auto mainId = std::this_thread::get_id();
    constexpr int kThreads = 4, kEach = 250;
    // One list per thread. The lists and offMain are touched only by items run inside Step, so
    // they need no lock as long as the queue drains on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // t and i are copied, because the item may run after the posting loop has moved
                // on.
                MainThreadQueue::Get().Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) offMain = true;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Frames drain while the threads still post.
    while (true) {
        // Ends only when all 1000 items have run, so a lost item would keep this loop going.
        h.runner.Step();
        bool all = true;
        for (const auto& s : seen)
            all = all && s.size() == kEach;
        if (all) break;
    }
    for (auto& th : threads)
        th.join();
    // One more frame after the threads have finished; an item run twice would show up as a list
    // longer than 250.
    h.runner.Step();
    EXPECT_FALSE(offMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
        // Order is checked within a thread only; how the threads interleave is left open.
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(s[i], i);
    }
}

TEST(MainThreadQueue, ThrowingItemsAreLoggedAndItemsPostedWhileDrainingWait) {
    Headless h;
    Log::Capture log;
    std::vector<std::int64_t> ran;
    MainThreadQueue::Get().Post([] { throw std::runtime_error("item failed"); });
    MainThreadQueue::Get().Post([&] {
        // The outer item notes frame 1 and the one it posts notes frame 2, which also shows that
        // the throwing item ahead of them did not stop the drain.
        ran.push_back(Time::frameCount());
        MainThreadQueue::Get().Post([&] { ran.push_back(Time::frameCount()); });
    });
    h.runner.Step();
    h.runner.Step();
    EXPECT_EQ(ran, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "item failed"));
    EXPECT_EQ(MainThreadQueue::Get().pending(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
