// The account client against the local account service: the reply table, the three logins and
// what they store, the card binding, the user centre and its address, the sealed password.
#include "services/account/wicket_login.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/file_system.h"
#include "framework/crypto/aes_util.h"
#include "framework/prefs/user_prefs_aes.h"
#include "services/account/device_secret.h"
#include "services/native/native_module.h"
#include "tests/services/account/account_fixture.h"

namespace AccountTest {
namespace {

using Fault = AccountPeer::Fault;
using GameClient::DeviceSecret;
using ZPlugin::Security::UserPrefsAES;

// The first tip stands for a request that got no usable HTTP reply: status 500, a timeout or no
// service address. The second is for a reply that arrived but lacks a valid code or token.
constexpr const char* kTransportTip = "GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK_1";
constexpr const char* kFailureTip = "GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK";

class WicketLoginTest : public AccountFixture {};

TEST_F(WicketLoginTest, RepliesGiveTheirTipAndResult) {
    BootAccount(false);
    struct Row {
        Fault fault;
        bool knownUser;
        std::string tip;  // "" for none
        bool result;
    };
    // The row order matters: the successful login comes last, because the check that the stored
    // name is still empty would fail in any row after it. For an unknown user the tip is the
    // service's own message.
    const std::vector<Row> rows = {
        {Fault::Http500, true, kTransportTip, false},
        {Fault::NotJson, true, kFailureTip, false},
        {Fault::CodeOnly, true, kFailureTip, false},
        {Fault::None, false, "wrong user name or password", false},
        {Fault::CodeAsText, true, kFailureTip, false},
        {Fault::NoToken, true, kFailureTip, false},
        {Fault::None, true, "", true},
    };
    peer.AddUser("driver01", "secret1");
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.fault));
        tips.clear();
        peer.SetFault(row.fault);
        // `Into()` keeps the address of `r`, so the row waits for the callback before `r` goes out
        // of scope.
        Result r;
        WicketLogin::Login(row.knownUser ? "driver01" : "nobody01", "secret1", r.Into());
        ASSERT_TRUE(Until([&] { return r.done; }));
        EXPECT_EQ(r.value != nullptr, row.result);
        EXPECT_EQ(tips,
                  row.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.tip});
        // Only a success stores the account.
        EXPECT_EQ(WicketLogin::Username(), row.result ? "driver01" : "");
    }
}

// The frames advance engine time by a full second but wait at most 10 ms for the socket, so the 20
// s limit is reached in a fraction of a second of real time.
TEST_F(WicketLoginTest, HeldAnswerTimesOutAfterTwentySecondsOfEngineTime) {
    BootAccount(false);
    peer.SetFault(Fault::Hold);
    Result r;
    WicketLogin::Login("driver01", "secret1", r.Into());
    ASSERT_TRUE(Until([&] { return peer.RequestCount() == 1; }));
    // The count starts once the peer holds the request: 19 s must not be enough, and at most 3 s
    // more must be.
    EXPECT_FALSE(Until([&] { return r.done; }, 19, 1.0));
    ASSERT_TRUE(Until([&] { return r.done; }, 3, 1.0));
    EXPECT_EQ(r.value, nullptr);
    EXPECT_EQ(tips, std::vector<std::string>{kTransportTip});
    peer.Release();
}

