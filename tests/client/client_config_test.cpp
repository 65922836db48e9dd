/*
 * Checks how the client configuration is read and how its values are decided. Load deciphers a
 * downloaded copy if it is usable and the built-in asset otherwise; afterwards the native, server
 * and third layers supply further values, each update recomputing the fields and raising OnChange.
 * The tests write real files into the download directory and swap the key loader, so they go
 * through the same deciphering and patch lookup as the client's start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/client_config.h"
#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/key_asset.h"
#include "framework/resources/patch_writer.h"
#include "framework/resources/res_manager.h"
#include "framework/update/update_manager.h"
#include "tests/client/support/client_fixture.h"

using GameClient::ClientConfig;
using GameClient::ClientConfigError;
using namespace ZPlugin::Data::Json;
using ZPlugin::Update::ResManager;

namespace {

const std::string kRoot = PARKING_SOURCE_DIR;

class ClientConfigTest : public ClientTest::ClientFixture {
protected:
    // A downloaded "ClientConfig" holding `text`.
    void Download(std::string_view text) {
        // The directory may not exist yet, and ReadDownloadDir has to come after the write,
        // because the resource manager must read the directory again to learn of the new file.
        Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
        Engine::FileSystem::WriteAllText(
            ResManager::FullDownloadDir() / "ClientConfig",
            ZPlugin::Update::PatchWriter::Build("ClientConfig", "txt", text));
        ResManager::Ins().ReadDownloadDir();
    }
    static JObjectPtr Obj(std::string_view json) { return JObject::Parse(json); }
};

}  // namespace

TEST_F(ClientConfigTest, ShippedAssetDeciphersToItsSource) {
    const std::string source =
        Engine::FileSystem::ReadAllText(kRoot + "/assets-src/ClientConfig.json");
    const std::string shipped =
        Engine::FileSystem::ReadAllText(kRoot + "/assets/Resources/ClientConfig.txt");
    // Compares the full text, so editing the source JSON without enciphering it again into the
    // shipped asset fails here, even for a change in whitespace.
    EXPECT_EQ(ZPlugin::Security::DESUtil::DefaultDecrypt(shipped), source);

    auto config = ClientConfig::Load();
    const JObjectPtr expected = Obj(source);
    EXPECT_EQ(config->Version, expected["Version"]->OptString(""));
    EXPECT_EQ(config->VersionCode, expected["VersionCode"]->OptInt(-1));
    EXPECT_GT(config->VersionCode, 0);  // the patch updater keys on it
    EXPECT_EQ(config->Log, expected["Log"]->OptBool(false));
    // Texts are compared, so the order of the members counts too. Version and VersionCode are not
    // part of what ToJson writes.
    EXPECT_EQ(config->ToJson()->ToString(),
              Obj(R"({"TVMode": false, "Log": true, "ShowFPS": false})")->ToString());
}

TEST_F(ClientConfigTest, UnusableDownloadsFallBackToTheBuiltInOne) {
    // Read before anything is downloaded, so it is the built-in value that the fallback must
    // return.
    const int shippedCode = ClientConfig::Load()->VersionCode;
    // Deciphers without trouble but holds an array, so it fails at a later stage than the plain
    // text beside it; both must end in the same fallback.
    const std::string notAnObject = ZPlugin::Security::DESUtil::DefaultEncrypt("[1, 2]");
    for (const std::string& text : {std::string("not base64 at all!"), notAnObject}) {
        SCOPED_TRACE(text);
        Download(text);
        Engine::Log::Capture log;
        auto config = ClientConfig::Load();
        EXPECT_EQ(config->VersionCode, shippedCode);
        // One error per Load: the fallback is reported once and adds no errors of its own.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "downloaded build configuration"));
    }

    // A usable download wins; members it lacks keep their defaults.
    Download(ZPlugin::Security::DESUtil::DefaultEncrypt(R"({"VersionCode": 9, "TVMode": "true"})"));
    auto config = ClientConfig::Load();
    EXPECT_EQ(config->VersionCode, 9);
    // The JSON holds the text "true", not a boolean; the reader accepts both.
    EXPECT_TRUE(config->TVMode);
    EXPECT_EQ(config->Version, "");
    // The built-in file has Log set to true, so false here shows that a usable download replaces
    // it whole and is not merged over it.
    EXPECT_FALSE(config->Log);
}

TEST_F(ClientConfigTest, ThePatchUpdaterKeysOnTheBuiltInVersionCode) {
    const int shipped = ClientConfig::BuiltInVersionCode();
    ASSERT_GT(shipped, 0);
    // Patches made for another version of the application, its own configuration among them
    // (the shipped version code is the first one, so the other one is numbered above it).
    const int other = shipped + 1;
    // Builds a configuration whose only member is the version code, one above the shipped one.
    Download(ZPlugin::Security::DESUtil::DefaultEncrypt(R"({"VersionCode": )" +
                                                        std::to_string(other) + "}"));
    Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "UI_!_Shop", "old shop");
    ZPlugin::Update::PatchIndex old;
    // The index records which application version its patches belong to; the updater compares this
    // with the code passed to Init.
    old.Version = other;
    old.PatchVersion = 3;
    old.UpdatePatch("ClientConfig", ZPlugin::Update::Patch(1, 10, "aa"));
    old.UpdatePatch("UI_!_Shop", ZPlugin::Update::Patch(1, 10, "bb"));
    old.WriteToFile();
    ResManager::Ins().ReadDownloadDir();

    // The trap: the downloaded configuration reports the other version and keeps it alive.
    auto& updater = ZPlugin::Update::UpdateManager::Ins();
    EXPECT_EQ(ClientConfig::Load()->VersionCode, other);
    EXPECT_EQ(ClientConfig::BuiltInVersionCode(), shipped);
    // The downloaded configuration supplies the very number the index carries, so the two match
    // and the stale patches stay: patch version 3 and the shop file remain.
    updater.Init(ClientConfig::Load()->VersionCode);
    EXPECT_EQ(updater.PatchVersionCode(), 3);
    EXPECT_TRUE(ResManager::Ins().ReqFile("UI_!_Shop"));

    // The built-in code is one lower than the index's, so the patches are discarded, the
    // downloaded configuration among them, and Load returns to the shipped code.
    updater.Init(ClientConfig::BuiltInVersionCode());
    EXPECT_EQ(updater.PatchVersionCode(), 0);
    EXPECT_TRUE(Engine::FileSystem::ListFiles(ResManager::FullDownloadDir()).empty());
    EXPECT_EQ(ClientConfig::Load()->VersionCode, shipped);
}

TEST_F(ClientConfigTest, AnUnusableBuiltInOneStopsStartUpWithOneLine) {
    // Key material that does not fit the shipped asset (or no key at all).
    const std::vector<std::optional<ZPlugin::Security::KeyMaterial>> keys = {
        ZPlugin::Security::KeyMaterial{"WrongKey", "WrongIV8"}, std::nullopt};
    for (const auto& des : keys) {
        SCOPED_TRACE(des ? "wrong key" : "no key");
        // Only the DES key varies between rounds; requests for other keys get a fixed pair, so a
        // failure can be put down to the configuration's own key.
        ZPlugin::Security::SetKeyAssetLoader(
            [des](std::string_view name) -> std::optional<ZPlugin::Security::KeyMaterial> {
                if (name == "DESKey") return des;
                return ZPlugin::Security::KeyMaterial{"0123456789abcdef", "fedcba9876543210"};
            });
        EXPECT_THROW(ClientConfig::Load(), ClientConfigError);
        // Opened after the direct Load, so the single entry counted below belongs to
        // Client::Create alone.
        Engine::Log::Capture log;
        // Load throws, but Create turns that into a null result and one log line, so callers test
        // the pointer instead of catching.
        EXPECT_EQ(GameClient::Client::Create(), nullptr);
        EXPECT_EQ(GameClient::Client::Ins(), nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"ClientConfig\""));
        // Lets deferred destruction finish first; a half-made client object would otherwise still
        // be found by name.
        Step();
        EXPECT_EQ(Engine::SceneObject::Find("Client"), nullptr);
    }
    // The loader is set through a free function, not through the fixture, so the one from the last
    // round is replaced here.
    ZPlugin::Security::SetKeyAssetLoader({});
}

TEST_F(ClientConfigTest, DecipherSaysWhatIsWrong) {
    struct Case {
        std::string text;
        const char* error;  // null: accepted
    };
    // The stages fail differently: text that cannot be deciphered, broken JSON, and valid JSON
    // that is not an object. An empty object is enough to be accepted.
    const Case cases[] = {
        {"%%%", "cannot be deciphered"},
        {ZPlugin::Security::DESUtil::DefaultEncrypt("{broken"), "is not a JSON object"},
        {ZPlugin::Security::DESUtil::DefaultEncrypt("\"text\""), "is not a JSON object"},
        {ZPlugin::Security::DESUtil::DefaultEncrypt("{}"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.error == nullptr) {
            EXPECT_NE(ClientConfig::Decipher(c.text), nullptr);
            continue;
        }
        try {
            ClientConfig::Decipher(c.text);
            // Reached only if Decipher did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ClientConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(ClientConfigTest, LayerPrecedenceTable) {
    struct Case {
        const char* name;
        const char *third, *server, *native;
        std::function<void(const ClientConfig&)> check;
    };
    // A value is looked up in third, then server, then native, then the default. Only null or a
    // missing key passes the question on; false and 0 are answers. With third InterShow 0 and
    // server 7 the result is 0, with third null it is 7.
    const Case cases[] = {
        {"third hides the others even when false or 0", R"({"SupportPay": false, "InterShow": 0})",
         R"({"SupportPay": true, "InterShow": 7})", R"({"SupportPay": true})",
         [](const ClientConfig& c) {
             EXPECT_FALSE(c.SupportPay);
             EXPECT_EQ(c.InterShow, 0);
         }},
        {"third null falls through to server", R"({"SupportPay": null, "InterShow": null})",
         R"({"SupportPay": true, "InterShow": 7})", R"({"SupportPay": false})",
         [](const ClientConfig& c) {
             EXPECT_TRUE(c.SupportPay);
             EXPECT_EQ(c.InterShow, 7);
         }},
        {"native answers last, texts accepted", "{}", R"({"SupportPay": null})",
         R"({"SupportPay": "true", "InterShow": "5", "share_url": "https://x.invalid/s"})",
         [](const ClientConfig& c) {
             EXPECT_TRUE(c.SupportPay);
             EXPECT_EQ(c.InterShow, 5);
             EXPECT_EQ(c.ShareURL, "https://x.invalid/s");
         }},
        {"no layer: defaults", "{}", "{}", "{}",
         [](const ClientConfig& c) {
             EXPECT_FALSE(c.SupportPay);
             EXPECT_EQ(c.InterShow, 3);
             EXPECT_EQ(c.BigRewardShow, 5);
             EXPECT_TRUE(c.SupportShare);
             EXPECT_EQ(c.TypeName, "test");
             EXPECT_EQ(c.ShareURL, "");
             EXPECT_EQ(c.AdHideTime, nullptr);
             EXPECT_EQ(c.CheckUpdateURL, std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, since some fields keep their last value when a key
        // disappears and would leak into the next case.
        ClientConfig config;
        config.UpdateNativeConfig(Obj(c.native));
        config.UpdateServerConfig(Obj(c.server));
        config.UpdateThirdConfig(Obj(c.third));
        c.check(config);
    }
}

TEST_F(ClientConfigTest, SomeFlagsResetWhileOthersKeepTheirLastValue) {
    ClientConfig config;
    int changes = 0;
    config.OnChange.Add([&] { ++changes; });
    config.UpdateNativeConfig(Obj(R"({"SupportPay": true, "InterShow": 8, "TypeName": "tv",
        "SupportShare": false, "UseQuill": true, "AdHideTime": [[1, 2]]})"));
    EXPECT_TRUE(config.SupportPay);
    EXPECT_EQ(config.AdHideTime->Count(), 1);
    config.UseQuill = true;  // set directly, as the login does

    // The keys leave every layer: the first group and AdHideTime reset, the rest stick.
    config.NativeConfig->Clear();
    config.UpdateThirdConfig(Obj("{}"));
    EXPECT_FALSE(config.SupportPay);
    EXPECT_FALSE(config.UseQuill);
    EXPECT_EQ(config.AdHideTime, nullptr);
    // The default is 3, so 8 shows that a key which left every layer keeps its last value here
    // instead of being reset.
    EXPECT_EQ(config.InterShow, 8);
    EXPECT_EQ(config.TypeName, "tv");
    EXPECT_FALSE(config.SupportShare);

    // An absent update changes no layer but still tells the listeners.
    config.UpdateServerConfig(nullptr);
    // Three updates: native, third and the null server one. The direct Clear is not counted.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(config.ServerConfig->Count(), 0);
}

TEST_F(ClientConfigTest, UpdatesMergeIntoTheirLayer) {
    ClientConfig config;
    config.UpdateNativeConfig(Obj(R"({"IAPPrice": {"coins_1": "6"}, "SupportIAP": true})"));
    config.UpdateNativeConfig(Obj(R"({"IAPPrice": {"coins_2": "12"}})"));
    // Nested objects are merged member by member: the second update brings only coins_2, yet
    // coins_1 is still there, and SupportIAP survives although that update does not mention it.
    EXPECT_EQ(config["IAPPrice"]["coins_1"]->OptString(), "6");
    EXPECT_EQ(config["IAPPrice"]["coins_2"]->OptString(), "12");
    EXPECT_TRUE(config.SupportIAP);
    // A missing key gives an object that answers IsNone, not a null pointer, so lookups can be
    // chained.
    EXPECT_TRUE(config["Missing"]->IsNone());
}

TEST_F(ClientConfigTest, TheServerLayerListensOnlyWhileTheClientLives) {
    GameClient::Seams::CheckUpdateURL = [] {
        return std::optional<std::string>("https://u.invalid");
    };
    GameClient::Client* client = StartClient();
    ASSERT_NE(client, nullptr);
    GameClient::Seams::ServerConfigInited.Invoke(Obj(R"({"BigRewardShow": 2})"));
    EXPECT_EQ(client->Config->BigRewardShow, 2);
    // This value comes from the seam set above, not from the server's JSON, which carries only
    // BigRewardShow.
    EXPECT_EQ(client->Config->CheckUpdateURL, "https://u.invalid");
    client->Destroy();
    Step();
    // The subscription goes with the client; a handler left behind would call into a configuration
    // that no longer exists.
    EXPECT_EQ(GameClient::Seams::ServerConfigInited.Count(), 0u);
}
