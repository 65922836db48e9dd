/*
 * Starts a Python child process with one pipe to its input and one from its output, and turns that
 * output into lines. ReadSome is the one place that reads the pipe: it waits in poll, appends to
 * partial_ and moves finished lines to lines_. Lines repeats it without waiting, WaitForLine until
 * a deadline, and the constructor uses the latter to take the port off the front. The destructor
 * ends and reaps the child.
 */
#include "tests/services/peer_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace Testing {

PeerProcess::PeerProcess(const std::string& script, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> words{"/usr/bin/python3", script};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay unchanged until posix_spawn
    // returns.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copies of the child's ends; with out[1] still open here, read would
    // never report the end of output.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (pid_ <= 0) return;
    // The interpreter and its imports take a moment; a generous limit, never a fixed pause.
    if (WaitForLine("", std::chrono::seconds(30))) {
        // The port line is removed, so lines_ holds later output only. atoi gives 0 for text that
        // is no number.
        port_ = std::atoi(lines_.front().c_str());
        lines_.erase(lines_.begin());
    }
}

PeerProcess::~PeerProcess() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

bool PeerProcess::ReadSome(std::chrono::milliseconds limit) {
    if (output_ < 0) return false;
    pollfd fd{output_, POLLIN, 0};
    // A timeout counts as true, since the peer may still print; WaitForLine checks the deadline
    // itself.
    if (poll(&fd, 1, static_cast<int>(limit.count())) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) return false;
    partial_.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
    return true;
}

const std::vector<std::string>& PeerProcess::Lines() {
    while (output_ >= 0) {
        pollfd fd{output_, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0 || !ReadSome(std::chrono::milliseconds(0))) break;
    }
    return lines_;
}

bool PeerProcess::Has(std::string_view part) const {
    for (const std::string& line : lines_) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

bool PeerProcess::WaitForLine(std::string_view part, std::chrono::milliseconds limit) {
    Lines();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Has(part)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(left)) return Has(part);
    }
    return true;
}

}  // namespace Testing
