/*
 * Opens ads from templates on two canvases that are made on first use, and runs them until they
 * close. A static opener instantiates the template through Open, passes the seconds and the
 * callback to Begin for the full-screen ads, and keeps a Ref in a file-level variable. From then
 * on each full-screen ad's Update counts the time and redraws through ShowTime. Its done_ flag is
 * shared by the closing path and OnDestroy, so the callback runs once, whichever comes first.
 */
#include "services/ads/desktop_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/localization/localized_util.h"
#include "framework/resources/u_resources.h"
#include "ui/focus/focus_manager.h"

namespace GameClient {

namespace {

// The templates opened on a canvas of the ads, kept on its object. They are loaded once: an ad
// opens in the middle of play, where reading and parsing the file again would cost a frame. A
// template belongs to the world it was loaded in, so it lives and dies with the canvas.
class DesktopAdTemplates : public Engine::Behaviour {
public:
    std::map<std::string, std::shared_ptr<const Engine::SceneTemplate>> loaded;
    std::string TypeName() const override { return "GameClient.DesktopAdTemplates"; }
};

// Both references are set together in CanvasOf and sit on one object. Open relies on this when it
// uses templates without a null check.
struct AdLayer {
    Engine::Ref<Engine::UI::Canvas> canvas;
    Engine::Ref<DesktopAdTemplates> templates;
};
AdLayer bannerCanvas;
AdLayer adsCanvas;
Engine::Ref<DesktopAdVideo> openVideo;
Engine::Ref<DesktopAdInter> openInter;
Engine::Ref<DesktopAdBanner> openBanner;

// While the remote's navigation is on, its Back reaches the ad through the focus items; the
// ad's own Escape check would act a second time.
bool NavigationOn() {
    ZPlugin::Focus::FocusManager* m = ZPlugin::Focus::FocusManager::Existing();
    return m != nullptr && m->Enable();
}

// Makes a new canvas whenever the layer's Ref yields null, with an empty template store beside it,
// so templates are then loaded anew. The name and order count only at creation.
Engine::UI::Canvas* CanvasOf(AdLayer& layer, const char* name, int order) {
    if (Engine::UI::Canvas* c = layer.canvas.Get()) return c;
    Engine::SceneObject* o = Engine::SceneObject::Create(name, true);
    Engine::DontDestroyOnLoad(*o);
    auto* c = o->AddComponent<Engine::UI::Canvas>();
    c->sortingOrder = order;
    o->AddComponent<Engine::UI::CanvasScaler>();
    o->AddComponent<Engine::UI::GraphicRaycaster>();
    layer.canvas = c;
    layer.templates = o->AddComponent<DesktopAdTemplates>();
    return c;
}

// Nothing takes a click without an event system; the start scene brings one, the ads never
// rely on it.
void EnsureEventSystem(Engine::SceneObject& host) {
    if (Engine::UI::EventSystem::current() == nullptr) host.AddComponent<Engine::UI::EventSystem>();
}

template <class T>
T* Open(const char* path, const char* scriptName, AdLayer& layer, const char* canvasName,
        int order) {
    Engine::UI::Canvas* canvas = CanvasOf(layer, canvasName, order);
    // A new path gets an empty pointer in the map, and the load fills that same entry through the
    // reference. After a failed load the entry stays empty, so the next open tries again.
    std::shared_ptr<const Engine::SceneTemplate>& tmpl = layer.templates->loaded[path];
    if (!tmpl) tmpl = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(path);
    if (!tmpl) {
        Engine::Log::Error(std::string("The ad template \"") + path + "\" is missing.");
        return nullptr;
    }
    EnsureEventSystem(canvas->sceneObject());
    Engine::SceneObject* made = Engine::Instantiate(*tmpl, &canvas->transform(), false);
    T* script = made != nullptr ? made->GetComponent<T>() : nullptr;
    if (script == nullptr) {
        Engine::Log::Error(std::string("The ad template \"") + path + "\" holds no " + scriptName +
                           ".");
        if (made != nullptr) Engine::Destroy(made);
    }
    return script;
}

// Whole seconds left, as the countdown shows them.
int WholeSeconds(float seconds) {
    // Rounds up, so 2.2 shows as 3. The 1e-4 absorbs float error: 2.00005 gives ceil(1.99995) = 2,
    // not 3. The max stops an overshoot such as -1.5 from showing as -1.
    return std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
}

}  // namespace

// --- cars ----------------------------------------------------------------------------------

void DesktopAdCarLoop::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        Engine::RectTransform* car = cars[i].Get();
        if (car == nullptr || speeds.empty()) continue;
        // With three cars and speeds {200, 300} the third takes index min(2, 1) = 1 and drives at
        // 300. For an empty list size() - 1 would wrap round, hence the test above.
        const float speed = speeds[std::min(i, speeds.size() - 1)];
        auto* road = dynamic_cast<Engine::RectTransform*>(car->parent());
        const float half = road != nullptr ? road->rect().width / 2 : 540.0f;
        const float carHalf = car->rect().width / 2;
        Engine::Vector2 p = car->anchoredPosition;
        // Take half = 540 and a car 200 wide: at x = 645 its left edge is at 545, past 540, so 2 *
        // (540 + 100) = 1280 comes off and it goes on at -635. The overshoot of 5 is kept. Leaving
        // on the left is not tested, so speeds are expected to be positive.
        p.x += speed * dt;
        // Out on the right, in again on the left.
        if (p.x - carHalf > half) p.x -= 2 * (half + carHalf);
        car->anchoredPosition = p;
    }
}

