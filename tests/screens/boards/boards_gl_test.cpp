// The boards drawn by the OpenGL back end at 540 x 960 over level 1: the shop's preview shows the
// chosen car, drawn by the shop's own camera into the raw image, and follows the choice with one
// model; and, when PARKING_SCREENSHOT_DIR is set, the boards' live states are written there in zh
// and en (docs/boards/ holds them).
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/personal_item.h"
#include "client/reward_item.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "screens/hud/game_board.h"
#include "screens/shop/personal_board.h"
#include "tests/engine/ui/gl/xvfb_child.h"
#include "tests/screens/boards/board_fixture.h"

namespace BoardTests {
namespace {

// Passed to RunUnderXvfb and looked up again in SetUp: finding it set while DISPLAY is still empty
// means the child got no display either, which is reported as a failure.
constexpr const char* kChild = "PARKING_BOARDS_GL_CHILD";

/// A picture's pixels inside a screen rectangle, row by row from the bottom.
struct Patch {
    int w = 0, h = 0;
    std::vector<Engine::Color32> px;
};

// Adds a real window and the OpenGL back end to the headless board fixture. The helpers compare
// pictures of one widget: Capture takes a frame, Cut lifts the widget's rectangle out of it, and
// Mask and Share turn two such patches into the fraction of pixels that differ.
class BoardsGl : public BoardFixture {
protected:
    // Without a display the named test runs in a child process and is skipped here before the base
    // fixture is set up. window_ then stays null, which is what TearDown and the test bodies go
    // by.
    void SetUp() override {
        if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
            EXPECT_EQ(std::getenv(kChild), nullptr) << "xvfb-run gave no display";
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            // Suite and test name joined by a dot form gtest's full test name, so the child is
            // asked for this one test.
            EXPECT_EQ(Engine::UI::Testing::RunUnderXvfb(
                          kChild, std::string(test->test_suite_name()) + "." + test->name()),
                      0);
            GTEST_SKIP() << "ran under xvfb-run";
        }
        BoardFixture::SetUp();
        Engine::SdlWindow::Options options;
        options.width = 540;
        options.height = 960;
        options.vsync = false;
        // The window comes before the back end and outlives it in TearDown, since OpenGL calls
        // need the window's context.
        window_ = std::make_unique<Engine::SdlWindow>(options);
        window_->RefreshSize();
        Engine::Graphics::SetBackend(std::make_unique<Engine::GlRenderBackend>());
        Engine::UI::InstallDefaultFonts();
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
        Engine::SceneManager::Get().LoadScene("Level_1");
        Step(3);
    }
    // gtest calls TearDown after a skip in SetUp too; with no window the base fixture was not set
    // up and must not be torn down. Otherwise the base goes first, while the back end still exists
    // to release what the scene holds.
    void TearDown() override {
        if (!window_) return;
        BoardFixture::TearDown();
        Engine::Graphics::SetBackend(nullptr);
        window_.reset();
    }

    // The step lets changes made since the last frame reach the layout before drawing. It also
    // moves every running animation on by one step, so a capture is not free of side effects.
    std::shared_ptr<Engine::Texture2D> Capture() {
        Step(1);
        Engine::Graphics::RenderFrame();
        return Engine::Graphics::CaptureScreen();
    }
    /// Writes the frame as docs/boards/<name>-<lang>.png when the screenshot folder is set.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("PARKING_SCREENSHOT_DIR");
        // Returns before Capture, so a run without the folder neither steps nor draws here.
        if (!dir || !*dir) return;
        auto shot = Capture();
        ASSERT_NE(shot, nullptr);
        std::ofstream(std::string(dir) + "/" + name + "-" + lang_ + ".png", std::ios::binary)
            << shot->EncodeToPNG();
    }
    // The widget must lie wholly inside the picture. Both edges are rounded to the nearest pixel
    // before subtracting: a left edge at 100.4 and a right edge at 200.6 give x0 = 100 and w = 201
    // - 100 = 101. An unmoved widget therefore yields patches of equal size, which Mask depends
    // on.
    Patch Cut(const Engine::Texture2D& shot, Engine::Component& widget) {
        const auto c = Engine::UI::RectLayout::WorldCorners(*widget.sceneObject().rectTransform());
        const Engine::Vector2 lo = Engine::UI::RectLayout::WorldToScreenPoint(nullptr, c[0]);
        const Engine::Vector2 hi = Engine::UI::RectLayout::WorldToScreenPoint(nullptr, c[2]);
        Patch p;
        const int x0 = static_cast<int>(lo.x + 0.5f), y0 = static_cast<int>(lo.y + 0.5f);
        p.w = static_cast<int>(hi.x + 0.5f) - x0;
        p.h = static_cast<int>(hi.y + 0.5f) - y0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                p.px.push_back(shot.GetPixel32(x0 + x, y0 + y));
        return p;
    }
    // Sums the differences of the three colour channels and ignores alpha. A shift of 8 in each
    // channel sums to 24 and still counts as equal; 25 counts as different.
    static bool Differs(Engine::Color32 a, Engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
    }
    /// The pixels where `p` differs from `empty`.
    static std::vector<bool> Mask(const Patch& p, const Patch& empty) {
        // Both patches must have the same size, because `empty` is indexed by the positions of
        // `p`.
        std::vector<bool> m(p.px.size());
        for (std::size_t i = 0; i < p.px.size(); ++i)
            m[i] = Differs(p.px[i], empty.px[i]);
        return m;
    }
    // An empty mask gives 0 instead of a division by zero, so a preview without area fails the
    // lower bound in the test below.
    static double Share(const std::vector<bool>& m) {
        return m.empty() ? 0 : double(std::count(m.begin(), m.end(), true)) / double(m.size());
    }
    static double Changed(const Patch& a, const Patch& b) { return Share(Mask(a, b)); }
    PersonalBoard* OpenShop() {
        PersonalBoard::Show();
        Step(1);
        Seconds(1);
        return PersonalBoard::Ins();
    }
    Patch PreviewOf(PersonalBoard& shop) { return Cut(*Capture(), *shop.rImgNowItem); }
    // Indices start again at 1 for each kind, so the kind is compared as well. Null when the shop
    // has no such car cell.
    GameClient::PersonalItem* Cell(PersonalBoard& shop, int index) {
        for (const auto& c : shop.newList)
            if (c && c->type == GameClient::RewardType::Car && c->index == index) return c.Get();
        return nullptr;
    }

