// What the phone's ad layer shows, drawn by the desktop build itself: the rewarded video, the
// interstitial and the banner, from the templates "UI/DesktopAdVideo", "UI/DesktopAdInter" and
// "UI/DesktopAdBanner". They live on two canvases of their own that survive scene loads, above
// every screen and tip: the banner's, and above it the two full-screen ads'. Each full-screen
// ad's root is a focus root above every screen, so the remote acts on the ad and never on what
// lies beneath; its backdrop and the banner strip take the pointer's hits, so the board beneath
// sees no press either. The game goes on underneath; the ads count unscaled time.
//
// `Install` hands them to the desktop stand-in of the app side, which answers the game's ad
// requests when they close.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Engine {
class DesktopNativeSide;
}
namespace Engine::UI {
class Canvas;
}

namespace GameClient {

/// Drives the ad's cars along their road and round again, each at its own speed.
class DesktopAdCarLoop : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::RectTransform>> cars;
    /// Reference pixels a second, one a car (the last one for any car beyond the list).
    std::vector<float> speeds;

    std::string TypeName() const override { return "GameClient.DesktopAdCarLoop"; }

protected:
    void Update() override;
};

/// The rewarded video: counts down, then closes as watched; the skip button (or Escape, or the
/// remote's Back) closes it at once as not watched.
class DesktopAdVideo : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Button> btnSkip;
    Engine::Ref<Engine::UI::Text> txtCountdown;
    Engine::Ref<Engine::UI::Image> imgProgress;

    /// Starts the countdown of `seconds`; `closed` is called once, with whether the video ran to
    /// the end (a video that goes away any other way counts as skipped).
    void Begin(float seconds, std::function<void(bool watched)> closed);
    void Skip();
    float SecondsLeft() const { return left_; }

    std::string TypeName() const override { return "GameClient.DesktopAdVideo"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Close(bool watched);
    void ShowTime();

    float seconds_ = 5;
    float left_ = 5;
    int shownSeconds_ = -1;
    std::function<void(bool)> closed_;
    bool done_ = false;
};

/// The interstitial: its close button appears after the given seconds (a count shows until
/// then); Back and Escape close it only once the button shows.
class DesktopAdInter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Button> btnClose;
    Engine::Ref<Engine::UI::Image> imgCloseIn;
    Engine::Ref<Engine::UI::Text> txtCloseIn;

    /// `closed` is called once, when the player closes it (or it goes away).
    void Begin(float closeSeconds, std::function<void()> closed);
    /// Closes it when the close button shows; before that nothing happens.
    void Close();
    bool CanClose() const;

    std::string TypeName() const override { return "GameClient.DesktopAdInter"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Finish();
    void ShowTime();

    float closeSeconds_ = 3;
    float elapsed_ = 0;
    int shownSeconds_ = -1;
    std::function<void()> closed_;
    bool done_ = false;
};

/// The banner: keeps its strip on the bottom edge of the safe area.
class DesktopAdBanner : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> imgStrip;

    std::string TypeName() const override { return "GameClient.DesktopAdBanner"; }

protected:
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place();
};

class DesktopAdOverlay {
public:
    static constexpr const char* kVideoTemplate = "UI/DesktopAdVideo";
    static constexpr const char* kInterTemplate = "UI/DesktopAdInter";
    static constexpr const char* kBannerTemplate = "UI/DesktopAdBanner";
    /// The canvases' orders: above every screen's and tip's canvas.
    static constexpr int kBannerSortingOrder = 30000;
    static constexpr int kAdsSortingOrder = 30100;

    /// Lets the stand-in draw its ads through these.
    static void Install(Engine::DesktopNativeSide& side);

    /// Opens the rewarded video (null, after calling `closed(false)` and logging, when its
    /// template is missing).
    static DesktopAdVideo* OpenVideo(float seconds, std::function<void(bool watched)> closed);
    /// Opens the interstitial (null, after calling `closed` and logging, when its template is
    /// missing).
    static DesktopAdInter* OpenInter(float closeSeconds, std::function<void()> closed);
    /// Shows the banner (once, however often asked) or takes it away.
    static void ShowBanner(bool shown);

    /// What is open now, or null.
    static DesktopAdVideo* Video();
    static DesktopAdInter* Inter();
    static DesktopAdBanner* Banner();
};

}  // namespace GameClient