// --- rewarded video ------------------------------------------------------------------------

void DesktopAdVideo::Awake() {
    // The listener holds a Ref, not the bare this, so a click that comes after the ad is gone
    // finds null and does nothing.
    if (Engine::UI::Button* b = btnSkip.Get())
        b->onClick.AddListener([self = Engine::Ref<DesktopAdVideo>(this)] {
            if (DesktopAdVideo* v = self.Get()) v->Skip();
        });
    // Pins the fill to the bar's left edge and stretches it over the full height. ShowTime counts
    // on these anchors: sizeDelta.x is then the plain width, and a sizeDelta.y of 0 means as high
    // as the bar.
    if (Engine::UI::Image* fill = imgProgress.Get()) {
        Engine::RectTransform& r = *fill->sceneObject().rectTransform();
        r.anchorMin = Engine::Vector2(0, 0);
        r.anchorMax = Engine::Vector2(0, 1);
        r.pivot = Engine::Vector2(0, 0.5f);
        r.anchoredPosition = Engine::Vector2(0, 0);
    }
}

void DesktopAdVideo::Begin(float seconds, std::function<void(bool)> closed) {
    seconds_ = left_ = std::max(seconds, 0.0f);
    closed_ = std::move(closed);
    ShowTime();
}

void DesktopAdVideo::Update() {
    if (done_) return;
    left_ = std::max(0.0f, left_ - Engine::Time::unscaledDeltaTime());
    ShowTime();
    // The end is tested before Escape, so a key released in the frame the count runs out still
    // leaves the video watched.
    if (left_ <= 0) {
        Close(true);
        return;
    }
    if (!NavigationOn() && Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) Skip();
}

void DesktopAdVideo::Skip() {
    Close(false);
}

void DesktopAdVideo::ShowTime() {
    if (Engine::UI::Image* fill = imgProgress.Get()) {
        Engine::RectTransform& r = *fill->sceneObject().rectTransform();
        auto* bar = dynamic_cast<Engine::RectTransform*>(r.parent());
        const float width = bar != nullptr ? bar->rect().width : 0;
        const float height = bar != nullptr ? bar->rect().height : 0;
        // With 4 of 5 seconds left this is 0.2, so a bar 400 wide is filled to 80. A length of 0
        // counts as finished, which also avoids the division.
        const float done = seconds_ > 0 ? 1 - left_ / seconds_ : 1;
        // Never thinner than its rounded ends.
        r.sizeDelta = Engine::Vector2(std::max(height, width * done), 0);
    }
    const int whole = WholeSeconds(left_);
    // The text is set only when the whole second changes. shownSeconds_ starts at -1, which
    // WholeSeconds never returns, so the first call gets past this test.
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (Engine::UI::Text* t = txtCountdown.Get())
        t->SetText(ZPlugin::Localization::LocalizedUtil::T("DESKTOP_AD_REWARD_IN", whole));
}

