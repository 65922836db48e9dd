// House ads against a local ad service, shared by their headless and GL tests: HTTPS on
// loopback with the test authority, the ad and reward routes checking their form fields,
// pictures served over HTTPS and plain HTTP with a hit count, and switches for every way a
// reply or a picture can go wrong; the game booted over it (in TV mode or not).
#pragma once

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "client/client_config.h"
#include "engine/core/log.h"
#include "engine/input/key_code.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/url_file_cache.h"
#include "screens/common/wait_tip.h"
#include "screens/dialogs/qr_code_dialog.h"
#include "screens/dialogs/quill_ad_dialog.h"
#include "screens/screens_link.h"
#include "services/ads/ads_module.h"
#include "services/ads/quill_ad_info.h"
#include "services/ads/quill_ads.h"
#include "tests/screens/hud/level_screens_fixture.h"
#include "tests/services/account/account_fixture.h"
#include "tests/services/ads/jpeg_bytes.h"
#include "tests/ui/qr/zbar_decode.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_manager.h"

namespace QuillTest {

using GameClient::QuillAdInfo;
using GameClient::QuillAds;
using GameClient::QuillAdType;
using ZPlugin::Data::Json::JObject;

constexpr const char* kUdid = "udid-Sentinel-4417";

// Encodes a w by h picture of one opaque colour with the engine's own texture encoder. The
// QuillPeer constructor pads, patches and cuts such bytes to make its bad pictures.
inline std::string Png(int w, int h) {
    Engine::Texture2D t(w, h);
    std::vector<Engine::Color32> px(static_cast<std::size_t>(w) * h,
                                    Engine::Color32{200, 40, 40, 255});
    t.SetPixels32(px);
    return t.EncodeToPNG();
}

inline std::string Jpeg(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // SDL_FillRect takes a pixel value already packed for the surface, so the colour goes through
    // SDL_MapRGB with this surface's format.
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 90, 200));
    return JpegBytes(s, 1 << 20);
}

/// The ad service and its pictures.
class QuillPeer {
public:
    // The ad and reward routes obey every value. The picture routes look only at Hold, so the
    // other picture failures are chosen by name, through the entries made in the constructor, an
    // unknown name or "redirect".
    enum class Fault { None, Hold, Http500, NotJson, CodeZero, NoCode, DataNotObject };

    // Routes are registered before Start, so no request can meet a server without its handlers.
    // The base addresses exist only after Start returns them, and the pictures are filled without
    // the lock because no client has those addresses until the constructor ends.
    QuillPeer() {
        for (const char* path : {"/api/Adv/get_adv", "/api/Adv/get_adv_reward"}) {
            tls_->Post(path,
                       [this](const httplib::Request& q, httplib::Response& r) { Answer(q, r); });
        }
        // Both servers share one handler, one picture map and one hit count, so a name fetched
        // once over each of them counts as 2.
        for (auto* server : {&tls_, &plain_}) {
            (*server)->Get("/pic/(.+)", [this](const httplib::Request& q, httplib::Response& r) {
                Picture(q, r);
            });
        }
        base_ = tls_.Start();
        plainBase_ = plain_.Start();
        pictures_["a.png"] = Png(64, 32);
        pictures_["b.jpg"] = Jpeg(48, 48);
        std::string huge = Png(8, 8);
        // Zero bytes after the end of a valid 8 by 8 PNG bring it to 5,242,880 bytes: the file is
        // large while the picture it declares stays tiny.
        huge.resize(5u << 20, '\0');
        pictures_["huge.png"] = huge;
        std::string wide = Png(8, 8);
        for (int i : {16, 20}) {  // the header's width and height: 30000 each
            // PNG keeps both numbers big-endian after the 8-byte signature, the 4-byte chunk
            // length and the 4-byte chunk name, hence offsets 16 and 20. 0x7530 is 30000. The rest
            // of the file, the chunk's checksum included, stays that of the 8 by 8 picture.
            wide[i] = 0, wide[i + 1] = 0, wide[i + 2] = char(0x75), wide[i + 3] = char(0x30);
        }
        pictures_["wide.png"] = wide;
        const std::string big = Png(256, 256);
        // The first half of a valid file: it starts as a PNG does, but its data breaks off.
        pictures_["cut.png"] = big.substr(0, big.size() / 2);
        pictures_["text.png"] = "no picture at all, only text";
    }
    // The handlers use the lock and the maps, which are declared after the servers and so
    // destroyed before them. Stopping both servers here ends the handlers' work while those
    // members still exist.
    ~QuillPeer() {
        tls_.Stop();
        plain_.Stop();
    }

