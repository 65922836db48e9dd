// Desktop pop-ups for the game's local notifications: `notify-send` run from an argument vector
// (never a shell), reaped on a later poll. Without a session bus, or when the program cannot run
// or exits with a failure, the notification is logged instead ("local notification: " + title +
// " — " + message), so nothing the game schedules goes unseen. Main thread only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Engine {

class DesktopNotifications {
public:
    /// Shows a notification now (or logs it).
    void Show(const std::string& title, const std::string& message);
    /// Reaps the programs that have finished, logging the notifications they failed to show.
    void Poll();
    /// Waits for every program still running, then reports as Poll does (tests, shutdown).
    void WaitAll();
    /// The program to run ("notify-send"; tests name another).
    void SetProgram(std::string program) { program_ = std::move(program); }
    /// Whether a session bus can be reached: its address is set, or the user's runtime folder
    /// holds its socket.
    static bool HasSessionBus();

private:
    struct Child {
        pid_t pid = 0;
        std::string title;
        std::string message;
    };
    static void LogInstead(const std::string& title, const std::string& message);
    void Reap(int waitOptions);

    std::string program_ = "notify-send";
    std::vector<Child> children_;
};

}  // namespace Engine