void DesktopAdVideo::Close(bool watched) {
    if (done_) return;
    // Set before the callback runs: should the callback skip or destroy the ad, Close and
    // OnDestroy find the flag and do not answer a second time.
    done_ = true;
    if (auto closed = std::move(closed_)) closed(watched);
    Engine::Destroy(&sceneObject());
}

// Covers an ad that disappears without Close, for example together with its canvas: whoever asked
// for it still gets an answer, false.
void DesktopAdVideo::OnDestroy() {
    if (done_) return;
    done_ = true;
    if (auto closed = std::move(closed_)) closed(false);
}

// --- interstitial --------------------------------------------------------------------------

void DesktopAdInter::Awake() {
    if (Engine::UI::Button* b = btnClose.Get()) {
        b->onClick.AddListener([self = Engine::Ref<DesktopAdInter>(this)] {
            if (DesktopAdInter* i = self.Get()) i->Close();
        });
        // Hidden until ShowTime finds CanClose true. With closeSeconds 0 that happens already in
        // Begin, as 0 >= 0.
        b->sceneObject().SetActive(false);
    }
}

void DesktopAdInter::Begin(float closeSeconds, std::function<void()> closed) {
    closeSeconds_ = std::max(closeSeconds, 0.0f);
    closed_ = std::move(closed);
    ShowTime();
}

bool DesktopAdInter::CanClose() const {
    // The button, Escape and Close share this one rule. After Finish it is false, which makes a
    // second Close do nothing.
    return !done_ && elapsed_ >= closeSeconds_;
}

void DesktopAdInter::Update() {
    if (done_) return;
    elapsed_ += Engine::Time::unscaledDeltaTime();
    ShowTime();
    if (CanClose() && !NavigationOn() && Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) Close();
}

void DesktopAdInter::ShowTime() {
    const bool canClose = CanClose();
    if (Engine::UI::Button* b = btnClose.Get())
        if (b->sceneObject().activeSelf() != canClose) b->sceneObject().SetActive(canClose);
    if (Engine::UI::Image* wait = imgCloseIn.Get())
        if (wait->sceneObject().activeSelf() == canClose) wait->sceneObject().SetActive(!canClose);
    const int whole = WholeSeconds(closeSeconds_ - elapsed_);
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (Engine::UI::Text* t = txtCloseIn.Get()) t->SetText(std::to_string(whole));
}

void DesktopAdInter::Close() {
    if (!CanClose()) return;
    Finish();
    Engine::Destroy(&sceneObject());
}

// Kept apart from Destroy so that OnDestroy can give the answer too, without destroying the object
// again.
void DesktopAdInter::Finish() {
    done_ = true;
    if (auto closed = std::move(closed_)) closed();
}

void DesktopAdInter::OnDestroy() {
    if (!done_) Finish();
}

// --- banner --------------------------------------------------------------------------------

void DesktopAdBanner::Place() {
    Engine::UI::Image* strip = imgStrip.Get();
    Engine::UI::Canvas* canvas = bannerCanvas.canvas.Get();
    if (strip == nullptr || canvas == nullptr) return;
    const float scale = canvas->scaleFactor();
    // Turns screen pixels into canvas units: a safe area starting at y = 60 with scale 2 puts the
    // strip at 30.
    const float bottom = scale > 0 ? Engine::Screen::SafeArea().y / scale : 0;
    Engine::RectTransform& r = *strip->sceneObject().rectTransform();
    if (r.anchoredPosition.y != bottom) r.anchoredPosition = Engine::Vector2(0, bottom);
}

