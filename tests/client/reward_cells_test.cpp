/*
 * Checks what chest and shop cells do when they are turned over or clicked, by recording every
 * sprite, text, effect, sound and tip they send through the client's seams. The first group builds
 * cells by hand and calls their methods directly. The second loads the shipped cell templates
 * under a canvas and taps them through the event system, reusing the same recorders. Ownership,
 * keys, coins and prices live in the client and its preferences, so a test sets them before it
 * acts and reads them back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_module.h"
#include "client/personal_item.h"
#include "client/reward_item.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/asset.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/reflect/field_codec.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_module.h"
#include "tests/client/support/client_fixture.h"

using GameClient::PersonalItem;
using GameClient::RewardItem;
using GameClient::RewardsModule;
using GameClient::RewardType;
using GameClient::Seams;

namespace {

// A client, a cell object with an icon, a label and an effect anchor, and the
// visual seams recording what the cell shows.
class RewardCellsTest : public ClientTest::ClientFixture {
protected:
    // The client must exist before the cells, which work on its modules. The seams capture `this`;
    // the base fixture destroys the world first and resets the seams later, so a late callback
    // still finds the vectors.
    void SetUp() override {
        client = StartClient();
        ASSERT_NE(client, nullptr);
        cell = Engine::SceneObject::Create("Cell");
        icon = Engine::SceneObject::Create("Icon", cell->transform());
        label = Engine::SceneObject::Create("Label", cell->transform());
        anchor = Engine::SceneObject::Create("Anchor", cell->transform());
        // Returns a text asset that carries just the requested sprite name. SetImageSprite can
        // then record which sprite a cell chose without any image being loaded.
        Seams::LoadSprite = [](const std::string& atlas, const std::string& sprite) {
            EXPECT_EQ(atlas, "UI");
            auto asset = std::make_shared<Engine::TextAsset>(sprite);
            asset->SetName(sprite);
            return std::shared_ptr<const Engine::Asset>(asset);
        };
        // Writes one line per call, such as "Icon=Car1 native"; the suffix appears only when the
        // native size was asked for, and a missing sprite reads "null".
        Seams::SetImageSprite = [this](Engine::SceneObject& o,
                                       std::shared_ptr<const Engine::Asset> s, bool native) {
            shown.push_back(o.name() + "=" + (s ? s->Name() : "null") + (native ? " native" : ""));
        };
        Seams::SetImageColor = [this](Engine::SceneObject& o, Engine::Color) {
            tinted.push_back(o.name());
        };
        Seams::SetText = [this](Engine::SceneObject&, const std::string& t) { texts.push_back(t); };
        Seams::SetInteractable = [this](Engine::SceneObject&, bool on) { interactable = on; };
        // Drops the position and keeps whether a parent was passed, because chest cells attach the
        // effect to their anchor and shop cells do not.
        Seams::PlayEffect = [this](const std::string& n, Engine::Vector3, Engine::Transform* p) {
            effects.push_back(n + (p ? " parented" : ""));
        };
        Seams::PlaySound = [this](const std::string& s) { sounds.push_back(s); };
        Seams::ShowTip = [this](const std::string& t) { tips.push_back(t); };
        Seams::RefreshCarModels = [this] { ++reloads; };
    }

    // Adds one more RewardItem to the shared cell on each call, so a test that calls it repeatedly
    // has to destroy the previous one first.
    RewardItem* Chest(RewardType type, int count) {
        auto* item = cell->AddComponent<RewardItem>();
        item->Set({type, count});
        item->BoxIcon = icon;
        item->CoinCountText = label;
        item->EffPot = anchor;
        return item;
    }

    GameClient::Client* client = nullptr;
    // Plain pointers into the world, which owns the objects. They are dead once TearDown has reset
    // the runner.
    Engine::SceneObject *cell = nullptr, *icon = nullptr, *label = nullptr, *anchor = nullptr;
    std::vector<std::string> shown, tinted, texts, effects, sounds, tips;
    bool interactable = true;
    int reloads = 0;
};

}  // namespace

TEST_F(RewardCellsTest, AChestCellWithoutAKeyStaysClosed) {
    RewardItem* item = Chest(RewardType::Coin, 50);
    item->Filp();
    EXPECT_EQ(tips, std::vector<std::string>{"UI_REWARDITEM_FILP"});
    EXPECT_TRUE(interactable);
    // A fresh client starts with 50 coins, so a prize of 50 that was paid in spite of the missing
    // key would show as 100 here.
    EXPECT_EQ(client->Game->Coin(), 50);
    EXPECT_TRUE(effects.empty());
}

TEST_F(RewardCellsTest, ChestPrizesTable) {
    struct Case {
        const char* name;
        RewardType type;
        int count;
        bool allCarsOwned;
        int coinsGained;
    };
    const Case cases[] = {
        {"coins", RewardType::Coin, 150, false, 150},
        {"a car not yet owned", RewardType::Car, 4, false, 0},
        {"every car owned pays 300 coins", RewardType::Car, 4, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at car2 because car1 is the starting car and is never offered. RefreshList has to
        // follow, as the list of offers is computed from these flags and does not change with
        // them.
        for (int i = 2; i <= 12; ++i)
            RewardsModule::SetOwned("car" + std::to_string(i), c.allCarsOwned);
        client->Rewards->RefreshList();
        // With no car bought the price is 100, so the 200 checked below proves that winning a car
        // counts as one purchase.
        RewardsModule::SetBuyCarNum(0);
        client->Game->SetKey(1);
        client->Game->SetCoin(0);
        shown.clear();
        effects.clear();
        sounds.clear();
        interactable = true;

        RewardItem* item = Chest(c.type, c.count);
        item->Filp();
        // The single key is spent by opening the chest, and the cell then refuses further clicks.
        EXPECT_EQ(client->Game->Key(), 0);
        EXPECT_FALSE(interactable);
        EXPECT_EQ(client->Game->Coin(), c.coinsGained);
        EXPECT_EQ(effects, std::vector<std::string>{"Effect_BoxOpen parented"});
        EXPECT_EQ(sounds, std::vector<std::string>{"Audio/BigRewardGet"});
        ASSERT_EQ(shown.size(), 1u);
        if (c.type == RewardType::Car && !c.allCarsOwned) {
            // The car is owned, offered no more, and the next shop car costs 100 more.
            EXPECT_EQ(client->Rewards->NotOwned(RewardType::Car).size(), 10u);
            EXPECT_EQ(RewardsModule::getRewardCost(RewardType::Car), 200);
            // The prize does not say in advance which car comes out, so the test reads it from the
            // sprite. "Icon=Car7" gives "Car7", substr(3) leaves "7", and the key becomes "car7".
            // This works only while a car prize is shown without the " native" suffix.
            const std::string car = shown[0].substr(shown[0].find('=') + 1);
            EXPECT_TRUE(RewardsModule::IsOwned("car" + car.substr(3), false)) << car;
        } else {
            // Coins, and the 300 coins paid in place of a car, share one coin sprite.
            EXPECT_EQ(shown[0], "Icon=Icon_Main_13 native");
        }
        // Takes effect at once, so the next case starts with a cell that has no RewardItem left on
        // it.
        Engine::DestroyImmediate(item);
    }
}

// Follows shop cells of three kinds through locked, bought and chosen. A click chooses only an
// owned item, and choosing a new car asks for the car models to be refreshed once.
TEST_F(RewardCellsTest, ShopCellsChooseOwnedItemsAndTurnOverBoughtOnes) {
    auto* car1 = cell->AddComponent<PersonalItem>();
    car1->Icon = icon;
    car1->Init(1, RewardType::Car, "Car1", "car1");
    EXPECT_EQ(shown, std::vector<std::string>{"Icon=Car1 native"});  // owned from the start
    car1->OnPointerClick();
    EXPECT_EQ(reloads, 0);  // already the chosen car

    // This cell gets no Icon, so it adds nothing to `shown`. It does get an effect anchor, yet the
    // effect expected below is recorded without a parent.
    auto* car3 = Engine::SceneObject::Create("Car3")->AddComponent<PersonalItem>();
    car3->EffPot = anchor;
    car3->Init(3, RewardType::Car, "Car3", "car3");
    car3->OnPointerClick();  // not owned: ignored
    EXPECT_EQ(RewardsModule::nowCarIndex(), 1);
    car3->Filp();
    EXPECT_TRUE(car3->isUnlock());
    EXPECT_EQ(effects, std::vector<std::string>{"Effect_BoxOpen"});
    car3->Filp();  // once only
    // The second Filp finds the item already unlocked and does nothing, so neither the sound nor
    // the purchase is repeated.
    EXPECT_EQ(sounds.size(), 1u);
    car3->OnPointerClick();
    EXPECT_EQ(RewardsModule::nowCarIndex(), 3);
    EXPECT_EQ(reloads, 1);

    shown.clear();
    auto* skin = Engine::SceneObject::Create("Skin")->AddComponent<PersonalItem>();
    auto* skinIcon = Engine::SceneObject::Create("SkinIcon");
    skin->Icon = skinIcon;
    // Skin 2 is not owned on a fresh install, so Init leaves the icon alone. The sprite appears
    // only when SetIsUnlock(true) is called.
    skin->Init(2, RewardType::Skin, "Skin2", "skin2");
    EXPECT_TRUE(shown.empty());
    skin->SetIsUnlock(true);
    EXPECT_EQ(shown, std::vector<std::string>{"SkinIcon=Skin2"});
    // Skins are drawn without the native size and stretched to twice the height instead.
    EXPECT_EQ(skinIcon->transform().localScale().y, 2.0f);
    skin->OnPointerClick();
    EXPECT_EQ(RewardsModule::nowSkinIndex(), 2);
    EXPECT_EQ(client->Game->variableSkinPath(), "Skin2");

    // A park's white marking is tinted to show on the light cell; cars and skins keep their
    // own colours.
    EXPECT_TRUE(tinted.empty());
    shown.clear();
    auto* park = Engine::SceneObject::Create("Park")->AddComponent<PersonalItem>();
    auto* parkIcon = Engine::SceneObject::Create("ParkIcon");
    park->Icon = parkIcon;
    // Park 1 is a starting item, so Init alone already draws and tints it; no unlock call is
    // needed.
    park->Init(1, RewardType::Park, "Park1", "park1");
    EXPECT_EQ(shown, std::vector<std::string>{"ParkIcon=Park1 native"});
    EXPECT_EQ(tinted, std::vector<std::string>{"ParkIcon"});
    EXPECT_FLOAT_EQ(parkIcon->transform().localScale().y, GameClient::kParkCellScale);
}

TEST_F(RewardCellsTest, KeyIconPulsesOnceWhenShown) {
    auto* key = Engine::SceneObject::Create("Key");
    // The object is switched off while the component is added, so the pulse begins at the
    // SetActive(true) below and the frame counts start from there.
    key->SetActive(false);
    key->AddComponent<GameClient::KeyItem>();
    key->SetActive(true);
    // After 30 frames the icon is near its peak of 1.2, hence the tolerance. After 70 frames in
    // all it is back at 1 and must rest there exactly, which shows that the pulse does not repeat.
    Step(30);
    EXPECT_NEAR(key->transform().localScale().x, 1.2f, 0.02f);
    Step(40);
    EXPECT_FLOAT_EQ(key->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(key->transform().localScale().z, 1.0f);
}

// --- the shipped cells, clicked through the real event system -------------------------------

namespace {

// The shipped cell templates under an overlay canvas at the reference size, with an event
// system fed by scripted input: a tap at the screen's centre lands on the cell.
class ShippedCellsTest : public RewardCellsTest {
protected:
    // The base SetUp comes first because it makes the client and the recorders. Old input and UI
    // state is cleared before the scripted input is set and both are installed in this test's
    // application, so nothing left by an earlier test receives the tap.
    void SetUp() override {
        RewardCellsTest::SetUp();
        Engine::SetAssetResolver([this](const std::string& path, const Engine::AssetType& type) {
            return store.Load(path, type);
        });
        // Half of this size is (540, 960), the point that Click taps. Change both together.
        Engine::Screen::SetSize(1080, 1920);
        Engine::UI::UISystem::ResetState();
        Engine::Input::Reset();
        input = Engine::Input::SetScripted();
        Engine::Input::Install(runner_->app());
        Engine::UI::Install(runner_->app());
        canvasObject = Engine::SceneObject::Create("Canvas", true);
        canvasObject->AddComponent<Engine::UI::Canvas>();
        canvasObject->AddComponent<Engine::UI::CanvasScaler>();
        canvasObject->AddComponent<Engine::UI::GraphicRaycaster>();
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    }
    // The world is destroyed while the resolver still points at this fixture's store. Only then is
    // the resolver put back to the main store, which must happen before the fixture goes, since
    // the lambda from SetUp captures `this`.
    void TearDown() override {
        Engine::Input::Reset();
        RewardCellsTest::TearDown();
        Engine::SetAssetResolver([](const std::string& path, const Engine::AssetType& type) {
            return Engine::AssetStore::Main().Load(path, type);
        });
    }

    // Makes the cell a child of the canvas, without which the raycaster would not reach it. A
    // template that fails to load is recorded as a failure and returned as null, so callers assert
    // on the result.
    Engine::SceneObject* Cell(const std::string& path) {
        auto t = store.Load<Engine::SceneTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return nullptr;
        return Engine::Instantiate(*t, &canvasObject->transform());
    }
    // Steps one frame first so that a cell made just before is live when the tap comes, then steps
    // two more so that the tap is handled before the test reads any result.
    void Click() {
        Step();
        input->Tap({540, 960});
        Step(2);
    }

    Engine::AssetStore store{std::filesystem::path(PARKING_SOURCE_DIR) / "assets" / "Resources"};
    Engine::ScriptedInput* input = nullptr;
    Engine::SceneObject* canvasObject = nullptr;
};

}  // namespace

TEST_F(ShippedCellsTest, AChestCellClickedWithoutAKeyShowsTheNoKeyTip) {
    Engine::SceneObject* cell = Cell("UI/Item/RewardItem");
    ASSERT_NE(cell, nullptr);
    cell->GetComponent<RewardItem>()->Set({RewardType::Coin, 50});
    client->Game->SetKey(0);
    // Read before the click and compared after it, so the test does not depend on the starting
    // balance.
    const int coins = client->Game->Coin();
    Click();
    EXPECT_EQ(tips, std::vector<std::string>{"UI_REWARDITEM_FILP"});
    EXPECT_TRUE(interactable);
    EXPECT_EQ(client->Game->Coin(), coins);
}

TEST_F(ShippedCellsTest, AnOwnedShopCellClickedIsChosen) {
    Engine::SceneObject* cell = Cell("UI/Item/PersonalItem");
    ASSERT_NE(cell, nullptr);
    // Ownership is set before Init, which reads it; the click then finds an unlocked cell and
    // chooses car 3 in place of the starting car.
    RewardsModule::SetOwned("car3", true);
    cell->GetComponent<PersonalItem>()->Init(3, RewardType::Car, "Car3", "car3");
    Click();
    EXPECT_EQ(RewardsModule::nowCarIndex(), 3);
    EXPECT_EQ(reloads, 1);
}