    const std::string& Base() const { return base_; }
    // The name is not checked: one without a picture gives an address that answers 404, and
    // "redirect" one that redirects.
    std::string Pic(const std::string& name, bool plain = false) const {
        return (plain ? plainBase_ : base_) + "/pic/" + name;
    }
    // Applies to requests that arrive from now on. Answer copies the fault on arrival, so a
    // request already held still gets the normal reply after Release.
    void SetFault(Fault f) {
        std::lock_guard lock(mutex_);
        fault_ = f;
    }
    // The text is pasted unquoted after "data": in the reply, so it has to be a complete JSON
    // value for the reply to parse.
    void SetRecord(std::string data) {
        std::lock_guard lock(mutex_);
        record_ = std::move(data);
    }
    void AddPicture(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(bytes);
    }
    void SetReward(std::string data) {
        std::lock_guard lock(mutex_);
        reward_ = std::move(data);
    }
    // Returns a copy, because server threads may append to the list while the test reads it.
    std::vector<AccountTest::PeerRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Counts answered requests, those ending in 404 or a redirect included. A held picture is not
    // counted until it is released.
    int Hits(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(name);
        return it == hits_.end() ? 0 : it->second;
    }
    // Plain HTTP pictures wait on the TLS server's gate as well, so this one call frees everything
    // held.
    void Release() { tls_.Hold().Open(); }

private:
    // Notes the request before any waiting, so a test can see that a held request has arrived.
    // Fault and body are copied under the lock and the wait happens outside it, otherwise the
    // test's own calls to Requests or SetFault would block until Release.
    void Answer(const httplib::Request& q, httplib::Response& r) {
        Fault fault;
        std::string body;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back({q.path, AccountTest::AccountPeer::ParseForm(q.body)});
            fault = fault_;
            body = q.path == "/api/Adv/get_adv" ? record_ : reward_;
        }
        if (fault == Fault::Hold) tls_.Hold().Wait();
        switch (fault) {
            case Fault::Http500:
                r.status = 500;
                r.set_content("{\"code\":1}", "application/json");
                return;
            case Fault::NotJson:
                r.set_content("<html>busy</html>", "text/html");
                return;
            case Fault::CodeZero:
                r.set_content(R"({"code":0,"msg":"x"})", "application/json");
                return;
            case Fault::NoCode:
                r.set_content(R"({"msg":"y"})", "application/json");
                return;
            // Leaves the switch instead of returning: the reply is a well-formed success with code
            // 1, and only the kind of its data is wrong.
            case Fault::DataNotObject:
                body = "[1,2]";
                break;
            // None and Hold both end here; a held request gets the ordinary reply, only later.
            default:
                break;
        }
        r.set_content("{\"code\":1,\"msg\":\"\",\"data\":" + body + "}", "application/json");
    }
    void Picture(const httplib::Request& q, httplib::Response& r) {
        const std::string name = q.matches[1];
        bool hold;
        {
            std::lock_guard lock(mutex_);
            hold = fault_ == Fault::Hold;
        }
        // Held pictures too: an answer must not beat what the test does before Release.
        if (hold) tls_.Hold().Wait();
        // Taken anew after the wait, so a picture added while the request was held is the one
        // served. This differs from Answer, which fixes its body on arrival.
        std::lock_guard lock(mutex_);
        ++hits_[name];
        if (name == "redirect") {
            // The target's scheme is neither HTTP nor HTTPS, so following it would leave the
            // protocols served here.
            r.set_redirect("ftp://127.0.0.1/a.png");
            return;
        }
        auto it = pictures_.find(name);
        if (it == pictures_.end()) {
            r.status = 404;
            return;
        }
        // Every picture has the same neutral content type, PNG, JPEG and plain text alike, so the
        // header tells the client nothing about the format.
        r.set_content(it->second, "application/octet-stream");
    }

    Engine::Testing::LoopbackHttpServer tls_{true};
    Engine::Testing::LoopbackHttpServer plain_{false};
    std::string base_, plainBase_;
    // Guards the fault, both reply texts, the request list, the hits and the pictures, which the
    // test and the server threads share. It is mutable because the const readers lock it too.
    mutable std::mutex mutex_;
    Fault fault_ = Fault::None;
    // The link holds an '&' and an already escaped space; escaping it a second time would show as
    // %2520.
    std::string record_ =
        R"({"id":7,"type":2,"url":"https://ads.example.test/p?id=7&ref=tv%20box","img":""})";
    std::string reward_ = R"({"reward":true})";
    std::vector<AccountTest::PeerRequest> requests_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> pictures_;
};

class QuillAdsTest : public AccountTest::AccountWorld<ScreensTest::LevelScreens> {
protected:
    // The member quill is complete before this body runs, so its servers already listen and Base()
    // is known. Address and device id are in place before Boot starts the game.
    QuillAdsTest() {
        Services::ServiceSettings::SetEnvironment("PARKING_ACCOUNT_BASE_URL", quill.Base());
        ZPlugin::Security::UserPrefsAES::SetString("UDID", kUdid);
    }
    ~QuillAdsTest() override {
        // Has to come before quill is destroyed, as its destructor stops the servers and a handler
        // could still be waiting at the gate.
        quill.Release();
        // The flag is static and would otherwise carry over into the next test.
        GameClient::ClientConfig::developerTVMode = false;
    }

