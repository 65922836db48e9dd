// A test peer in Python (Debian's python3), started and stopped by each test: the script prints
// the port it listens on (loopback only) as its first line, may print more lines after it, and
// ends when its standard input closes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

class PeerProcess {
public:
    /// Starts `script` (a path relative to the source tree, or absolute) with `args`, and reads
    /// the port from its first line; Port() is 0 when that failed.
    explicit PeerProcess(const std::string& script, const std::vector<std::string>& args = {});
    /// Closes the peer's input and waits for it to end.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int Port() const { return port_; }
    /// "http://127.0.0.1:<port>".
    std::string BaseUrl() const;
    /// The next line the peer printed (without its line break); nullopt when the peer ended or
    /// printed nothing within `limit` (real processes: a generous deadline, never a pause).
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string buffer_;
};

}  // namespace Testing
