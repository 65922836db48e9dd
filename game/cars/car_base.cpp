/*
 * Takes a car through its states while tweens do the driving. ReadyToMove allows StartPath, which
 * copies the road's points and starts a path tween; the path's completion, a trigger with the
 * car's own end or a collision then sets the closing state. StopMove is the shared way out of a
 * drive, a flight and the pulse, and ResetCar builds on it. Callbacks hold a Ref to the car and
 * check it, since a tween or a load can outlast the car.
 */
#include "game/cars/car_base.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "framework/resources/u_resources.h"
#include "game/fx/effect_manager.h"
#include "game/fx/effect_mount_point.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "game/roads/road_base.h"
#include "game/roads/road_end_point.h"

namespace Game::Car {

using Engine::Tween;
using Engine::Vector3;

void CarBase::Awake() {
    Behaviour::Awake();
    if (GameManager* gm = GameManager::Ins()) {
        gm->AddCar(this);
    } else {
        Engine::Log::Error("Car " + name() + " has no level controller to register with.", this);
    }
    wayPoints.clear();
    rig = GetComponent<Engine::Rigidbody>();
    boxCollider = GetComponent<Engine::BoxCollider>();
    // ResetCar restores exactly this pair: the position in world space, the rotation in local
    // space.
    initPos = transform().position();
    initRotation = transform().localRotation();
    if (boxCollider) prvColliderPosY = boxCollider->center.y;

    // Has to be set before LoadModel, because ModelPath puts the letter into the asset path. Fork
    // has no letter either, but is exempt from the error.
    thiscolor = ColorLetter(thisCarColor);
    if (thisCarColor != CarColor::Fork && thiscolor.empty()) {
        Engine::Log::Error("未对汽车颜色属性赋值", this);
    }
    if (carType != CarType::Forklift) LoadModel();
}

std::string CarBase::ModelPath() const {
    // Index 2 and a red car give "Prefabs/Cars/Car2R"; without a colour letter the path ends at
    // the index.
    return "Prefabs/Cars/Car" + std::to_string(GameSeams::CarIndex()) + thiscolor;
}

void CarBase::LoadModel() {
    auto model = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(ModelPath());
    if (!model) return;  // the car goes without a model
    carPrefab = Engine::Instantiate(*model, PrefabBase.Get(), false);
}

void CarBase::RefreshPrefab() {
    if (carType == CarType::Forklift) return;
    StartRoutine(RefreshRoutine());
}

Engine::Routine CarBase::RefreshRoutine() {
    // The model was never spawned by a pool: it is simply destroyed.
    if (carPrefab) {
        Engine::Destroy(carPrefab);
        carPrefab = nullptr;
        co_await Engine::NextFrame();
    }
    // The load may finish after the car is gone, hence the Ref. If it fails, the car is left
    // without a model, since the old one is already destroyed.
    Engine::Ref<CarBase> self(this);
    ZPlugin::Update::UResources::LoadAsync<Engine::SceneTemplate>(
        ModelPath(), [self](std::shared_ptr<const Engine::SceneTemplate> model) {
            if (!self || !model) return;
            self->carPrefab = Engine::Instantiate(*model, self->PrefabBase.Get(), false);
        });
    co_await Engine::NextFrame();
}

// --- pulse, flight, stop ---------------------------------------------------------------------

void CarBase::Shark() {
    shark_.Kill();
    if (!body) return;
    // Only the y scale shakes, in endless 0.2 s rounds. A kill can catch it at an uneven scale,
    // which is why StopMove sets the body's scale back to one.
    shark_ = Tween::ShakeScale(*body, 0.2f, Vector3(0.0f, sharkPower, 0.0f), 1, 0.0f, false)
                 .SetLoops(-1);
}

void CarBase::SetColliderLift(float lift) {
    if (!boxCollider) return;
    Vector3 c = boxCollider->center;
    // The lift is added to the height stored in Awake, not to the current centre, so calls do not
    // add up: 0.5 with a lift of 2 is 2.5 each time.
    c.y = prvColliderPosY + lift;
    boxCollider->center = c;
}

void CarBase::EndFlight() {
    // Killing the flight skips its OnComplete, so the flag and the collider are reset by hand. The
    // body's height is left to the caller; StopMove zeroes it right after.
    flight_.Kill();
    flying_ = false;
    SetColliderLift(0.0f);
}

void CarBase::StopMove() {
    tweenCoreMove.Kill();
    // This also ends the turns, the glide onto the parking end and the timer of ChangeVelocity, as
    // all of them target the transform.
    Tween::KillTweensOf(transform());
    // Ends the pulse and any flight: a car stopped in mid-air leaves no raised collider.
    EndFlight();
    if (body) {
        Tween::KillTweensOf(*body);
        body->SetLocalPosition(Vector3::Zero());
        body->SetLocalScale(Vector3::One());
    }
}

void CarBase::Fly(float height) {
    if (!body) return;
    // A second pad during a flight starts over from the height the body rests at.
    if (flying_) {
        flight_.Kill();
        // A rest height read in mid-air would be wrong: resting at 0.5 and hit again at 1.7, the
        // body would land at 1.7.
        Vector3 p = body->position();
        p.y = flightRestY_;
        body->SetPosition(p);
        SetColliderLift(0.0f);
    }
    const float h0 = body->position().y;
    flightRestY_ = h0;
    flying_ = true;
    // At the default velocity 5 the rise takes 0.4 s, the hang 0.2 s and the fall 0.5 s, 1.1 s in
    // all; a faster car flies for a shorter time.
    const float d = 2.0f / velocity;
    Engine::Transform& b = *body;
    Engine::Sequence s = Engine::Sequence::Create();
    s.Append(Tween::Move(b, Engine::Axis::Y, h0 + height, d).SetEase(Engine::Ease::Flash));
    s.AppendInterval(0.2f);
    s.Append(Tween::Move(b, Engine::Axis::Y, h0, d + 0.1f).SetEase(Engine::Ease::Flash));
    s.SetTarget(b);
    Engine::Ref<CarBase> self(this);
    Engine::Ref<Engine::Transform> bodyRef(body);
    s.OnUpdate([self, bodyRef, h0] {
        if (self && bodyRef) self->SetColliderLift(bodyRef->position().y - h0);
    });
    s.OnComplete([self, bodyRef, h0] {
        if (!self || !bodyRef) return;
        Vector3 p = bodyRef->position();
        p.y = h0;
        bodyRef->SetPosition(p);
        self->flying_ = false;
        self->SetColliderLift(0.0f);
    });
    flight_ = s;
}

// --- driving ---------------------------------------------------------------------------------

void CarBase::ReadyToMove() {
    state = CarState::Ready;
}

void CarBase::StartMove() {
    StartPath(CarState::Stopped);
}

void CarBase::StartPath(CarState whenDone) {
    if (state != CarState::Ready) {
        Engine::Log::Info("Car " + name() + " is not ready to move.");
        return;
    }
    state = CarState::Moving;
    // The road's own heights are dropped: its points take the car's current y, so the drive stays
    // level.
    const float y = transform().position().y;
    wayPoints.clear();
    if (roadBase) {
        for (const Road::LinePoint& p : roadBase->linePoints)
            wayPoints.emplace_back(p.position.x, y, p.position.z);
    }
    // A road always starts at the car; without one the car drives nowhere and is done at once.
    if (wayPoints.empty()) wayPoints.push_back(transform().position());
    tweenCoreMove.Kill();
    if (wayPoints.size() >= 2) {
        Tween::LookAt(transform(), wayPoints[1], 0.5f, Engine::LookAxes::YOnly);
    }
    Engine::Ref<CarBase> self(this);
    tweenCoreMove = Tween::Path(transform(), wayPoints, velocity, 10)
                        .SetSpeedBased()
                        .SetEase(Engine::Ease::Linear)
                        .OnWaypointChange([self](int p) {
                            if (!self) return;
                            self->index = p;
                            const int n = static_cast<int>(self->wayPoints.size());
                            // The car looks two points ahead. With six points, changes 1, 2 and 3
                            // turn it to points 3, 4 and 5; from 4 on it keeps its heading. Change
                            // 0 is skipped because the opening turn to point 1 covers it.
                            if (p > 0 && p + 2 < n) {
                                Tween::LookAt(self->transform(),
                                              self->wayPoints[static_cast<std::size_t>(p + 2)],
                                              0.2f, Engine::LookAxes::YOnly);
                            }
                        })
                        .OnComplete([self, whenDone] {
                            // A state set meanwhile by a crash or an arrival must stand: a
                            // forklift already in End finishes its path still in End.
                            if (self && self->state == CarState::Moving) self->state = whenDone;
                        });
    if (Engine::Transform* mount = MountTransform()) {
        if (FX::EffectManager* fx = FX::EffectManager::Ins())
            fx->PlayEffect("Effect_Smoke", mount->position(), mount);
    }
}

void CarBase::ChangeVelocity(float rate, float duration) {
    if (!tweenCoreMove.IsActive()) return;
    tweenCoreMove.SetTimeScale(rate);
    // The timer keeps its own handle to the path it changed, so it does not touch one started
    // later. Rate 2 turns velocity 5 into 10 units per second until the timer ends.
    Engine::Tween path = tweenCoreMove;
    Tween::Timer(duration).SetTarget(transform()).OnComplete([path]() mutable {
        path.SetTimeScale(1.0f);
    });
}

void CarBase::PauseMove() {
    if (tweenCoreMove.IsActive()) tweenCoreMove.Pause();
}

void CarBase::ContinueMove() {
    if (tweenCoreMove.IsActive()) tweenCoreMove.Play();
}

void CarBase::PlaySpeedUpEff() {
    Engine::Transform* mount = MountTransform();
    FX::EffectManager* fx = FX::EffectManager::Ins();
    if (mount != nullptr && fx != nullptr)
        fx->PlayEffect("Effect_SpeedUp", mount->position(), mount);
}

Engine::Transform* CarBase::MountTransform() const {
    if (!effectMountPoint) return nullptr;
    return effectMountPoint->mountEffect.Get();
}

void CarBase::Init() {
    state = CarState::Init;
    Shark();
}

void CarBase::ClearRoad() {
    if (roadBase) roadBase->Clear();
}

void CarBase::ResetCar() {
    state = CarState::Init;
    // A car reset in mid-air or mid-pulse comes back whole.
    StopMove();
    transform().SetPosition(initPos);
    transform().SetLocalRotation(initRotation);
    if (rig) {
        // Zeroing the velocities keeps the push of a crash out of the next run. The rotation for
        // Teleport is read after the local one was restored, so the physics body gets the start
        // pose in world space.
        rig->isKinematic = true;
        rig->SetVelocity(Vector3::Zero());
        rig->SetAngularVelocity(Vector3::Zero());
        rig->Teleport(initPos, transform().rotation());
    }
    Shark();
}

// --- contacts ---------------------------------------------------------------------------------

bool CarBase::IsOwnEnd(const Engine::Collider& other) const {
    // Without this check a car with no end would match any collider that has no RoadEndPoint above
    // it, since both sides would be null.
    if (!roadEndPoint) return false;
    return other.GetComponentInParent<Road::RoadEndPoint>() == roadEndPoint.Get();
}

void CarBase::OnTriggerEnter(Engine::Collider& other) {
    if (state != CarState::Moving || !IsOwnEnd(other)) return;
    // Setting End first makes further triggers fail the Moving check. StopMove has to come before
    // the glide is made, as it kills the tweens on the transform. A crash during the 0.4 s glide
    // stops it, and OnCarEnd is then not invoked.
    state = CarState::End;
    StopMove();
    const Vector3 target = roadEndPoint->transform().position();
    Tween::LookAt(transform(), target, 0.4f, Engine::LookAxes::All);
    Engine::Ref<CarBase> self(this);
    Tween::Move(transform(), target, 0.4f).SetEase(Engine::Ease::Linear).OnComplete([self] {
        if (self) self->OnCarEnd.Invoke();
    });
    roadEndPoint->PlayEff();
}

void CarBase::Explode(const Engine::Collision& collision) {
    if (!rig) return;
    const Vector3 c = collision.contact.point;
    // A kinematic body ignores forces, so it turns dynamic first. The centre of the push is
    // lowered to y = 0: a contact at (3, 1.2, 4) pushes from (3, 0, 4).
    rig->isKinematic = false;
    rig->AddExplosionForce(explosionPower, Vector3(c.x, 0.0f, c.z), 200.0f);
}

void CarBase::CrashByCar(const Engine::Collision& collision, bool effect) {
    state = CarState::Crash;
    // The tweens must end before the push, or the path would go on writing the position of a body
    // that physics now moves.
    StopMove();
    Explode(collision);
    if (effect) {
        if (FX::EffectManager* fx = FX::EffectManager::Ins())
            fx->PlayEffect("Effect_CarCrash", collision.contact.point, nullptr);
    }
    OnCarCrash.Invoke();
}

namespace {
bool OnLayer(const Engine::Collision& c, std::string_view layer) {
    return c.layer == Engine::LayerMask::NameToLayer(layer);
}
}  // namespace

bool CarBase::IsCarContact(const Engine::Collision& c) {
    return OnLayer(c, "Car") && c.sceneObject && c.sceneObject->GetComponentInParent<CarBase>();
}

void CarBase::OnCollisionEnter(const Engine::Collision& collision) {
    // Ignoring contacts in Crash keeps one crash from being reported again before a reset. Cars in
    // Ready, Stopped or End can still be hit.
    if (state == CarState::Init || state == CarState::Crash) return;
    if (IsCarContact(collision)) {
        CrashByCar(collision, true);
        StopMove();
    } else if (OnLayer(collision, "Wall")) {
        state = CarState::Crash;
        StopMove();
        OnCarCrash.Invoke();
    }
}

ENGINE_REFLECT(CarBase) {
    Engine::Enum<CarState>("Game.Car.CarState")
        .Value("Init", CarState::Init)
        .Value("Ready", CarState::Ready)
        .Value("Moving", CarState::Moving)
        .Value("Stopped", CarState::Stopped)
        .Value("Crash", CarState::Crash)
        .Value("End", CarState::End);
    Engine::Enum<CarType>("Game.Car.CarType")
        .Value("Normal", CarType::Normal)
        .Value("Forklift", CarType::Forklift);
    Engine::Enum<CarColor>("Game.Car.CarColor")
        .Value("Red", CarColor::Red)
        .Value("Bule", CarColor::Bule)
        .Value("Green", CarColor::Green)
        .Value("Yellow", CarColor::Yellow)
        .Value("Fork", CarColor::Fork);
    Engine::Class<CarBase, Engine::Behaviour>("Game.Car.CarBase")
        .Field("body", &CarBase::body)
        .Field("carType", &CarBase::carType)
        .Field("velocity", &CarBase::velocity)
        .Field("explosionPower", &CarBase::explosionPower)
        .Field("roadBase", &CarBase::roadBase)
        .Field("roadEndPoint", &CarBase::roadEndPoint)
        .Field("effectMountPoint", &CarBase::effectMountPoint)
        .Field("thisCarColor", &CarBase::thisCarColor)
        .Field("PrefabBase", &CarBase::PrefabBase)
        .Field("sharkPower", &CarBase::sharkPower);
}

}  // namespace Game::Car
