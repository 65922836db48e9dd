// Runs a test step in a child process: for what one process cannot show about itself (a second
// copy of the game, a resource limit, another user). The body's return value is the child's exit
// status; it must not use gtest's assertions (they would not reach the parent).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace PlatformTest {

/// The child's exit status, or 128 + the signal that ended it.
inline int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            status = body();
        } catch (...) {
            status = 99;
        }
        ::_exit(status);
    }
    if (pid < 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace PlatformTest