TEST_F(WicketLoginTest, SuccessStoresWhatTheReplyCarriesAndReturnsTheLogin) {
    BootAccount(false);
    WicketLogin::SetAppID("app-7");
    peer.AddUser("driver01", "secret1", true);
    // A stored account whose reply carries no name or password keeps both.
    WicketLogin::SetUsername("kept_name");
    WicketLogin::SetPassword("kept_pw");
    peer.SetFault(Fault::Partial);
    Result r;
    // Logs in as a different user from the stored one. The openid in the result is that of
    // driver01 while the stored name stays "kept_name", which shows that the client stores what
    // the reply carries and not what was typed.
    WicketLogin::Login("driver01", "secret1", r.Into());
    ASSERT_TRUE(Until([&] { return r.done; }));
    ASSERT_NE(r.value, nullptr);
    // Compared as text, so the order of the members is fixed along with their values.
    EXPECT_EQ(r.value->ToString(),
              R"({"type":"quill","appid":"app-7","openid":"o-driver01","token":")" +
                  peer.LastToken() + R"("})");
    EXPECT_EQ(WicketLogin::Username(), "kept_name");
    EXPECT_EQ(WicketLogin::Password(), "kept_pw");
    EXPECT_TRUE(WicketLogin::isBindCard);

    // Fields in their order, the device id of the bridge.
    const PeerRequest sent = peer.Requests().back();
    EXPECT_EQ(sent.path, "/ucenter/user/login_with_username");
    // The names are compared as a list, so a reordered, missing or extra field fails.
    EXPECT_EQ(sent.Names(),
              (std::vector<std::string>{"username", "pwd", "appid", "device", "version"}));
    EXPECT_EQ(sent.Field("appid"), "app-7");
    EXPECT_EQ(sent.Field("device"), Native().GetDeviceID());
    EXPECT_EQ(sent.Field("version"), "1000000");
}

TEST_F(WicketLoginTest, VisitorAndRegistrationLeaveAStoredSealedAccount) {
    BootAccount(false);
    Result visitor;
    // No name or password is sent; the service makes up the account, and the client stores both
    // from the reply.
    WicketLogin::QuickLogin(visitor.Into());
    ASSERT_TRUE(Until([&] { return visitor.done; }));
    ASSERT_NE(visitor.value, nullptr);
    const PeerRequest sent = peer.Requests().back();
    EXPECT_EQ(sent.Names(), (std::vector<std::string>{"appid", "device", "version"}));
    const std::string guest = WicketLogin::Username();
    EXPECT_EQ(WicketLogin::Password(), peer.PasswordOf(guest));
    EXPECT_FALSE(WicketLogin::isBindCard) << "no id_card member counts as not bound";
    // This read removes the outer cipher of the preferences. What is left still begins with `k1:`,
    // so the password has a second seal of its own, which `Password()` opens.
    const std::string stored = UserPrefsAES::GetString(WicketLogin::WICKET_PASSWORD, "");
    EXPECT_TRUE(stored.starts_with("k1:")) << stored;

    Result reg;
    // Runs over the stored visitor account and has to replace both its name and its password.
    WicketLogin::Register("new_driver", "pa55word", reg.Into());
    ASSERT_TRUE(Until([&] { return reg.done; }));
    ASSERT_NE(reg.value, nullptr);
    EXPECT_EQ(WicketLogin::Username(), "new_driver");
    EXPECT_EQ(WicketLogin::Password(), "pa55word");
    EXPECT_EQ(peer.Requests().back().path, "/ucenter/user/register_with_username");
}

TEST_F(WicketLoginTest, CardBindingTable) {
    BootAccount(false);
    peer.AddUser("driver01", "secret1");
    Result login;
    WicketLogin::Login("driver01", "secret1", login.Into());
    ASSERT_TRUE(Until([&] { return login.done; }));
    // A copy, since the rows overwrite the static `Token` and most of them need the valid one
    // back.
    const std::string token = WicketLogin::Token;
    struct Row {
        Fault fault;
        std::string token;
        std::string cardID;
        bool bound;
        std::string tip;
    };
    // The first row binds the card, so the rows after it also prove that a failed attempt sets
    // `isBindCard` back to false. A status of 500 has its own tip here, unlike in a login. In the
    // last row the reply repeats what was sent, and the tip shows `***` in its place.
    const std::vector<Row> rows = {
        {Fault::None, token, "11010519491231002X", true, ""},
        {Fault::CardRefused, token, "11010519491231002X", false, "实名认证失败"},
        {Fault::None, "stale", "11010519491231002X", false, "card refused"},
        {Fault::Http500, token, "11010519491231002X", false, "HTTP 500"},
        {Fault::Echo, token, "11010519491231002X", false, "refused *** ***"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tip);
        tips.clear();
        peer.SetFault(row.fault);
        WicketLogin::Token = row.token;
        bool done = false, bound = false;
        // The callback writes to locals of this loop pass, so the pass waits for it before they go
        // out of scope.
        WicketLogin::BindCard("张三丰", row.cardID, [&](bool b) {
            done = true;
            bound = b;
        });
        ASSERT_TRUE(Until([&] { return done; }));
        EXPECT_EQ(bound, row.bound);
        EXPECT_EQ(WicketLogin::isBindCard, row.bound);
        EXPECT_EQ(tips,
                  row.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.tip});
        EXPECT_EQ(peer.Requests().back().Names(),
                  (std::vector<std::string>{"cardname", "cardid", "token"}));
    }
}

