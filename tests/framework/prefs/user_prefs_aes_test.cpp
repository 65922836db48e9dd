/*
 * Checks the enciphered preferences: typed values are turned into text, enciphered and kept in a
 * plain store under a derived name. UserPrefsAES works through static calls on whichever store
 * UseStore was last given, so the fixture attaches one per test and detaches it before that store
 * goes away. The number culture is shared state too and is reset after each test. Reads that find
 * nothing usable return the caller's default, and only undeciphered data is expected to warn.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/platform/preference_store.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/md5_util.h"
#include "framework/prefs/user_prefs_aes.h"
#include "json/number_culture.h"
#include "tests/framework/support/temp_dir.h"
#include "tests/framework/support/test_keys.h"

using ZPlugin::Security::UserPrefsAES;

namespace {

// A fresh plain store in a temporary folder for each test.
class UserPrefsAESTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.Path();
        Reopen();
    }
    void TearDown() override {
        // The store is owned by the fixture, so the static pointer must be cleared before the
        // store is destroyed.
        UserPrefsAES::UseStore(nullptr);
        Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("en-US"));
    }
    void Reopen() {
        UserPrefsAES::UseStore(nullptr);
        // The new store is constructed before the assignment destroys the old one, so a test that
        // wants its values back has to save them before reopening.
        store_ = std::make_unique<Engine::PreferenceStore>(dir_ / "prefs.json");
        UserPrefsAES::UseStore(store_.get());
    }

    FrameworkTest::TestKeys keys;
    FrameworkTest::TempDir temp_;
    std::filesystem::path dir_;
    std::unique_ptr<Engine::PreferenceStore> store_;
};

}  // namespace

TEST_F(UserPrefsAESTest, RoundTripsEveryType) {
    UserPrefsAES::SetString("name", "玩家 one");
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal
    // before the minus sign is applied.
    UserPrefsAES::SetInt("coin", -2147483647 - 1);
    UserPrefsAES::SetLong("time", 1767150000123LL);
    UserPrefsAES::SetFloat("vol", 0.1f);
    UserPrefsAES::SetDouble("ratio", 1.0 / 3.0);
    UserPrefsAES::SetBool("sound", true);
    // Each default differs from the stored value, so a read that silently fell back would fail
    // here.
    EXPECT_EQ(UserPrefsAES::GetString("name", "x"), "玩家 one");
    EXPECT_EQ(UserPrefsAES::GetInt("coin", 5), -2147483647 - 1);
    EXPECT_EQ(UserPrefsAES::GetLong("time", 5), 1767150000123LL);
    EXPECT_EQ(UserPrefsAES::GetFloat("vol", 5), 0.1f);
    // The float must come back exactly, while the double is allowed a tiny rounding error from its
    // text form.
    EXPECT_NEAR(UserPrefsAES::GetDouble("ratio", 5), 1.0 / 3.0, 1e-15);
    EXPECT_TRUE(UserPrefsAES::GetBool("sound", false));
}

TEST_F(UserPrefsAESTest, StoredTextsAreTheEnUsForms) {
    // Under en and the Chinese cultures these bytes are what the store has
    // always held; under fr and de they no longer depend on the culture.
    for (std::string_view culture : {"en-US", "zh-CN", "zh-TW", "fr-FR", "de-DE", "ru-RU"}) {
        SCOPED_TRACE(culture);
        Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find(culture));
        UserPrefsAES::SetFloat("f", 1.5f);
        UserPrefsAES::SetDouble("d", -1234567.25);
        UserPrefsAES::SetBool("b", false);
        // Reading a typed value with GetString shows its stored text: a decimal point even under
        // fr-FR, no thousands separators, and "False" with a capital.
        EXPECT_EQ(UserPrefsAES::GetString("f"), "1.5");
        EXPECT_EQ(UserPrefsAES::GetString("d"), "-1234567.25");
        EXPECT_EQ(UserPrefsAES::GetString("b"), "False");
    }
}

TEST_F(UserPrefsAESTest, FloatWrittenUnderDecimalCommaReadsBackEqualUnderDecimalPoint) {
    // This once read back as 15: the comma was stored and then taken for a
    // thousands separator.
    Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("fr-FR"));
    UserPrefsAES::SetFloat("speed", 1.5f);
    Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("en-US"));
    EXPECT_EQ(UserPrefsAES::GetFloat("speed", 0), 1.5f);
    // In German the point separates thousands, so a read that followed the culture would take
    // "1.5" for 15.
    Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("de-DE"));
    EXPECT_EQ(UserPrefsAES::GetFloat("speed", 0), 1.5f);
}

TEST_F(UserPrefsAESTest, AbsentEmptyAndUnparsableGiveTheDefaultSilently) {
    Engine::Log::Capture log;
    UserPrefsAES::SetString("empty", "");
    UserPrefsAES::SetString("junk", "12a");
    UserPrefsAES::SetString("word", "yes");
    // One more than the largest int: GetInt gives the default 7, while GetLong reads the number.
    UserPrefsAES::SetString("big", "2147483648");
    UserPrefsAES::SetString("padded", "  TRUE ");
    EXPECT_EQ(UserPrefsAES::GetString("never", "opt"), "opt");
    // A stored empty string counts as absent, so the default comes back.
    EXPECT_EQ(UserPrefsAES::GetString("empty", "opt"), "opt");
    EXPECT_EQ(UserPrefsAES::GetInt("junk", 7), 7);
    EXPECT_EQ(UserPrefsAES::GetInt("big", 7), 7);
    EXPECT_EQ(UserPrefsAES::GetLong("big", 7), 2147483648LL);
    EXPECT_EQ(UserPrefsAES::GetFloat("junk", 2.5f), 2.5f);
    // Asking with both defaults shows that "yes" is not understood as a bool; a single call could
    // pass by chance.
    EXPECT_TRUE(UserPrefsAES::GetBool("word", true));
    EXPECT_FALSE(UserPrefsAES::GetBool("word", false));
    EXPECT_TRUE(UserPrefsAES::GetBool("padded", false));
    EXPECT_EQ(UserPrefsAES::GetInt("never", -3), -3);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(UserPrefsAESTest, StoredNamesHideTheKeys) {
    // The name is pinned because saved values are found through it: another derivation would leave
    // existing entries unreachable.
    EXPECT_EQ(UserPrefsAES::StoredName("coin"), "96a9519b8fddd17e8cc4bba0408ffffd");
    EXPECT_NE(UserPrefsAES::StoredName("coin"), UserPrefsAES::StoredName("Coin"));
}

TEST_F(UserPrefsAESTest, UndecipherableValuesWarnAndGiveTheDefault) {
    UserPrefsAES::SetInt("coin", 10);
    const std::string name = UserPrefsAES::StoredName("coin");
    struct Case {
        std::string_view what, stored;
    };
    // "AAAA" is valid Base64 but decodes to 3 bytes, short of the 16-byte AES block, so it passes
    // the first step and fails at the second.
    const Case cases[] = {{"not Base64", "@@not base64@@"}, {"not whole blocks", "AAAA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_->SetString(name, c.stored);
        Engine::Log::Capture log;
        EXPECT_EQ(UserPrefsAES::GetInt("coin", 3), 3);
        EXPECT_EQ(UserPrefsAES::GetString("coin", "d"), "d");
        // One warning for each of the two reads. The capture is created anew per case, so the
        // count starts at zero.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "coin"));
    }
    // Enciphered under other key material: garbage text, so typed reads fall back.
    store_->SetString(
        name, ZPlugin::Security::AESUtil::Encrypt("10", "another key 16by", "another iv 16 by"));
    EXPECT_EQ(UserPrefsAES::GetInt("coin", 3), 3);
}

TEST_F(UserPrefsAESTest, ValuesSurviveAReopenAndAStaleTempFile) {
    UserPrefsAES::SetInt("level", 42);
    UserPrefsAES::SetString("account", "player");
    ASSERT_TRUE(store_->SaveIfDirty());
    const auto file = dir_ / "prefs.json";
    // The mask keeps just the permission bits for owner, group and others; the file must be
    // readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A crash between writing a temp file and renaming it leaves the temp
    // file behind; it must never take the good file's place.
    for (const auto& stale : {dir_ / ".staging" / "prefs.json.tmp", dir_ / "prefs.json.tmp"}) {
        Engine::FileSystem::CreateDirectories(stale.parent_path());
        Engine::FileSystem::WriteAllText(stale, "{\"version\":1,\"strings\":{}}");
    }
    Reopen();
    EXPECT_EQ(UserPrefsAES::GetInt("level", 0), 42);
    EXPECT_EQ(UserPrefsAES::GetString("account"), "player");
    // Neither names nor values stand in the clear in the file.
    const std::string raw = Engine::FileSystem::ReadAllText(file);
    EXPECT_EQ(raw.find("level"), std::string::npos);
    EXPECT_EQ(raw.find("player"), std::string::npos);
}