    /// The game booted in TV mode (or not), as `parking --tv` starts it, its first house-ad
    /// fetch answered.
    void Boot(bool tv = true) {
        GameClient::ClientConfig::developerTVMode = tv;
        // A failed ASSERT leaves only Boot; the calling test goes on.
        ASSERT_NE(Start(R"({"QuillAppID":"app-7"})"), nullptr);
        // Tips recorded on their way to the real tip layer.
        auto shown = GameClient::Seams::ShowTip;
        // Wraps the hook found after Start, so tips shown during the start itself are not in the
        // list.
        GameClient::Seams::ShowTip = [this, shown](const std::string& text) {
            tips.push_back(text);
            if (shown) shown(text);
        };
        // The order matters: the active count may be zero before the fetch has begun, so the
        // request must first have reached the service. Without TV mode no request is waited for.
        Until([&] { return !tv || quill.Requests().size() >= 1; });
        Until([&] { return web_->ActiveCount() == 0; });
    }
    GameClient::AdsModule& Ads() { return *GameClient::Client::Ins()->Ads; }
    QuillAds& Client() { return *Ads().QuillAds; }

    struct Fetched {
        bool done = false, ok = false;
        std::shared_ptr<QuillAdInfo> info;
        std::string error;
    };
    // Steps the game until GetAd has called back. The done flag separates a fetch that failed from
    // one still under way, as ok is false in both.
    Fetched Fetch(double step = 1.0 / 60.0) {
        Fetched f;
        Client().GetAd([&f](bool ok, std::shared_ptr<QuillAdInfo> info, std::string error) {
            f = {true, ok, std::move(info), std::move(error)};
        });
        EXPECT_TRUE(Until([&] { return f.done; }, 3000, step));
        return f;
    }
    /// An ad of the record with picture `img`, its picture loaded.
    std::shared_ptr<QuillAdInfo> Loaded(const std::string& img, int id = 7) {
        // Builds the ad directly from JSON without asking the ad route, so AdRequests does not
        // change. The picture address is pasted in as it is and must not contain quotes or
        // backslashes.
        auto info = std::make_shared<QuillAdInfo>(JObject::Parse(
            "{\"id\":" + std::to_string(id) +
            ",\"type\":1,\"url\":\"https://ads.example.test/7\",\"img\":\"" + img + "\"}"));
        bool done = false;
        // The callback carries no result: done means only that loading has ended.
        info->LoadADTextureAysnc([&done] { done = true; });
        EXPECT_TRUE(Until([&] { return done; }));
        return info;
    }
    // Sends the code through a real PNG file and an independent reader. An unreadable code gives a
    // marker text, so a comparison fails with a clear message instead of on an empty optional.
    static std::string Decoded(const Engine::Texture2D& code, const std::string& file) {
        Engine::FileSystem::WriteAllBytes(file, code.EncodeToPNG());
        return QRTest::Decode(file).value_or("<not decoded>");
    }
    /// Error lines but the analytics client's (the test build has no analytics address).
    static std::size_t Errors(const Engine::Log::Capture& log) {
        std::size_t n = 0;
        for (const auto& e : log.Entries())
            n += e.level == Engine::LogLevel::Error && !e.text.starts_with("[OrbitCenter]");
        return n;
    }
    /// The groups open on the stack, over all pages.
    std::size_t OpenGroups() const {
        std::size_t n = 0;
        for (const auto& page : menu->Pages)
            n += page->Groups.size();
        return n;
    }

    // As a member of the derived class it is destroyed before the base, so the game world outlives
    // its ad service.
    QuillPeer quill;
};

class QuillDialogTest : public QuillAdsTest {
protected:
    // Each callback adds one entry to rewards, so a test can check how often the dialog reported
    // as well as what.
    QuillAdDialog* Open() {
        Ads().ShowQuillAd([this](bool r) { rewards.push_back(r); });
        Step(2);
        return Top<QuillAdDialog>();
    }
    // Includes the fetch made during a TV-mode Boot, so a test should compare with an earlier
    // count or allow for that one.
    int AdRequests() const {
        int n = 0;
        for (const auto& r : quill.Requests())
            n += r.path == "/api/Adv/get_adv";
        return n;
    }
    int Claims() const {
        int n = 0;
        for (const auto& r : quill.Requests())
            n += r.path == "/api/Adv/get_adv_reward";
        return n;
    }
    // False if requests were still active when Until gave up; held replies have to be released
    // first.
    bool Settle() {
        return Until([&] { return web_->ActiveCount() == 0; });
    }
    std::vector<bool> rewards;
};

}  // namespace QuillTest
