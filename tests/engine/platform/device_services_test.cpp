/*
 * Checks the small services that tell the game about the device it runs on: language, identifier,
 * opening of addresses, vibration, network state, GUIDs and screen. Several of them keep state for
 * the whole process, so the tests set an override, listener or launcher, look at the result, and
 * then remove it with nullopt, a token or an empty function. Identifiers are computed from files
 * in a temporary folder, and addresses go to a recording launcher, so neither depends on the
 * machine running the tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <set>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/file_system.h"
#include "engine/platform/guid.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_language.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
using Engine::SystemLanguage;
namespace FileSystem = Engine::FileSystem;

namespace {

TEST(SystemLanguage, LocaleNamesMapToLanguages) {
    // Case is ignored, "-" and "_" both separate the parts, and a suffix after "." or "@" does not
    // count. For Chinese the script outranks the region, so "zh-Hant-CN" is traditional although
    // "zh_CN" is simplified, and a bare "zh" stays the general Chinese value.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides first
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"EN_gb", SystemLanguage::English},
        {"fr_FR@euro", SystemLanguage::French},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"ja_JP", SystemLanguage::Japanese},
        {"ko_KR", SystemLanguage::Korean},
        {"de_AT", SystemLanguage::German},
        {"ru_RU", SystemLanguage::Russian},
        {"pt-BR", SystemLanguage::Portuguese},
        {"es_MX", SystemLanguage::Spanish},
        {"it_IT", SystemLanguage::Italian},
        {"nl_BE", SystemLanguage::Dutch},
        {"sv_SE", SystemLanguage::Unknown},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(Engine::SystemLanguageFromLocale(locale), expected) << locale;
}

TEST(SystemLanguage, EnvironmentOrderAndOverride) {
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // Both variables are set and LC_MESSAGES wins over LANG. LC_ALL was removed first because by
    // the POSIX rules it would outrank them both.
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::ChineseTraditional);
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::German);
    Engine::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::Korean);
    // An empty optional removes the override, so the answer comes from LANG again; a Korean
    // override left in place would reach later tests in this process.
    Engine::SetSystemLanguage(std::nullopt);
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::German);
}

TEST(DeviceId, HashOfTheMachineIdIsStableAndHidesIt) {
    PlatformTest::TempFolder tmp;
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    // The trailing newline mirrors how such a file is usually stored, as one line of text.
    FileSystem::WriteAllText(tmp / "machine-id", machineId + "\n");
    const std::string id = Engine::Device::ComputeUniqueIdentifier(tmp / "machine-id", tmp / "fb");
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}")));
    EXPECT_NE(id, machineId);
    // The second call gets the same input files and must give the same 32 hex digits, since the
    // identifier has to last from run to run.
    EXPECT_EQ(id, Engine::Device::ComputeUniqueIdentifier(tmp / "machine-id", tmp / "fb"));
    // The fallback file is written only when there is no usable machine id, so here it must not
    // appear.
    EXPECT_FALSE(FileSystem::Exists(tmp / "fb"));
}

TEST(DeviceId, WithoutMachineIdAStoredGuidIsKept) {
    PlatformTest::TempFolder tmp;
    // A file with nothing but a newline must count as no machine id; hashing it would give every
    // such machine the same identifier.
    FileSystem::WriteAllText(tmp / "empty-machine-id", "\n");
    for (const char* machine : {"missing", "empty-machine-id"}) {
        // Each round has its own fallback file, or the second would simply read back the
        // identifier stored by the first.
        const fs::path fallback = tmp / (std::string("id-") + machine);
        const std::string first = Engine::Device::ComputeUniqueIdentifier(tmp / machine, fallback);
        EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}")));
        // The first call made the identifier and stored it, so this one must read it back instead
        // of making another.
        EXPECT_EQ(Engine::Device::ComputeUniqueIdentifier(tmp / machine, fallback), first);
        struct stat st {};
        ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
        // Only the owner may read or write the stored identifier.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // A damaged stored id is replaced rather than handed out.
        FileSystem::WriteAllText(fallback, "not an id");
        EXPECT_NE(Engine::Device::ComputeUniqueIdentifier(tmp / machine, fallback), "not an id");
    }
}

TEST(OpenUrl, OnlyWebAddressesReachTheLauncherAsAnArgumentVector) {
    std::vector<std::vector<std::string>> launched;
    // The launcher records its arguments instead of starting a program, so no browser opens during
    // the tests. Its return value of true is what OpenURL then reports for an accepted address.
    Engine::Device::SetUrlLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/feedback?appId=1&uid=2", true},
        {"HTTP://example.com", true},
        {"http://example.com/$(reboot);`id`", true},  // harmless without a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nnext", false},
        {"-https://example.com", false},
        {"", false},
    };
    Engine::Log::Capture log;
    for (const auto& [url, ok] : cases) {
        // Emptied before each case so that a refused address can be told from one launched in an
        // earlier round.
        launched.clear();
        EXPECT_EQ(Engine::Device::OpenURL(url), ok) << url;
        if (ok)
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", url}})) << url;
        else
            EXPECT_TRUE(launched.empty()) << url;
    }
    EXPECT_FALSE(log.AnyContains("passwd"));  // refused addresses are not logged
    // The launcher holds a reference to the local vector, so it must be gone before this function
    // returns.
    Engine::Device::SetUrlLauncher({});
}

TEST(DeviceServices, VibrationReachabilityAndGuids) {
    Engine::Log::Capture log;
    // The count belongs to the process and may not start at zero, so only the difference is
    // checked.
    const int before = Engine::Device::VibrationCount();
    Engine::Device::Vibrate();
    EXPECT_EQ(Engine::Device::VibrationCount(), before + 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info), 1u);

    Engine::Network::SetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Engine::Network::Reachability(), Engine::NetworkReachability::NotReachable);
    // Gives up the forced state so that later tests do not see the network as unreachable.
    Engine::Network::SetReachability(std::nullopt);

    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string g = Engine::Guid::NewGuid();
        // This is a version 4 UUID without its dashes: 12 + 1 + 3 + 1 + 15 = 32 digits, with the
        // version digit 4 at position 13 and the variant digit, 8 to b, at position 17.
        EXPECT_TRUE(std::regex_match(g, std::regex("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}")))
            << g;
        seen.insert(g);
    }
    // A set drops duplicates, so 100 entries mean that no two of the 100 GUIDs were equal.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Screen, SafeAreaFollowsTheSizeUnlessOverriddenAndResizesAreNoticed) {
    std::vector<std::pair<int, int>> notices;
    const int token =
        Engine::Screen::AddResizeListener([&](int w, int h) { notices.emplace_back(w, h); });
    Engine::Screen::SetSize(720, 1280);
    Engine::Screen::SetSize(720, 1280);  // no change, no notice
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{720, 1280}}));
    // Without an override the safe area is the full screen, here 720 by 1280.
    EXPECT_EQ(Engine::Screen::SafeArea().width, 720.0f);
    EXPECT_EQ(Engine::Screen::SafeArea().height, 1280.0f);

    // The override leaves 40 units free at the top, which is why y is checked: it would be 0 for
    // the full screen.
    Engine::Screen::SetSafeAreaOverride(Engine::Rect(0, 40, 720, 1200));
    EXPECT_EQ(Engine::Screen::SafeArea().y, 40.0f);
    Engine::Screen::SetSafeAreaOverride(std::nullopt);
    // The listener writes to a local vector, so it must be removed before the test ends. The
    // resize that follows proves the removal, as the count of notices stays at 1.
    Engine::Screen::RemoveResizeListener(token);
    Engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
