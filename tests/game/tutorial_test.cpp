// The tutorial hand: its walk along the points, what each board state shows, and that players on
// a replay of the levels never see it.
#include <gtest/gtest.h>

#include <memory>

#include "client/client.h"
#include "client/game_module.h"
#include "engine/platform/preference_store.h"
#include "framework/prefs/user_prefs_aes.h"
#include "game/board/tutorial.h"
#include "tests/game/game_fixture.h"

namespace Game::Testing {
namespace {

// Test board with a tutorial built in code. Make must run once before At or Shown, since both read
// through hand, which is null until then.
struct TutorialBoard : Board {
    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* hand = nullptr;
    Engine::SceneObject* marker = nullptr;
    Tutorial* tutorial = nullptr;

    /// A tutorial whose hand and marker are its children, with stops at `stops`.
    void Make(std::initializer_list<Vector3> stops) {
        root = Engine::SceneObject::Create("Tutorial");
        // The root stays inactive while Img, PointImg and Points are filled, and is activated as
        // the last step. The tutorial therefore goes active with its whole path in place, not with
        // an empty list of stops.
        root->SetActive(false);
        hand = Engine::SceneObject::Create("Hand", root->transform());
        // Away from every stop the tests use, so reaching a stop proves a real move and staying
        // here proves none.
        hand->transform().SetPosition({-9, 0, -9});
        marker = Engine::SceneObject::Create("Target", root->transform());
        tutorial = root->AddComponent<Tutorial>();
        tutorial->Img = &hand->transform();
        tutorial->PointImg = marker;
        int i = 0;
        for (Vector3 p : stops) {
            auto* point = Engine::SceneObject::Create("P" + std::to_string(++i), root->transform());
            point->transform().SetPosition(p);
            tutorial->Points.push_back(&point->transform());
        }
        root->SetActive(true);
    }
    Vector3 At() const { return hand->transform().position(); }
    bool Shown() const { return hand->activeSelf(); }
};

const Vector3 kA{0, 1, 0}, kB{4, 1, 0}, kC{4, 1, 4};

// Three stops make a loop of about three seconds. The checks fall near 1.5, 2.5 and 3.5 s: on the
// leg to kB, on the leg to kC, then in the opening second of the next loop, which the hand spends
// at kA.
TEST(Tutorial, HandWalksThePointsASecondEachAndLoopsFromTheStart) {
    TutorialBoard b;
    b.Make({kA, kB, kC});
    b.Frames(1);
    ExpectXZ(b.At(), kA);
    b.Seconds(1.5);  // on the way from the first stop to the second
    EXPECT_GT(b.At().x, kA.x + 0.1f);
    EXPECT_LT(b.At().x, kB.x - 0.1f);
    b.Seconds(1.0);  // past the second stop, on the way to the third
    EXPECT_NEAR(b.At().x, kB.x, 1e-4f);
    EXPECT_GT(b.At().z, kB.z + 0.1f);
    EXPECT_LT(b.At().z, kC.z - 0.1f);
    b.Seconds(1.0);  // the next loop starts over at the first stop
    ExpectXZ(b.At(), kA, 1e-4f);
    EXPECT_TRUE(b.tutorial->mSequence.IsPlaying());
}

TEST(Tutorial, EachBoardStateShowsOrHidesTheHandAndFreezesItsWalk) {
    TutorialBoard b;
    b.Make({kA, kB});
    // Stops the hand partway along the leg from kA to kB, with about 0.7 s left of the two-second
    // loop.
    b.Seconds(1.3);

    b.gm->state = GameState::Playing;
    b.Frames(1);
    EXPECT_FALSE(b.Shown());
    EXPECT_FALSE(b.marker->activeSelf());
    const Vector3 frozen = b.At();
    b.Seconds(1);
    ExpectXZ(b.At(), frozen, 1e-5f);

    b.gm->state = GameState::Ready;
    b.Frames(1);
    EXPECT_TRUE(b.Shown());
    EXPECT_TRUE(b.marker->activeSelf());
    // The walk resumes from where it froze: 1.3 s plus 0.3 s is still short of the loop's end, so
    // x must grow. A longer wait could wrap the hand back to kA and fail the comparison.
    b.Seconds(0.3);
    EXPECT_GT(b.At().x, frozen.x + 0.1f);

    // End hides the hand only; Init changes nothing.
    b.gm->state = GameState::End;
    b.Frames(1);
    EXPECT_FALSE(b.Shown());
    EXPECT_TRUE(b.marker->activeSelf());
    const Vector3 ended = b.At();
    b.gm->state = GameState::Init;
    // The hand was already hidden by End, so it must stay hidden and its walk must stay paused.
    b.Seconds(1);
    EXPECT_FALSE(b.Shown());
    ExpectXZ(b.At(), ended, 1e-5f);
    EXPECT_TRUE(b.rec.errors.empty());
}

TEST(Tutorial, NoPointsLoopsAnEmptyWalkWithoutMovingTheHand) {
    TutorialBoard b;
    b.Make({});
    b.Seconds(2);
    ExpectXZ(b.At(), {-9, 0, -9}, 1e-5f);
    EXPECT_TRUE(b.Shown());
    EXPECT_TRUE(b.rec.errors.empty());
}

TEST(Tutorial, DestroyingTheTutorialKillsItsWalk) {
    TutorialBoard b;
    b.Make({kA, kB});
    b.Frames(1);
    // Held in a local because the tutorial cannot be read once its root is destroyed.
    const Engine::Sequence walk = b.tutorial->mSequence;
    ASSERT_TRUE(walk.IsActive());
    Engine::Destroy(b.root);
    b.Frames(2);
    EXPECT_FALSE(walk.IsActive());
    EXPECT_TRUE(b.rec.errors.empty());
}

TEST(Tutorial, AReplayOfTheLevelsShowsNoHand) {
    // Zero is the control case where the hand must appear; 1 and 3 show that any further replay
    // hides it.
    for (int replays : {0, 1, 3}) {
        SCOPED_TRACE(replays);
        TutorialBoard b;
        Engine::PreferenceStore prefs(b.temp / "prefs.json");
        ZPlugin::Security::UserPrefsAES::UseStore(&prefs);
        GameClient::Client* client = GameClient::Client::Create();
        ASSERT_NE(client, nullptr);
        client->Init({});
        ASSERT_NE(client->Game, nullptr);
        // Must come before Make, which activates the tutorial, so that the count is already set
        // when it starts.
        client->Game->SetRePlayNum(replays);

        b.Make({kA, kB});
        b.Seconds(1.5);
        EXPECT_EQ(b.root->activeSelf(), replays == 0);
        EXPECT_EQ(b.hand->activeInHierarchy(), replays == 0);
        Engine::Destroy(&client->sceneObject());
        b.Frames(1);
        // prefs is a local of this loop pass, so the store is detached before it goes out of
        // scope.
        ZPlugin::Security::UserPrefsAES::UseStore(nullptr);
    }
}

}  // namespace
}  // namespace Game::Testing
