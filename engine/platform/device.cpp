#include "engine/platform/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/ascii.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/guid.h"

extern char** environ;

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Guards cachedId, urlLauncher and openers.
std::mutex deviceMutex;
std::string cachedId;
std::atomic<int> vibrations{0};
Device::UrlLauncher urlLauncher;
std::vector<pid_t> openers;
// -1 means not forced; otherwise the value of a NetworkReachability.
std::atomic<int> forcedReachability{-1};

// Id files usually end with a newline, which would otherwise change the hash or fail IsHexId.
std::string Trim(std::string s) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; };
    while (!s.empty() && !notSpace(s.back()))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && !notSpace(s[i]))
        ++i;
    return s.substr(i);
}

bool IsHexId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Sha256Hex32(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Half of the 32-byte digest is enough here: 16 bytes give the 32 hex digits that an id has.
    for (unsigned int i = 0; i < 16; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// Reaps openers that have finished, so none stays a zombie.
void ReapOpeners() {
    // 0 means still running and keeps the pid; a reaped child or an error drops it.
    std::erase_if(openers, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SpawnOpener(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    openers.push_back(pid);
    return true;
}

}  // namespace

namespace Device {

std::string ComputeUniqueIdentifier(const fs::path& machineIdFile, const fs::path& fallbackFile) {
    std::string machineId;
    try {
        machineId = Trim(FileSystem::ReadAllText(machineIdFile));
    } catch (const FileError&) {
    }
    // Salted with the application id: the raw machine id is a system secret of sorts and must
    // not reach any server.
    if (!machineId.empty())
        return Sha256Hex32(std::string(DataPaths::kApplicationId) + ":" + machineId);
    // Reached when the machine id file is unreadable or blank. A stored value that is not 32
    // lower-case hex digits counts as absent and is replaced below.
    try {
        std::string stored = Trim(FileSystem::ReadAllText(fallbackFile));
        if (IsHexId(stored)) return stored;
    } catch (const FileError&) {
    }
    std::string fresh = Guid::NewGuid();
    AtomicWriteOptions options;
    options.mode = fs::perms::owner_read | fs::perms::owner_write;
    try {
        FileSystem::AtomicReplace(fallbackFile, fresh, options);
    } catch (const FileError& e) {
        // A failed write costs only the persistence: the fresh id is still returned, and
        // UniqueIdentifier keeps it for the rest of the run.
        Log::Warning(std::string("device id not stored: ") + e.what());
    }
    return fresh;
}

std::string UniqueIdentifier() {
    // Held during the whole computation, so two threads that ask first at the same time cannot
    // each make and store a different id.
    std::lock_guard lock(deviceMutex);
    if (cachedId.empty())
        cachedId = ComputeUniqueIdentifier("/etc/machine-id",
                                           DataPaths::PersistentDataPath() / "device_id");
    return cachedId;
}

void Vibrate() {
    vibrations.fetch_add(1);
    Log::Info("vibrate (no vibration on this device)");
}

int VibrationCount() {
    return vibrations.load();
}

bool IsOpenableUrl(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    const std::string scheme = AsciiLower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 3);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return false;
    // Looks at the whole address, not just the host. Bytes from 0x80 up pass, so unescaped UTF-8
    // is accepted.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // The address itself stays out of the log: it may carry account data.
        Log::Warning("OpenURL refused an address that is not http or https");
        return false;
    }
    // The launcher runs with this lock held, so it must not call OpenURL, SetUrlLauncher or
    // UniqueIdentifier.
    std::lock_guard lock(deviceMutex);
    ReapOpeners();
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool started = urlLauncher ? urlLauncher(argv) : SpawnOpener(argv);
    if (!started) Log::Warning("OpenURL could not start the browser");
    return started;
}

void SetUrlLauncher(UrlLauncher launcher) {
    std::lock_guard lock(deviceMutex);
    urlLauncher = std::move(launcher);
}

}  // namespace Device

namespace Network {

namespace {

// A failed query counts as not reachable. The probe does not tell kinds of network apart: the
// carrier value can come only from SetReachability.
NetworkReachability ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    ::freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}

// Callers ask every frame; the interface list is a system call, so its answer is kept for a
// second.
constexpr std::chrono::milliseconds kProbeKept{1000};
std::mutex probeMutex;
// Empty until the first probe, so the first call does not mistake the initial value of probed for
// an answer.
std::optional<std::chrono::steady_clock::time_point> probedAt;
NetworkReachability probed = NetworkReachability::NotReachable;

}  // namespace

NetworkReachability Reachability() {
    const int forced = forcedReachability.load();
    // A forced answer skips both the probe and its cache, and leaves the cache as it was.
    if (forced >= 0) return static_cast<NetworkReachability>(forced);
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(probeMutex);
    // After a probe at 0 ms, a call at 999 ms gets the kept answer and one at 1000 ms asks the
    // system again.
    if (!probedAt || now - *probedAt >= kProbeKept) {
        probed = ProbeInterfaces();
        probedAt = now;
    }
    return probed;
}

void SetReachability(std::optional<NetworkReachability> reachability) {
    forcedReachability.store(reachability ? static_cast<int>(*reachability) : -1);
}

}  // namespace Network
}  // namespace Engine