TEST_F(WicketLoginTest, UserCentreAddressCarriesTheDataFormEncoded) {
    // Started before the boot, so the check on the query part covers the start-up lines as well.
    Engine::Log::Capture log;
    BootAccount(false, /*tv=*/false);
    peer.AddUser("driver01", "secret1");
    WicketLogin::SetAppID("app-7");
    Result login;
    WicketLogin::Login("driver01", "secret1", login.Into());
    ASSERT_TRUE(Until([&] { return login.done; }));

    WicketLogin::OpenUserCenter();
    ASSERT_EQ(browser.size(), 1u);
    const std::string url = browser[0].back();
    const std::string prefix = "https://center.example.test/user/my.html?data=";
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    // Decoding first lets the next check compare the JSON itself; the encoding is checked
    // separately on the raw address.
    const std::string data = AccountPeer::Decode(url.substr(prefix.size()));
    EXPECT_EQ(data, R"({"appid":"app-7","device":")" + Native().GetDeviceID() +
                        R"(","openid":"o-driver01","token":")" + peer.LastToken() +
                        R"(","username":"driver01","redirect":false})");
    // A bare `&` would end the `data` parameter early, and a bare `#` would turn the rest into a
    // fragment that is not sent.
    EXPECT_EQ(url.find('&'), std::string::npos) << "the token's & is encoded";
    EXPECT_EQ(url.find('#'), std::string::npos);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             "[Wicket] OpenUserCenter: https://center.example.test/user/my.html"));
    // The log line stops before the query, because the query carries the token.
    EXPECT_FALSE(log.AnyContains("?data"));

    // On a TV the same address goes to the QR code dialog. The browser count stays at 1, the
    // opening from before.
    GameClient::Client::Ins()->Config->TVMode = true;
    WicketLogin::OpenUserCenter();
    EXPECT_EQ(qrCodes, std::vector<std::string>{url});
    EXPECT_EQ(browser.size(), 1u);

    // These two pages are built on the account service's address, not on that of the user centre.
    EXPECT_EQ(WicketLogin::FindPassword(), peer.Base() + "/ucenter/user/reset_password.html");
    EXPECT_EQ(WicketLogin::UserAgreement(), peer.Base() + "/ucenter/user/license.html");
}