// --- the overlay ---------------------------------------------------------------------------

DesktopAdVideo* DesktopAdOverlay::OpenVideo(float seconds, std::function<void(bool)> closed) {
    DesktopAdVideo* video = Open<DesktopAdVideo>(kVideoTemplate, "DesktopAdVideo", adsCanvas,
                                                 "DesktopAds", kAdsSortingOrder);
    // The callback is moved only after this test, so it is still intact here and the request is
    // answered even without an ad.
    if (video == nullptr) {
        if (closed) closed(false);
        return nullptr;
    }
    video->Begin(seconds, std::move(closed));
    openVideo = video;
    return video;
}

DesktopAdInter* DesktopAdOverlay::OpenInter(float closeSeconds, std::function<void()> closed) {
    DesktopAdInter* inter = Open<DesktopAdInter>(kInterTemplate, "DesktopAdInter", adsCanvas,
                                                 "DesktopAds", kAdsSortingOrder);
    if (inter == nullptr) {
        if (closed) closed();
        return nullptr;
    }
    inter->Begin(closeSeconds, std::move(closed));
    openInter = inter;
    return inter;
}

void DesktopAdOverlay::ShowBanner(bool shown) {
    DesktopAdBanner* banner = openBanner.Get();
    if (!shown) {
        if (banner != nullptr) Engine::Destroy(&banner->sceneObject());
        // Cleared at once, so a ShowBanner(true) right after this opens a new banner instead of
        // taking the one being destroyed for an open one.
        openBanner = nullptr;
        return;
    }
    if (banner != nullptr) return;
    openBanner = Open<DesktopAdBanner>(kBannerTemplate, "DesktopAdBanner", bannerCanvas,
                                       "DesktopAdBanner", kBannerSortingOrder);
}

DesktopAdVideo* DesktopAdOverlay::Video() {
    return openVideo.Get();
}
DesktopAdInter* DesktopAdOverlay::Inter() {
    return openInter.Get();
}
DesktopAdBanner* DesktopAdOverlay::Banner() {
    return openBanner.Get();
}

void DesktopAdOverlay::Install(Engine::DesktopNativeSide& side) {
    side.SetVideoAdHandler([](float seconds, std::function<void(bool)> closed) {
        OpenVideo(seconds, std::move(closed));
    });
    side.SetInterAdHandler([](float closeSeconds, std::function<void()> closed) {
        OpenInter(closeSeconds, std::move(closed));
    });
    side.SetBannerHandler([](bool shown) { ShowBanner(shown); });
}

// The class strings equal what TypeName returns and the field strings equal the member names, so
// rename them together.
ENGINE_REFLECT(DesktopAdOverlay) {
    Engine::Class<DesktopAdCarLoop, Engine::Behaviour>("GameClient.DesktopAdCarLoop")
        .Field("cars", &DesktopAdCarLoop::cars)
        .Field("speeds", &DesktopAdCarLoop::speeds);
    Engine::Class<DesktopAdVideo, Engine::Behaviour>("GameClient.DesktopAdVideo")
        .Field("btnSkip", &DesktopAdVideo::btnSkip)
        .Field("txtCountdown", &DesktopAdVideo::txtCountdown)
        .Field("imgProgress", &DesktopAdVideo::imgProgress);
    Engine::Class<DesktopAdInter, Engine::Behaviour>("GameClient.DesktopAdInter")
        .Field("btnClose", &DesktopAdInter::btnClose)
        .Field("imgCloseIn", &DesktopAdInter::imgCloseIn)
        .Field("txtCloseIn", &DesktopAdInter::txtCloseIn);
    Engine::Class<DesktopAdBanner, Engine::Behaviour>("GameClient.DesktopAdBanner")
        .Field("imgStrip", &DesktopAdBanner::imgStrip);
}

}  // namespace GameClient
