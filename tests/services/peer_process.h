// An independent peer for tests: a python3 script started as a child process. The script prints
// its port on the first line of its output and ends when its standard input closes, so it never
// outlives the test. Later output lines can be read and waited for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

class PeerProcess {
public:
    /// Starts `/usr/bin/python3 script args...` and reads the port from its first line (0 when
    /// it did not start or printed no port).
    PeerProcess(const std::string& script, const std::vector<std::string>& args = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int Port() const { return port_; }

    /// The lines printed after the port so far (reads what is ready, waits for nothing).
    const std::vector<std::string>& Lines();
    /// Reads lines until one contains `part` or `limit` passes; whether one did.
    bool WaitForLine(std::string_view part, std::chrono::milliseconds limit);

private:
    /// Reads what the peer printed, waiting up to `limit` for something; false at its end.
    bool ReadSome(std::chrono::milliseconds limit);
    bool Has(std::string_view part) const;

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace Testing