TEST_F(WicketLoginTest, NoServiceAddressFailsEveryRequestWithoutAConnection) {
    // Replaces the address given by the fixture. A plain http address is not accepted and has the
    // same effect as none, with an error naming the setting.
    Services::ServiceSettings::SetEnvironment("PARKING_ACCOUNT_BASE_URL", "http://example.com");
    Services::ServiceSettings::SetEnvironment("PARKING_USERCENTER_BASE_URL", "");
    Engine::Log::Capture log;
    BootAccount(false);
    Result r;
    WicketLogin::Login("driver01", "secret1", r.Into());
    // Five frames are enough because no connection is tried. The callback still comes, with null
    // and the transport tip.
    ASSERT_TRUE(Until([&] { return r.done; }, 5));
    EXPECT_EQ(r.value, nullptr);
    EXPECT_EQ(tips, std::vector<std::string>{kTransportTip});
    EXPECT_EQ(peer.RequestCount(), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ACCOUNT_BASE_URL"));
    // Without a base the page address is empty, and opening the user centre does nothing.
    EXPECT_EQ(WicketLogin::FindPassword(), "");
    WicketLogin::OpenUserCenter();
    EXPECT_TRUE(browser.empty());
}

TEST_F(WicketLoginTest, SealedPasswordRules) {
    BootAccount(false);
    // A value stored by a build that did not seal it is read, then sealed in place.
    UserPrefsAES::SetString(WicketLogin::WICKET_PASSWORD, "legacy_pw");
    // The first read returns the plain value and rewrites it sealed; the second read below has to
    // give the same text from the sealed form.
    EXPECT_EQ(WicketLogin::Password(), "legacy_pw");
    EXPECT_TRUE(UserPrefsAES::GetString(WicketLogin::WICKET_PASSWORD, "").starts_with("k1:"));
    EXPECT_EQ(WicketLogin::Password(), "legacy_pw");
    // The mask leaves just the permission bits, which must be read and write for the owner alone.
    // The key file exists by now because a password has been sealed.
    EXPECT_EQ((std::filesystem::status(DeviceSecret::KeyPath()).permissions() &
               std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Two seals of one text differ (fresh IV); a damaged one does not open.
    const std::string a = *DeviceSecret::Seal("same");
    EXPECT_NE(a, *DeviceSecret::Seal("same"));
    std::string damaged = a;
    // Index 10 lies past the three characters of `k1:`, so the sealed body is changed and not the
    // prefix. Choosing between A and B guarantees a different character.
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    EXPECT_EQ(DeviceSecret::Open(damaged), std::nullopt);
    // The right prefix with a body that cannot be decoded gives an empty optional, not an
    // exception.
    EXPECT_EQ(DeviceSecret::Open("k1:%%%"), std::nullopt);

    // Without the key file the password reads empty, with one warning naming the preference.
    WicketLogin::SetUsername("driver01");
    std::filesystem::remove(DeviceSecret::KeyPath());
    // Opened after the key file is removed and followed by one read, so the count of 1 is the
    // warning of that read. It is checked before AutoLogin can read the password again.
    Engine::Log::Capture log;
    EXPECT_EQ(WicketLogin::Password(), "");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Wicket_Password"));
    EXPECT_FALSE(log.AnyContains("legacy_pw"));
    EXPECT_EQ(WicketLogin::Username(), "driver01");
    Result r;
    // With an empty password the callback runs inside the call, so `r` is checked without stepping
    // a frame.
    WicketLogin::AutoLogin(r.Into());
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.value, nullptr);
    EXPECT_EQ(peer.RequestCount(), 0u);
}

// Every path that carries a secret, with logging on; then no log line, file or preference holds
// one in any of the forms a leak would take.
TEST_F(WicketLoginTest, SecretsNeverReachLogsFilesOrPreferences) {
    const std::string typed = "Typed-Pw-Sentinel-91";
    const std::string cardID = "11010519491231002X";
    const std::string cardName = "张三丰";
    // Grows during the test: tokens and the visitor's password exist only once the service has
    // issued them.
    std::vector<std::string> sentinels{typed, cardID, cardName};
    Engine::Log::Capture log;
    BootAccount(false);

    // Runs one login call to its end. Frames of 0.5 s let the held request reach its 20 s timeout
    // in about 40 frames.
    auto run = [&](auto start) {
        Result r;
        start(r.Into());
        EXPECT_TRUE(Until([&] { return r.done; }, 3000, 0.5));
        return r.value;
    };
    auto bind = [&] {
        bool done = false;
        WicketLogin::BindCard(cardName, cardID, [&](bool) { done = true; });
        EXPECT_TRUE(Until([&] { return done; }));
    };
    run([&](auto cb) { WicketLogin::Register("sentinel_user", typed, cb); });
    // Taken right after the login, since `LastToken` gives just the latest one.
    sentinels.push_back(peer.LastToken());
    // With this fault the service repeats what it received, so secrets also come in through the
    // reply and its message.
    peer.SetFault(Fault::Echo);
    bind();
    run([&](auto cb) { WicketLogin::Login("sentinel_user", typed, cb); });
    sentinels.push_back(peer.LastToken());
    peer.SetFault(Fault::None);
    bind();
    peer.SetFault(Fault::Http500);
    bind();
    run([&](auto cb) { WicketLogin::Login("sentinel_user", typed, cb); });
    // This login ends by timeout, which covers the path where a request is given up while it still
    // carries the password.
    peer.SetFault(Fault::Hold);
    run([&](auto cb) { WicketLogin::Login("sentinel_user", typed, cb); });
    peer.Release();
    peer.SetFault(Fault::None);
    // Opened twice, for the browser and for the QR code, because both addresses carry the token.
    WicketLogin::OpenUserCenter();
    GameClient::Client::Ins()->Config->TVMode = true;
    WicketLogin::OpenUserCenter();
    run([&](auto cb) { WicketLogin::QuickLogin(cb); });
    const std::string guest = WicketLogin::Username();
    sentinels.push_back(peer.PasswordOf(guest));
    sentinels.push_back(peer.LastToken());

    // A restart: a second client over the same data folder logs in to the stored account.
    runner_.reset();
    ReopenPrefs();
    WicketLogin::ResetForTests();
    runner_ = std::make_unique<Engine::HeadlessRunner>();
    // A new runner has none of the earlier slots. Without these two the app side would not tick
    // and web replies would not be polled.
    runner_->app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { fake->Tick(); });
    runner_->app().AddToSlot(Engine::FrameSlot::Poll, "web", [web = web_] { web->Poll(); });
    BootAccount(true);
    ASSERT_NE(Login().LoginData, nullptr);
    // The sealed password has survived the restart and opens to the one the service gave the
    // visitor.
    EXPECT_EQ(peer.Requests().back().Field("pwd"), peer.PasswordOf(guest));
    sentinels.push_back(peer.LastToken());
    ReopenPrefs();

    // The text itself, form-encoded, in Base64, and with each slash escaped as JSON allows, so a/b
    // is also looked for as a\/b.
    auto forms = [](const std::string& s) {
        std::vector<std::string> out{
            s, Engine::FormEncode(s),
            ZPlugin::Security::Base64::Encode(ZPlugin::Security::ToBytes(s))};
        std::string escaped;
        for (char c : s) {
            if (c == '/') escaped += '\\';
            escaped += c;
        }
        out.push_back(escaped);
        return out;
    };
    for (const std::string& sentinel : sentinels) {
        // An empty text is found in any string, so it would make the searches below fail without
        // meaning anything.
        ASSERT_FALSE(sentinel.empty());
        for (const std::string& form : forms(sentinel)) {
            SCOPED_TRACE(form);
            EXPECT_FALSE(log.AnyContains(form));
            // Searches the raw bytes of the files. Preference values are enciphered there, which
            // is why they are opened and searched separately further down.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
                if (!entry.is_regular_file()) continue;
                const std::string bytes = Engine::FileSystem::ReadAllText(entry.path());
                EXPECT_EQ(bytes.find(form), std::string::npos) << entry.path();
            }
        }
    }
    // Every preference, deciphered with the shipped key, holds none either.
    const auto prefs =
        ZPlugin::Data::Json::JObject::Parse(Engine::FileSystem::ReadAllText(dir_ / "prefs.json"));
    const auto strings = prefs->Get("strings")->OptObject();
    for (const std::string& key : strings->Keys()) {
        // Removes the outer cipher, so a value protected by nothing else would be readable here.
        // For the password entry the result must still be sealed.
        const std::string plain =
            ZPlugin::Security::AESUtil::DefaultDecrypt(strings->Get(key)->OptString());
        for (const std::string& sentinel : sentinels)
            EXPECT_EQ(plain.find(sentinel), std::string::npos) << key;
        if (key == UserPrefsAES::StoredName(WicketLogin::WICKET_PASSWORD))
            EXPECT_TRUE(plain.starts_with("k1:")) << plain;
    }
    EXPECT_EQ((std::filesystem::status(DeviceSecret::KeyPath()).permissions() &
               std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(WicketLoginMask, SecretsAndTheirFormEncodingAreMasked) {
    // The secret is replaced as it stands and in its form-encoded shape, where `+` becomes `%2B`.
    EXPECT_EQ(WicketLogin::Masked("a pw+1 b pw%2B1 c", {"pw+1"}), "a *** b *** c");
    // An empty secret is passed over; it would otherwise match at every position.
    EXPECT_EQ(WicketLogin::Masked("nothing", {"", "x"}), "nothing");
    // Each occurrence is replaced separately: three times x gives three times `***`, nine stars.
    EXPECT_EQ(WicketLogin::Masked("xxx", {"x"}), "*********");
}

}  // namespace
}  // namespace AccountTest
