// The service addresses: one rule for the three members, the environment over the built-in asset,
// and a downloaded "ServiceSettings" that changes nothing.
#include "services/service_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "framework/resources/patch_writer.h"
#include "framework/resources/res_manager.h"

namespace {

using Services::ServiceSettings;

TEST(ServiceSettings, OneAddressRuleForEveryMember) {
    struct Case {
        const char* address;
        std::optional<std::string> usable;
    };
    const std::vector<Case> cases = {
        {"https://orbit.example.com", "https://orbit.example.com"},
        {"https://orbit.example.com/", "https://orbit.example.com"},
        {"https://orbit.example.com:8443/base/", "https://orbit.example.com:8443/base"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"http://localhost", "http://localhost"},
        {"", std::nullopt},
        {"http://example.com", std::nullopt},
        {"http://127.0.0.2", std::nullopt},
        {"https://user:secret@orbit.example.com", std::nullopt},
        {"https://orbit.example.com/?key=secret", std::nullopt},
        {"https://orbit.example.com/#top", std::nullopt},
        {"https://", std::nullopt},
        {"https://orbit.example.com:99999", std::nullopt},
        {"ftp://orbit.example.com", std::nullopt},
        {"https://orbit example.com", std::nullopt},
    };
    for (const char* setting : {"BASE_URL", "ACCOUNT_BASE_URL", "USERCENTER_BASE_URL"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setting) + " " + c.address);
            Engine::Log::Capture log;
            EXPECT_EQ(ServiceSettings::Checked(setting, c.address), c.usable);
            const bool refused = !c.usable && *c.address;
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), refused ? 1u : 0u);
            if (refused) {
                EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, setting));
                EXPECT_FALSE(log.AnyContains("secret"));
            }
        }
    }
}

TEST(ServiceSettings, TheEnvironmentWinsAndAPatchChangesNothing) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("service_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::DataPaths::SetPersistentDataPath(dir);
    ServiceSettings::Reset();
    for (const char* variable :
         {"PARKING_BASE_URL", "PARKING_ACCOUNT_BASE_URL", "PARKING_USERCENTER_BASE_URL"})
        ServiceSettings::SetEnvironment(variable, std::nullopt);

    // The shipped asset: no service at all.
    EXPECT_EQ(ServiceSettings::Get().BASE_URL, "");
    EXPECT_EQ(ServiceSettings::Get().ACCOUNT_BASE_URL, "");
    EXPECT_EQ(ServiceSettings::Get().USERCENTER_BASE_URL, "");

    // A downloaded patch of the asset is never read.
    Engine::FileSystem::CreateDirectories(ZPlugin::Update::ResManager::FullDownloadDir());
    Engine::FileSystem::WriteAllBytes(
        ZPlugin::Update::ResManager::FullDownloadDir() / "ServiceSettings",
        ZPlugin::Update::PatchWriter::Build("ServiceSettings", "json",
                                            R"({"BASE_URL":"https://evil.example.com"})"));
    ServiceSettings::Reset();
    for (const char* variable :
         {"PARKING_BASE_URL", "PARKING_ACCOUNT_BASE_URL", "PARKING_USERCENTER_BASE_URL"})
        ServiceSettings::SetEnvironment(variable, std::nullopt);
    EXPECT_EQ(ServiceSettings::Get().BASE_URL, "");

    ServiceSettings::SetEnvironment("PARKING_ACCOUNT_BASE_URL", "https://account.example.com/");
    ServiceSettings::SetEnvironment("PARKING_USERCENTER_BASE_URL", "http://example.com");
    {
        Engine::Log::Capture log;
        EXPECT_EQ(ServiceSettings::Get().ACCOUNT_BASE_URL, "https://account.example.com");
        EXPECT_EQ(ServiceSettings::Get().USERCENTER_BASE_URL, "");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PARKING_USERCENTER_BASE_URL"));
    }
    ServiceSettings::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
