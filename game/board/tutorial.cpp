/*
 * Builds one endless tween sequence at start and afterwards steers it through its time scale and
 * the visibility of the hand and marker. Update polls the level controller's state, so nothing has
 * to notify this component. On a replay the object is switched off before the sequence is made.
 * The sequence's callback holds a pointer to this component, so OnDestroy has to end it.
 */
#include "game/board/tutorial.h"

#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "game/game_manager.h"

namespace Game {

namespace {
constexpr float kSecondsPerStop = 1.0f;

// No client or no game module counts as zero replays, so the hand is shown then.
int ReplayCount() {
    GameClient::Client* c = GameClient::Client::Ins();
    return c != nullptr && c->Game != nullptr ? c->Game->RePlayNum() : 0;
}
}  // namespace

void Tutorial::Start() {
    // The hand belongs to the first pass through the levels only.
    if (ReplayCount() > 0) {
        sceneObject().SetActive(false);
        return;
    }
    Engine::Transform* hand = Img.Get();
    if (hand != nullptr && !Points.empty() && Points.front())
        hand->SetPosition(Points.front()->position());

    mSequence = Engine::Sequence::Create();
    if (hand != nullptr) {
        // With the hand already on the first stop, each loop opens with a second of rest: three
        // set stops make 3 s with two moves.
        for (const auto& point : Points) {
            if (Engine::Transform* p = point.Get())
                mSequence.Append(Engine::Tween::Move(*hand, p->position(), kSecondsPerStop));
        }
    }
    mSequence.AppendCallback([this] { ShowHand(true); });
    mSequence.SetTarget(*this).SetAutoKill(false).SetLoops(-1, Engine::LoopType::Restart);
}

void Tutorial::Update() {
    const GameManager* gm = GameManager::Ins();
    if (gm == nullptr) return;
    switch (gm->state) {
        case GameState::Ready:
            ShowMarker(true);
            ShowHand(true);
            mSequence.SetTimeScale(1);
            break;
        case GameState::Playing:
            // Scale 0 freezes the walk instead of killing it, so a return to Ready resumes it from
            // the same place.
            mSequence.SetTimeScale(0);
            ShowMarker(false);
            ShowHand(false);
            break;
        case GameState::End:
            // The marker is not touched here, so it keeps the visibility the previous state gave
            // it.
            ShowHand(false);
            mSequence.SetTimeScale(0);
            break;
        case GameState::Init:
            break;
    }
}

void Tutorial::OnDestroy() {
    mSequence.SetAutoKill(true);
    mSequence.Kill();
    Behaviour::OnDestroy();
}

void Tutorial::ShowHand(bool show) {
    if (Engine::Transform* hand = Img.Get()) hand->sceneObject().SetActive(show);
}

void Tutorial::ShowMarker(bool show) {
    if (Engine::SceneObject* marker = PointImg.Get()) marker->SetActive(show);
}

ENGINE_REFLECT(Tutorial) {
    Engine::Class<Tutorial, Engine::Behaviour>("Game.Tutorial")
        .Field("Img", &Tutorial::Img)
        .Field("PointImg", &Tutorial::PointImg)
        .Field("Points", &Tutorial::Points);
}

}  // namespace Game
