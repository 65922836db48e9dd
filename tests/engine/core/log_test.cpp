/*
 * Checks that a capture takes over the log sink while it lives and gives the previous one back
 * when it goes, also when captures are nested. The second test covers the global on/off gate. Sink
 * and gate are shared by the process, so each test puts back what it changes.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Engine {
namespace {

TEST(Log, CaptureRecordsLevelsInOrderAndRestoresThePreviousSink) {
    std::vector<LogEntry> outer;
    // Keeps the sink that was installed before, so it can be put back at the end.
    auto previous = Log::SetSink([&](const LogEntry& e) { outer.push_back(e); });
    {
        Log::Capture capture;
        Log::Info("one");
        Log::Warning("two");
        Log::Error("three");
        Log::Exception(std::runtime_error("four"));
        {
            Log::Capture inner;
            // Goes to the innermost capture alone; the outer one must not see it.
            Log::Info("inner only");
            EXPECT_EQ(inner.Count(LogLevel::Info), 1u);
        }
        auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[2].level, LogLevel::Error);
        EXPECT_EQ(entries[3].text, "four");
        // Matches part of the text, but only among entries of the given level.
        EXPECT_TRUE(capture.Contains(LogLevel::Exception, "fou"));
        EXPECT_FALSE(capture.Contains(LogLevel::Info, "four"));
        EXPECT_FALSE(capture.AnyContains("inner only"));
        EXPECT_EQ(capture.Text(), "Info: one\nWarning: two\nError: three\nException: four\n");
    }
    Log::Info("after");
    // The installed sink refers to outer, so it has to be replaced before outer goes out of scope.
    Log::SetSink(std::move(previous));
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].text, "after");
}

TEST(Log, GateIsOffByDefaultAndFollowsTheSetting) {
    EXPECT_FALSE(Log::Enabled());
    Log::SetEnabled(true);
    EXPECT_TRUE(Log::Enabled());
    // Switched off again so that later tests find the default.
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::Enabled());
}

}  // namespace
}  // namespace Engine
