// Local notifications: the due times (with a daylight-saving change in the way) and what the
// bridge gets at start-up, pause and resume.
#include "client/notification_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client.h"
#include "tests/services/support/native_fixture.h"

namespace {

using Engine::CivilTime;
using GameClient::NotificationInfo;
using GameClient::NotificationTime;

// Local time is UTC-8 until 2027-03-14 10:00 UTC (02:00 local), UTC-7 from then on.
class ChangingClock : public Engine::WallClock {
public:
    // This value is in seconds, as UtcOffsetSecondsAt takes it, while `now` is in milliseconds, so
    // compare the two only after multiplying by 1000. TheDueTimes checks the number against the
    // calendar date before it uses it.
    static constexpr std::int64_t kChange = 1'805'018'400;  // 2027-03-14 10:00:00 UTC
    std::int64_t now = 0;
    std::int64_t UnixMilliseconds() const override { return now; }
    std::int32_t UtcOffsetSecondsAt(std::int64_t unixSeconds) const override {
        return unixSeconds < kChange ? -8 * 3600 : -7 * 3600;
    }
};

std::int64_t Utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return Engine::UnixMillisecondsFromCivil({y, mo, d, h, mi, s, 0});
}

// Installs the clock for the whole test. The constructor body runs once `clock` is built, and the
// destructor body clears the global pointer before `clock` is destroyed, so the engine holds no
// pointer to a dead object.
class NotificationTimeTest : public ::testing::Test {
protected:
    NotificationTimeTest() { Engine::WallClock::SetCurrent(&clock); }
    ~NotificationTimeTest() override { Engine::WallClock::SetCurrent(nullptr); }
    ChangingClock clock;
};

TEST_F(NotificationTimeTest, TheDueTimes) {
    ASSERT_EQ(Utc(2027, 3, 14, 10), ChangingClock::kChange * 1000);
    struct Case {
        const char* name;
        std::int64_t now;
        NotificationTime time;
        CivilTime local;
        std::int64_t millis;
        int hourAfter;
    };
    const std::int64_t summer = Utc(2027, 6, 1, 17, 25, 9);     // 10:25:09 local, UTC-7
    const std::int64_t beforeChange = Utc(2027, 3, 14, 8, 30);  // 00:30 local, UTC-8
    // The time fields are hour, minute, second and seconds to add. A positive last field wins over
    // the others: {20, 5, 5, 3600} at 10:25:09 gives 11:25:09 and leaves Hour at 20. Without it, a
    // minute or second of -1 counts as 0, so {20, -1, -1, 0} gives 20:00:00 local, which at UTC-7
    // is 03:00 UTC on the next day.
    const Case cases[] = {
        {"hour 20", summer, {20, -1, -1, 0}, {2027, 6, 1, 20, 0, 0, 0}, Utc(2027, 6, 2, 3), 20},
        {"add 3600", summer, {20, 5, 5, 3600}, {2027, 6, 1, 11, 25, 9, 0}, summer + 3'600'000, 20},
        {"nothing given", summer, {}, {2027, 6, 1, 10, 0, 0, 0}, Utc(2027, 6, 1, 17), 10},
        // 20:00 on the day of the change is in summer time: 03:00 UTC, not 04:00.
        {"target across the change",
         beforeChange,
         {20, 0, 0, 0},
         {2027, 3, 14, 20, 0, 0, 0},
         Utc(2027, 3, 15, 3),
         20},
        // 00:30 + 2 h crosses 02:00: the clock reads 03:30 local, still exactly 2 h on.
        {"add across the change",
         beforeChange,
         {-1, -1, -1, 7200},
         {2027, 3, 14, 3, 30, 0, 0},
         beforeChange + 7'200'000,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.now = c.now;
        // ToDateTime may write to the object, which is why Hour is read back after it.
        // ToTimeMillis gets a fresh copy below, so it has to reach its result without help from
        // the first call.
        NotificationTime t = c.time;
        EXPECT_EQ(t.ToDateTime(), c.local);
        EXPECT_EQ(t.Hour, c.hourAfter);
        NotificationTime u = c.time;
        EXPECT_EQ(u.ToTimeMillis(), c.millis);
    }
}

class NotificationModuleTest : public NativeTest::NativeFixture {
protected:
    // Reduces the bridge calls to short words in call order, such as "clean", "A daily" or "C
    // once", and skips other methods. Argument 0 is the first text and argument 3 the repeat flag;
    // std::get throws if either holds another type.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& call : fake->Calls()) {
            if (call.method == "jcleanNotification") out.push_back("clean");
            if (call.method == "jlocalNotification")
                out.push_back(std::get<std::string>(call.args.at(0)) + " " +
                              (std::get<bool>(call.args.at(3)) ? "daily" : "once"));
        }
        return out;
    }
};

TEST_F(NotificationModuleTest, PauseSchedulesTheDailyOnesAndResumeAndStartUpClean) {
    // The expected due times below are plain UTC hours, so this clock must run without an offset.
    // It is a local object, so it has to be taken out of WallClock again before the test returns.
    Engine::ManualWallClock wall(Utc(2027, 6, 1, 12));
    Engine::WallClock::SetCurrent(&wall);
    GameClient::Client* client = StartClient();
    ASSERT_NE(client->Notification, nullptr);
    // Not started yet: pause and resume do nothing.
    runner_->app().SetPaused(true);
    runner_->app().SetPaused(false);
    EXPECT_TRUE(Sent().empty());
    // The client counts as started only after this answer arrives and some frames have run. The
    // "clean" expected next comes from that start-up, not from the earlier pause and resume.
    fake->Answer(InitId(), "{}");
    ASSERT_TRUE(runner_->StepUntil([] { return GameClient::Client::IsInited(); }, 10));
    EXPECT_EQ(Sent(), std::vector<std::string>{"clean"});  // Init

    runner_->app().SetPaused(true);  // an empty list calls nothing
    EXPECT_EQ(Sent(), std::vector<std::string>{"clean"});
    // This resume sends a "clean" of its own, the second one in the list expected below.
    runner_->app().SetPaused(false);

    auto a = std::make_shared<NotificationInfo>(NotificationInfo{"A", "a", {20, -1, -1, 0}});
    auto b = std::make_shared<NotificationInfo>(NotificationInfo{"B", "b", {-1, -1, -1, 60}});
    client->Notification->AddRepeat(a);
    client->Notification->AddRepeat(b);
    client->Notification->AddRepeat(a);  // the same object once
    runner_->app().SetPaused(true);
    runner_->app().SetPaused(false);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"clean", "clean", "A daily", "B daily", "clean"}));
    auto calls = fake->CallsOf("jlocalNotification");
    ASSERT_EQ(calls.size(), 2u);
    // At 12:00 the hour 20 is still ahead, so A is due the same day. B has no hour but 60 seconds
    // to add, which makes 12:01.
    EXPECT_EQ(std::get<std::int64_t>(calls[0].args.at(2)), Utc(2027, 6, 1, 20));
    EXPECT_EQ(std::get<std::int64_t>(calls[1].args.at(2)), Utc(2027, 6, 1, 12, 1));

    NotificationInfo once{"C", "c", {-1, -1, -1, 5}};
    // Send goes to the bridge at once, without waiting for a pause, and passes the repeat flag as
    // false.
    client->Notification->Send(once);
    EXPECT_EQ(Sent().back(), "C once");
    Engine::WallClock::SetCurrent(nullptr);
}

}  // namespace