    std::unique_ptr<Engine::SdlWindow> window_;
    // Language code that ends the screenshot file names; Language() changes it together with the
    // loaded tables.
    std::string lang_ = "en";
};

// Works with three pictures of the same rectangle: car 1, the bare panel and car 9. Masking each
// car against the bare panel leaves its silhouette, so shape and colour are judged without the
// background.
TEST_F(BoardsGl, TheShopPreviewShowsTheChosenCarAndFollowsTheChoice) {
    if (!window_) return;
    GameClient::RewardsModule::SetOwned("car9", true);
    GameClient::RewardsModule::SetNowCarIndex(1);
    PersonalBoard* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const Patch car1 = PreviewOf(*shop);

    // Without the model: what the panel shows behind the car.
    Engine::SceneObject* model = &shop->transbody->GetChild(0).sceneObject();
    // Only the model goes, so whatever then differs from the first picture was drawn by the car.
    // The step lets the destruction take effect before the next capture.
    Engine::Destroy(model);
    Step(1);
    const Patch empty = PreviewOf(*shop);
    const auto m1 = Mask(car1, empty);
    // Too small a share means no visible car; too large a share means the background changed as
    // well.
    EXPECT_GT(Share(m1), 0.10);
    EXPECT_LT(Share(m1), 0.80);
    // Only masked pixels are added up, so the panel's own colour has no say. Every channel sums
    // the same pixels, so comparing sums is comparing averages.
    long r = 0, g = 0, b = 0;
    for (std::size_t i = 0; i < m1.size(); ++i)
        if (m1[i]) r += car1.px[i].r, g += car1.px[i].g, b += car1.px[i].b;
    EXPECT_GT(b, r) << "the B models are painted blue";
    EXPECT_GT(b, g);

    // Car 9, chosen through its cell, has another shape.
    Tap(Cell(*shop, 9));
    const Patch car9 = PreviewOf(*shop);
    const auto m9 = Mask(car9, empty);
    // Overlap of the silhouettes divided by their union. Two masks of 100 pixels sharing 80 give
    // 80 / 120 = 0.67 and pass; the same car drawn twice would come close to 1.
    long both = 0, either = 0;
    for (std::size_t i = 0; i < m1.size(); ++i)
        both += m1[i] && m9[i], either += m1[i] || m9[i];
    ASSERT_GT(either, 0);
    EXPECT_LT(double(both) / double(either), 0.85);

    // Back to car 1: the same picture, one model.
    Tap(Cell(*shop, 1));
    EXPECT_LT(Changed(PreviewOf(*shop), car1), 0.01);
    EXPECT_EQ(shop->transbody->childCount(), 1);

    // The car-park tab hides the preview; the car tab shows the same model again.
    Tap(shop->btnMidBtn2.Get());
    EXPECT_FALSE(shop->rImgNowItem->sceneObject().activeInHierarchy());
    Tap(shop->btnMidBtn1.Get());
    EXPECT_LT(Changed(PreviewOf(*shop), car1), 0.01);
}

}  // namespace
}  // namespace BoardTests

