// The Login slot's start-up step in both editions, and its calls to the app side.
#include "services/account/login_module.h"

#include <gtest/gtest.h>

#include "services/native/native_module.h"
#include "tests/services/account/account_fixture.h"

namespace AccountTest {
namespace {

class LoginModuleTest : public AccountFixture {};

// With no stored account the start-up step finishes without a request, so `LoginData` stays null.
TEST_F(LoginModuleTest, NothingStoredAndNoAccountEditionGoesOnAtOnce) {
    BootAccount(false);
    EXPECT_TRUE(GameClient::Client::IsInited());
    EXPECT_EQ(Login().LoginData, nullptr);
    EXPECT_EQ(peer.RequestCount(), 0u);
    EXPECT_FALSE(GameClient::Client::Ins()->Config->UseQuill);
}

// The configuration answers `UseQuill` false, yet the flag ends up true: the stored name alone
// sets it. Without a password there is nothing to log in with, hence no request.
TEST_F(LoginModuleTest, StoredNameWithoutPasswordSwitchesTheEditionOnAndGoesOn) {
    WicketLogin::SetUsername("driver01");
    BootAccount(false);
    EXPECT_TRUE(GameClient::Client::Ins()->Config->UseQuill);
    EXPECT_EQ(Login().LoginData, nullptr);
    EXPECT_EQ(peer.RequestCount(), 0u);
}

// The user and the stored account have to exist before the boot, because the login runs inside the
// start-up chain. BootAccount waits for that chain, so `LoginData` can be read straight after it.
TEST_F(LoginModuleTest, StoredAccountLogsInBeforeTheChainGoesOn) {
    peer.AddUser("driver01", "secret1", true);
    WicketLogin::SetUsername("driver01");
    WicketLogin::SetPassword("secret1");
    BootAccount(false);
    ASSERT_NE(Login().LoginData, nullptr);
    EXPECT_EQ(Login().LoginData->Get("token")->OptString(), peer.LastToken());
    EXPECT_EQ(Login().LoginData->Get("appid")->OptString(), "app-7");
    ASSERT_EQ(peer.RequestCount(), 1u);
    EXPECT_EQ(peer.Requests()[0].Field("pwd"), "secret1");
    EXPECT_EQ(WicketLogin::AppID, "app-7");
}

TEST_F(LoginModuleTest, HeldAnswerTimesOutAndTheChainGoesOn) {
    WicketLogin::SetUsername("driver01");
    WicketLogin::SetPassword("secret1");
    peer.SetFault(AccountPeer::Fault::Hold);
    // Waiting here would hide the timeout: 3000 frames of 1/60 s are 50 s of engine time, well
    // past it.
    BootAccount(true, false, true, /*waitInited=*/false);
    ASSERT_TRUE(Until([&] { return peer.RequestCount() == 1; }));
    // Not through after 19 one-second frames, through within 3 more, which places the limit near
    // 20 s.
    EXPECT_FALSE(Until([] { return GameClient::Client::IsInited(); }, 19, 1.0));
    ASSERT_TRUE(Until([] { return GameClient::Client::IsInited(); }, 3, 1.0));
    EXPECT_EQ(Login().LoginData, nullptr);
    EXPECT_EQ(tips, std::vector<std::string>{"GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK_1"});
    peer.Release();
}

TEST_F(LoginModuleTest, OrdinaryEditionAsksTheAppSide) {
    BootAccount(false);
    ZPlugin::Data::Json::JObjectPtr answer;
    bool answered = false;
    Login().Login(true, [&](ZPlugin::Data::Json::JObjectPtr a) {
        answered = true;
        answer = a;
    });
    const auto calls = fake->CallsOf("jlogin");
    ASSERT_EQ(calls.size(), 1u);
    // The first argument is the request as JSON, the second the id under which the app side has to
    // answer.
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), R"({"autoVisitor":true})");
    fake->Answer(std::get<std::int32_t>(calls[0].args.at(1)), R"({"uid":"u1"})");
    // The answer reaches the callback through the frame loop, so a few frames are allowed for it.
    ASSERT_TRUE(Until([&] { return answered; }, 10));
    EXPECT_EQ(answer->ToString(), R"({"uid":"u1"})");

    Login().Logout();
    Login().OpenUserCenter();
    EXPECT_EQ(fake->CallsOf("jlogout").size(), 1u);
    EXPECT_EQ(fake->CallsOf("jopenUserCenter").size(), 1u);
    EXPECT_TRUE(browser.empty());

    // The app side's logout event reaches the module and changes nothing.
    fake->Event("User.Logout", "{}");
    Step(2);
    EXPECT_TRUE(GameClient::Client::IsInited());
}

TEST_F(LoginModuleTest, AccountEditionOpensTheUserCentreItself) {
    BootAccount(true);
    Login().OpenUserCenter();
    EXPECT_EQ(fake->CallsOf("jopenUserCenter").size(), 0u);
    ASSERT_EQ(browser.size(), 1u);
    // The address is the last element of the launcher's argument list.
    EXPECT_TRUE(browser[0].back().starts_with("https://center.example.test/user/my.html?data="));
    EXPECT_EQ(WicketLogin::AppID, "app-7");
}

}  // namespace
}  // namespace AccountTest
