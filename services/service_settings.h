// The base addresses of every outside service, in one place: the analytics service (also the
// pay orders and the update check), the account service (also the house ads) and the user-centre
// page. They are read once from the built-in data asset "ServiceSettings" (never the patch
// overlay: a downloaded patch must not redirect the services), and the environment variables
// PARKING_BASE_URL, PARKING_ACCOUNT_BASE_URL and PARKING_USERCENTER_BASE_URL override them.
//
// One rule for all three: https, or http to a loopback host (127.0.0.1, ::1, localhost) for
// tests and local services; a host, no user part, no query, no fragment; one trailing "/" is
// dropped. Anything else is refused with one error line naming the setting and counts as none,
// like an empty value. The shipped values are empty: the desktop build has no service of its own.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/asset.h"

namespace Services {

class ServiceSettings {
public:
    static constexpr std::string_view ASSET_NAME = "ServiceSettings";

    /// The analytics and game-center service; empty: none.
    std::string BASE_URL;
    /// The account service (which also serves the house ads); empty: none.
    std::string ACCOUNT_BASE_URL;
    /// The user-centre page; empty: none.
    std::string USERCENTER_BASE_URL;

    /// The settings of this run, read on first use.
    static const ServiceSettings& Get();

    /// The usable form of one base address (trailing "/" dropped), or nullopt when the address
    /// breaks the rule; `setting` names it in the one error line a refusal writes. An empty
    /// address is none, without a line.
    static std::optional<std::string> Checked(std::string_view setting, std::string_view address);

    /// Test hook: what an environment variable holds in place of the process environment
    /// (nullopt: unset); the next Get() reads everything again.
    static void SetEnvironment(std::string_view variable, std::optional<std::string> value);
    /// Test hook: forgets the test environment and the values read.
    static void Reset();
};

/// The built-in asset: a JSON object with the three text members.
class ServiceSettingsAsset : public Engine::AssetOf<ServiceSettingsAsset> {
public:
    static constexpr std::string_view kAssetTypeName = "ServiceSettings";
    explicit ServiceSettingsAsset(std::map<std::string, std::string, std::less<>> members)
        : members_(std::move(members)) {}
    /// A member's text, empty when the asset has none.
    std::string Member(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> members_;
};

}  // namespace Services
