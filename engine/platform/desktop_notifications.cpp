/*
 * Starts one program per notification and remembers it with its texts until it has ended. Show
 * falls back to the log at once if there is no session bus or the spawn fails; later failures come
 * to light when Poll or WaitAll runs Reap.
 */
#include "engine/platform/desktop_notifications.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

extern char** environ;

namespace Engine {

bool DesktopNotifications::HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    std::error_code ignored;
    return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ignored);
}

void DesktopNotifications::LogInstead(const std::string& title, const std::string& message) {
    Log::Info("local notification: " + title + " \xE2\x80\x94 " + message);
}

void DesktopNotifications::Show(const std::string& title, const std::string& message) {
    if (!HasSessionBus()) {
        LogInstead(title, message);
        return;
    }
    // The texts go as arguments after "--", so a title starting with "-" is not an option.
    std::vector<std::string> argv = {program_, "--app-name=parking", "--", title, message};
    std::vector<char*> args;
    // The pointers refer into argv's strings, so argv must stay alive and unchanged until the
    // spawn returns.
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        LogInstead(title, message);
        return;
    }
    children_.push_back({pid, title, message});
}

void DesktopNotifications::Poll() {
    Reap(WNOHANG);
}

void DesktopNotifications::WaitAll() {
    Reap(0);
}

// With WNOHANG waitpid returns 0 for a running child, which stays in the list; with 0 it blocks
// until the child ends.
void DesktopNotifications::Reap(int options) {
    std::erase_if(children_, [options](const Child& child) {
        int status = 0;
        const pid_t done = ::waitpid(child.pid, &status, options);
        if (done == 0) return false;  // still running
        // Also catches a program that could not be executed after the spawn had reported success:
        // such a child exits with 127.
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            LogInstead(child.title, child.message);
        return true;
    });
}

}  // namespace Engine
