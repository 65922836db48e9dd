// A headless world for client tests: a fresh persistent data folder and
// preference store, the shipped assets and key material, the scene fixtures of
// tests/fixtures/client/, empty seams and module slots, a seeded gameplay stream.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/client.h"
#include "client/client_seams.h"
#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "framework/prefs/user_prefs_aes.h"

namespace ClientTest {

class ClientFixture : public ::testing::Test {
protected:
    ClientFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / ("client_" + std::to_string(::getpid()) + "_" +
                                                      info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Engine::DataPaths::SetPersistentDataPath(dir_ / "data");
        OpenPrefs();
        GameClient::Seams::Reset();
        for (int i = 0; i < static_cast<int>(Slot::Count); ++i)
            GameClient::Client::SetModuleFactory(static_cast<Slot>(i), {});
        Engine::Random::SeedAll(7);
        sceneFolder_ = Engine::SceneManager::Get().sceneFolder();
        Engine::SceneManager::Get().SetSceneFolder(std::string(PARKING_SOURCE_DIR) +
                                                   "/tests/fixtures/client");
    }
    ~ClientFixture() override {
        runner_.reset();
        ZPlugin::Security::UserPrefsAES::UseStore(nullptr);
        GameClient::Seams::Reset();
        for (int i = 0; i < static_cast<int>(Slot::Count); ++i)
            GameClient::Client::SetModuleFactory(static_cast<Slot>(i), {});
        Engine::SceneManager::Get().SetSceneFolder(sceneFolder_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    using Slot = GameClient::Client::ModuleSlot;

    /// The world goes first, so modules torn down with it still find the test's members.
    void TearDown() override { runner_.reset(); }

    /// Saves the preference store and opens it again from its file (a restart of the game).
    void ReopenPrefs() {
        prefs_->Save();
        OpenPrefs();
    }

    /// A client made and initialised with whatever modules are installed.
    GameClient::Client* StartClient() {
        GameClient::Client* client = GameClient::Client::Create();
        if (client) client->Init({});
        return client;
    }

    void Step(int frames = 1) { runner_->StepFrames(frames); }

    std::filesystem::path dir_;
    std::unique_ptr<Engine::HeadlessRunner> runner_ = std::make_unique<Engine::HeadlessRunner>();

private:
    void OpenPrefs() {
        prefs_ = std::make_unique<Engine::PreferenceStore>(dir_ / "prefs.json");
        ZPlugin::Security::UserPrefsAES::UseStore(prefs_.get());
    }

    std::unique_ptr<Engine::PreferenceStore> prefs_;
    std::filesystem::path sceneFolder_;
};

}  // namespace ClientTest