namespace BoardTests {
namespace {

// Walks the boards through a set order of states and takes a shot at each. The waits pick the
// moment of an animation that gets pictured, so changing one changes the picture.
class BoardShots : public BoardsGl {
protected:
    // Anything but "zh" selects English. The language is switched first and the tables are dropped
    // and loaded afterwards, so that their texts come in the new language.
    void Language(const std::string& lang) {
        using namespace ZPlugin::Localization;
        lang_ = lang;
        const LanguageEnum e = lang == "zh" ? LanguageEnum::zh : LanguageEnum::en;
        Localization::Init(e);
        Engine::UI::Font::SetCurrentLanguage(std::string(CultureName(e)));
        LocalizedDict::UnLoad();
        for (const char* table : {"UIPrefabText", "ScriptText"})
            LocalizedDict::Load(table);
    }
    void CloseAll() {
        // Back(true) has to lower the group count at once, as no step runs inside the loop; the
        // steps after it let the closed screens finish going away.
        while (Groups() > 0)
            menu->Back(true);
        Step(2);
    }
    // Finds a prize by its kind rather than by its place in the grid; null when the chest holds
    // none of that kind.
    template <class T>
    T* Prize(RewardBoard& chest, GameClient::RewardType type) {
        for (auto* item : chest.gGroupRewardsView->sceneObject().GetComponentsInChildren<T>())
            if (item->type == type) return item;
        return nullptr;
    }
    void KeyChest() {
        // Three keys: the two taps below spend two, and the UseKey call spends the third, which
        // brings up the offer.
        game().SetKey(3);
        RewardBoard::Show();
        Step(1);
        Seconds(1);
        Shot("keychest");
        RewardBoard* chest = Top<RewardBoard>();
        Tap(Prize<GameClient::RewardItem>(*chest, GameClient::RewardType::Coin));
        Tap(Prize<GameClient::RewardItem>(*chest, GameClient::RewardType::Car));
        Seconds(0.4);
        Shot("keychest-opened");
        ASSERT_TRUE(game().UseKey());
        Seconds(0.5);
        Shot("keychest-offer");
        Seconds(7);
        Shot("keychest-notnow");
        CloseAll();
    }
    void GiftAndCoins() {
        BigRewardBoard::Show();
        Step(1);
        Seconds(1.2);
        Shot("giftbox");
        CloseAll();
        DoubleCoinBoard::Show(25);
        Step(1);
        Seconds(1);
        Shot("doublecoin");
        Tap(Top<DoubleCoinBoard>()->btnGetReward.Get());
        // Counts from the end of the video: a coin's flight lasts 60 steps, so 44 steps on the
        // coins are still in the air.
        Step(VideoFrames() + 44);
        Shot("doublecoin-flying");
        CloseAll();
    }
    void NewPark() {
        // With a single park left, the random offer can only be park 5 and the picture stays the
        // same between runs.
        OwnAllBut(GameClient::RewardType::Park, {5});
        NewParkBoard::Show();
        Step(1);
        Seconds(1.6);
        Shot("newpark");
        CloseAll();
        OwnAllBut(GameClient::RewardType::Park, {});
        GameBoard::Show();  // the tip shows over the HUD
        Seconds(0.5);
        NewParkBoard::Show();
        Seconds(0.5);
        Shot("newpark-noparkleft");
        Seconds(2);
        CloseAll();
    }
    void Shop() {
        OwnAllBut(GameClient::RewardType::Park, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // The purse has to cover the first car but not the second, whose refusal is the third
        // shot; a change of prices changes what these shots show.
        game().SetCoin(250);
        PersonalBoard* shop = OpenShop();
        Shot("shop-cars");
        Tap(shop->btnGetReward.Get());
        Seconds(0.3);
        Shot("shop-bought");
        Tap(shop->btnGetReward.Get());
        Seconds(0.3);
        Shot("shop-notenoughcoins");
        Seconds(2);
        Tap(shop->btnMidBtn2.Get());
        Seconds(0.3);
        Shot("shop-parks");
        OwnAllBut(GameClient::RewardType::Skin, {});
        Tap(shop->btnMidBtn3.Get());
        Seconds(0.3);
        Shot("shop-skins-soldout");
        CloseAll();
    }
    // Sets the flags both ways: indices in `left` become unowned even if they were owned, and an
    // empty set owns the whole kind. Other kinds keep their flags. RefreshList comes last so that
    // the list of unowned items follows the new flags.
    void OwnAllBut(GameClient::RewardType type, std::set<int> left) {
        for (const auto& e : rewards().RewardList)
            if (e.type == type)
                GameClient::RewardsModule::SetOwned(e.name, left.count(e.index) == 0);
        rewards().RefreshList();
    }
};

// Writes docs/boards/ (run with PARKING_SCREENSHOT_DIR=docs/boards); without the folder it only
// walks the same states.
TEST_F(BoardShots, TheBoardsLiveStatesInZhAndEn) {
    if (!window_) return;
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        Language(lang);
        KeyChest();
        GiftAndCoins();
        NewPark();
        Shop();
        // Puts back ownership, purchase counts and the chosen car, so the second language starts
        // from the same state; without it the shop would show other prices and cells than in the
        // first pass.
        for (const auto& e : rewards().RewardList)
            GameClient::RewardsModule::SetOwned(e.name, e.index == 1);
        rewards().RefreshList();
        GameClient::RewardsModule::SetBuyCarNum(0);
        GameClient::RewardsModule::SetBuyParkNum(0);
        GameClient::RewardsModule::SetBuySkinNum(0);
        GameClient::RewardsModule::SetNowCarIndex(1);
    }
}

}  // namespace
}  // namespace BoardTests
