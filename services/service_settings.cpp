/*
 * Resolves the service addresses on the first Get() and keeps the result for later calls. For each
 * row of one table, the environment is asked first and the built-in asset second, and the text
 * found must pass Checked before it is stored. A loader registered during static initialisation
 * turns the asset's JSON into a map by the same table. The test hooks change the environment seen
 * here and drop the kept result, which forces a new read.
 */
#include "services/service_settings.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/net/loggable_url.h"
#include "engine/platform/ascii.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/asset_store.h"
#include "json/jtoken.h"

namespace Services {

namespace {

using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JType;

// One row ties a JSON member, its environment variable and the field it fills; the loader and
// Get() both walk these rows, so a new address needs a row as well as a field.
struct Member {
    std::string_view name;
    std::string_view variable;
    std::string ServiceSettings::*field;
};

constexpr Member kMembers[] = {
    {"BASE_URL", "PARKING_BASE_URL", &ServiceSettings::BASE_URL},
    {"ACCOUNT_BASE_URL", "PARKING_ACCOUNT_BASE_URL", &ServiceSettings::ACCOUNT_BASE_URL},
    {"USERCENTER_BASE_URL", "PARKING_USERCENTER_BASE_URL", &ServiceSettings::USERCENTER_BASE_URL},
};

std::optional<ServiceSettings>& Cached() {
    static std::optional<ServiceSettings> settings;
    return settings;
}

// No entry means the process environment decides; an entry holding nullopt hides a variable that
// the process really has.
std::map<std::string, std::optional<std::string>, std::less<>>& TestEnvironment() {
    static std::map<std::string, std::optional<std::string>, std::less<>> environment;
    return environment;
}

std::optional<std::string> Environment(std::string_view variable) {
    const auto& test = TestEnvironment();
    if (auto it = test.find(variable); it != test.end()) return it->second;
    // getenv needs a terminated string, which a string_view does not promise, hence the copy. A
    // variable that is set but empty comes back as an empty text, not as nullopt.
    if (const char* value = std::getenv(std::string(variable).c_str())) return std::string(value);
    return std::nullopt;
}

bool IsLoopbackHost(std::string_view host) {
    return host == "127.0.0.1" || host == "[::1]" || Engine::AsciiLower(host) == "localhost";
}

// The limit of five digits keeps the sum at 99999 or less, so it cannot overflow before the range
// check: "65536" fails there, while "00080" passes as 80.
bool IsPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// Why an address breaks the rule, or empty when it keeps it.
std::string_view Fault(std::string_view address) {
    // The unsigned type matters: as negative chars, bytes from 0x80 up would count as control
    // characters.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return "it holds a space or a control character";
    const std::string lower = Engine::AsciiLower(address);
    bool https = false;
    std::string_view rest;
    if (lower.starts_with("https://")) {
        https = true;
        rest = address.substr(8);
    } else if (lower.starts_with("http://")) {
        rest = address.substr(7);
    } else {
        return "it is not an http or https address";
    }
    if (rest.find_first_of("?#") != std::string_view::npos) return "it has a query or a fragment";
    // Only the part before the first "/" is searched for "@" and ":", so both may appear in a
    // path.
    const std::string_view authority = rest.substr(0, rest.find('/'));
    if (authority.find('@') != std::string_view::npos) return "it has a user part";
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host holds colons itself, so the port is looked for after the bracket:
    // "[::1]:8080" has `close` 4 and its port from index 6. The brackets stay on the host, as
    // IsLoopbackHost expects.
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return "its host is malformed";
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return "its host is malformed";
            port = host.substr(close + 2);
            if (!IsPort(port)) return "its port is malformed";
        }
        host = host.substr(0, close + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        // A colon with nothing after it is refused here, and so is an unbracketed "::1", whose
        // port would read ":1".
        if (!IsPort(port)) return "its port is malformed";
    }
    if (host.empty() || host == "[]") return "it has no host";
    if (!https && !IsLoopbackHost(host)) return "plain http is only for a loopback host";
    return {};
}

// The three members as the built-in store holds them; empty ones when there is no asset.
std::shared_ptr<const ServiceSettingsAsset> LoadAsset() {
    try {
        return Engine::AssetStore::Main().Load<ServiceSettingsAsset>(ServiceSettings::ASSET_NAME);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("The asset \"ServiceSettings\" cannot be read (") +
                           e.what() + "); no service address is set");
        return nullptr;
    }
}

// The constant exists to run the registration during static initialisation.
const bool kRegistered = [] {
    Engine::AssetLoaderRegistry::Main().Register<ServiceSettingsAsset>(
        {"json"}, [](const Engine::AssetSource& s) {
            const auto object = JObject::Parse(s.bytes);
            if (!object) throw std::runtime_error("not a JSON object");
            std::map<std::string, std::string, std::less<>> members;
            for (const Member& m : kMembers) {
                const auto value = object->Find(m.name);
                // One member of a wrong type rejects the whole asset, not just that member.
                if (value && value->Type() == JType::String)
                    members.emplace(std::string(m.name), value->AsString());
                else if (value && !value->IsNone())
                    throw std::runtime_error("\"" + std::string(m.name) + "\" is not a text");
            }
            return std::make_shared<ServiceSettingsAsset>(std::move(members));
        });
    return true;
}();

}  // namespace

std::string ServiceSettingsAsset::Member(std::string_view name) const {
    const auto it = members_.find(name);
    return it == members_.end() ? std::string() : it->second;
}

std::optional<std::string> ServiceSettings::Checked(std::string_view setting,
                                                    std::string_view address) {
    if (address.empty()) return std::nullopt;
    if (const std::string_view fault = Fault(address); !fault.empty()) {
        Engine::Log::Error("The service address " + std::string(setting) + " (" +
                           Engine::LoggableUrl(address) + ") is refused: " + std::string(fault) +
                           "; it counts as none");
        return std::nullopt;
    }
    std::string usable(address);
    if (usable.ends_with('/')) usable.pop_back();
    return usable;
}

// The reference points into the cache, so it must not be held across SetEnvironment or Reset.
const ServiceSettings& ServiceSettings::Get() {
    auto& cached = Cached();
    if (!cached) {
        const auto asset = LoadAsset();
        ServiceSettings settings;
        for (const Member& m : kMembers) {
            const std::optional<std::string> env = Environment(m.variable);
            // A variable that is set wins even when empty or refused; the asset's value is not
            // tried after it. The name given to Checked tells in the error line which source was
            // at fault.
            const std::string value = env ? *env : asset ? asset->Member(m.name) : std::string();
            settings.*m.field = Checked(env ? m.variable : m.name, value).value_or(std::string());
        }
        // Stored only once complete, so an exception above leaves the cache empty and the next
        // call reads again.
        cached = std::move(settings);
    }
    return *cached;
}

void ServiceSettings::SetEnvironment(std::string_view variable, std::optional<std::string> value) {
    TestEnvironment()[std::string(variable)] = std::move(value);
    Cached().reset();
}

void ServiceSettings::Reset() {
    TestEnvironment().clear();
    Cached().reset();
}

}  // namespace Services
