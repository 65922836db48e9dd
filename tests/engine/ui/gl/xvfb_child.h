// GL tests without a display run themselves again under `xvfb-run`: the child gets `childFlag`
// set (so it does not try again) and leak checking off, since the GL driver keeps allocations
// until exit. Returns the child's exit status, or -1 when it could not run.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace Engine::UI::Testing {

inline int RunUnderXvfb(const std::string& childFlag, const std::string& gtestFilter) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    std::vector<std::string> args = {
        "xvfb-run", "-a", "-s", "-screen 0 640x1024x24", self, "--gtest_filter=" + gtestFilter};
    std::vector<std::string> env = {childFlag + "=1", "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("ASAN_OPTIONS=", 0) != 0 && kv.rfind(childFlag, 0) != 0) env.push_back(kv);
    }
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    for (auto& e : env)
        envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Engine::UI::Testing
