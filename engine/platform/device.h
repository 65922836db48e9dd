// Device services: the device id, vibration, opening web pages, network reachability.
//
// - The device id is stable per installation and never the raw machine id: on the desktop it is
//   a hash of /etc/machine-id salted with the application id; without a machine id, a random
//   GUID kept in the persistent data folder.
// - Vibration is a no-op on the desktop that logs.
// - Opening a URL accepts http and https only and starts the desktop's opener with an argument
//   vector, never through a shell. Tests plug in a launcher that records.
// - Reachability: on the desktop, whether any interface other than loopback is up (asked of the
//   system at most once a second); tests (and the Android bridge) set it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

namespace Device {

/// The device id: 32 lower-case hex digits, the same on every call and every start.
std::string UniqueIdentifier();
/// The id from the given files (tests): the hash of `machineIdFile` when it holds an id, else the
/// GUID stored in `fallbackFile` (made and stored on first use, mode 0600).
std::string ComputeUniqueIdentifier(const std::filesystem::path& machineIdFile,
                                    const std::filesystem::path& fallbackFile);

/// One short vibration; logs on the desktop. Vibrations so far, for tests.
void Vibrate();
int VibrationCount();

/// Launches a program from an argument vector; true when it started.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;
/// Opens `url` in the desktop's browser when it is an http or https address; false (with a
/// warning) for anything else or when the opener could not start.
bool OpenURL(std::string_view url);
/// True for an absolute http or https URL with a host and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);
/// Replaces the launcher (tests record); an empty function restores the default (xdg-open).
void SetUrlLauncher(UrlLauncher launcher);

}  // namespace Device

namespace Network {

/// Whether (and how) the network can be reached.
NetworkReachability Reachability();
/// Forces the answer (tests, the Android bridge); nullopt goes back to asking the system.
void SetReachability(std::optional<NetworkReachability> reachability);

}  // namespace Network
}  // namespace Engine
