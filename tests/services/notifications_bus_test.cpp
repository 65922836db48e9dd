// Local notifications reaching a real notification service: a private session bus started and
// stopped by the test (`dbus-daemon --session`), the independent peer
// tests/services/notifications_peer.py owning org.freedesktop.Notifications on it, and
// `notify-send` run by the desktop stand-in when a scheduled notification falls due on the
// wall clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/native/desktop_native_side.h"
#include "json/jtoken.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/services/peer_process.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using ZPlugin::Data::Json::JObject;

constexpr std::int64_t kNow = 1'800'000'000'000;
constexpr std::int64_t kHour = 3'600'000;

/// A session bus of the test's own: `dbus-daemon --session --nofork --print-address`, its
/// address read from the first line, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Its complaints about resource limits it may not raise are no part of the test.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> words{"dbus-daemon", "--session", "--nofork", "--print-address"};
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The daemon prints its address once it listens; a generous limit, never a fixed pause.
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (pid_ > 0 && text.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd fd{out[0], POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        if (const std::size_t end = text.find('\n'); end != std::string::npos)
            address_ = text.substr(0, end);
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& Address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

using Engine::Testing::ScopedEnv;

/// The desktop stand-in as the bridge reaches it, with its wall clock at kNow.
struct Side {
    Engine::ManualWallClock clock{kNow};
    Engine::DesktopNativeSide side{"parking.test", {}};
    Engine::NativeObjectPtr ins;

    Side() {
        Engine::WallClock::SetCurrent(&clock);
        ins = std::get<Engine::NativeObjectPtr>(side.CallStatic(side.BridgeClass(), "ins", {}));
    }
    ~Side() { Engine::WallClock::SetCurrent(nullptr); }
    void Schedule(const std::string& title, const std::string& message, std::int64_t at,
                  bool daily) {
        side.Call(ins, "localNotification", {title, message, at, daily});
    }
    /// One tick at `at`, and every pop-up it started finished (the service prints a Notify
    /// before it answers, so by then the line is there).
    void TickAt(std::int64_t at) {
        clock.Set(at);
        side.Tick();
        side.Popups().WaitAll();
    }
};

TEST(NotificationsBus, DueNotificationsReachTheServiceAtTheirTime) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str());
    Testing::PeerProcess peer(std::string(PARKING_SOURCE_DIR) +
                              "/tests/services/notifications_peer.py");
    ASSERT_NE(peer.Port(), 0) << "the notification service did not start";
    Engine::Log::Capture log;
    Side s;
    // What the service got since the last look: one "summary|body" a Notify.
    std::size_t seen = 0;
    auto got = [&] {
        std::vector<std::string> out;
        for (; seen < peer.Lines().size(); ++seen) {
            auto o = JObject::OptParse(peer.Lines()[seen], nullptr);
            EXPECT_TRUE(o) << peer.Lines()[seen];
            if (!o) continue;
            EXPECT_EQ((*o)["app"]->OptString(""), "parking");
            out.push_back((*o)["summary"]->OptString("") + "|" + (*o)["body"]->OptString(""));
        }
        return out;
    };

    s.Schedule("停车场", "新的关卡在等你", kNow + kHour, false);
    s.Schedule("Daily", "come back", kNow + 2 * kHour, true);
    s.TickAt(kNow + kHour - 1);
    EXPECT_TRUE(got().empty()) << "not before its time";
    s.TickAt(kNow + kHour);
    EXPECT_EQ(got(), std::vector<std::string>{"停车场|新的关卡在等你"});
    s.TickAt(kNow + 2 * kHour);
    EXPECT_EQ(got(), std::vector<std::string>{"Daily|come back"});
    // A day of wall clock later the daily one comes again; the one-shot does not.
    s.TickAt(kNow + 26 * kHour - 1);
    EXPECT_TRUE(got().empty());
    s.TickAt(kNow + 26 * kHour);
    EXPECT_EQ(got(), std::vector<std::string>{"Daily|come back"});

    // A clean drops what is pending.
    s.Schedule("Later", "dropped", kNow + 27 * kHour, false);
    s.side.Call(s.ins, "cleanNotification", {});
    s.TickAt(kNow + 60 * kHour);
    EXPECT_TRUE(got().empty());
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Info, "local notification: "))
        << "shown, so not logged";
}

}  // namespace
