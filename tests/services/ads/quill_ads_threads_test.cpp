// House ads against a local ad service: HTTPS on loopback with the test authority, the ad and
// reward routes checking their form fields, pictures served over HTTPS and plain HTTP with a hit
// count, and switches for every way a reply or a picture can go wrong. The dialogs run on the
// screen stack without the boot.
#include "tests/services/ads/quill_fixture.h"

#include <gtest/gtest.h>

namespace QuillTest {
namespace {

// One good record comes with the start, then a table of bad replies and bad records must each fail
// alone: no info, a non-empty error text, one logged error, and the current ad untouched.
TEST_F(QuillAdsTest, FetchesAndItsFailuresKeepThePreviousAd) {
    Engine::Log::Capture log;
    Boot();
    // The first ad came with the start: fields in order, the sentinel id among them.
    ASSERT_EQ(quill.Requests().size(), 1u);
    const auto first = quill.Requests()[0];
    EXPECT_EQ(first.path, "/api/Adv/get_adv");
    EXPECT_EQ(first.Names(), (std::vector<std::string>{"app_id", "udid"}));
    EXPECT_EQ(first.Field("app_id"), "app-7");
    EXPECT_EQ(first.Field("udid"), kUdid);
    // Kept as a pointer, not as copied fields: the loop below compares identity, so a failed fetch
    // that swapped in an equal-looking new object would be caught too.
    const auto ad = Client().AdInfo;
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->ID, 7);
    EXPECT_EQ(ad->ADType, QuillAdType::View);
    EXPECT_FALSE(ad->IsRewarded);
    EXPECT_EQ(ad->texturePath,
              (Engine::DataPaths::PersistentDataPath() / "ADImages" / "7").string());

    using Fault = QuillPeer::Fault;
    struct Row {
        const char* name;
        Fault fault;
        std::string record;  // "" keeps the good one
        std::string error;   // "" : any text
    };
    // One byte too long for an address: 1025 is refused here, while the QR test further down
    // encodes a text of exactly MAX_QR_TEXT_BYTES.
    const std::string longUrl(1025, 'u');
    // The first rows spoil the reply and leave the good record in place; the rows with Fault::None
    // send a sound reply around a bad record, so each row has a single cause. 4294967296 is 2^32,
    // which would wrap to 0 if it were cut down to 32 bits instead of being range-checked. An
    // empty "img" is no fault, since the good record has one as well.
    const std::vector<Row> rows = {
        {"500", Fault::Http500, "", "HTTP 500"},
        {"not json", Fault::NotJson, "", "返回值为空"},
        {"code 0", Fault::CodeZero, "", "x"},
        {"no code", Fault::NoCode, "", ""},
        {"data no object", Fault::DataNotObject, "", ""},
        {"id as text", Fault::None, R"({"id":"7","type":1,"url":"u","img":""})", ""},
        {"id too big", Fault::None, R"({"id":4294967296,"type":1,"url":"u","img":""})", ""},
        {"type 3", Fault::None, R"({"id":8,"type":3,"url":"u","img":""})", ""},
        {"no url", Fault::None, R"({"id":8,"type":1,"img":""})", ""},
        {"long url", Fault::None, "{\"id\":8,\"type\":1,\"url\":\"" + longUrl + "\",\"img\":\"\"}",
         ""},
        {"img ftp", Fault::None, R"({"id":8,"type":1,"url":"u","img":"ftp://h/x.png"})", ""},
        {"img space", Fault::None, R"({"id":8,"type":1,"url":"u","img":"https://h/a b.png"})", ""},
        {"rewarded text", Fault::None, R"({"id":8,"type":1,"url":"u","img":"","rewarded":"no"})",
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        quill.SetFault(r.fault);
        if (!r.record.empty()) quill.SetRecord(r.record);
        // Cleared before each fetch so that the count of one below belongs to this row alone.
        log.Clear();
        const Fetched f = Fetch();
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.info, nullptr);
        // Rows without an expected text still have to report something; the non-empty check below
        // covers them.
        if (!r.error.empty()) {
            EXPECT_EQ(f.error, r.error);
        }
        EXPECT_FALSE(f.error.empty());
        EXPECT_EQ(Errors(log), 1u) << log.Text();
        EXPECT_EQ(Client().AdInfo, ad);
        // Both switches go back to good at the end of the row: rows with an empty record rely on
        // the one restored here, and a leftover fault would hide what the next row tests.
        quill.SetFault(Fault::None);
        quill.SetRecord(
            R"({"id":7,"type":2,"url":"https://ads.example.test/p?id=7&ref=tv%20box","img":""})");
    }
    // A record without "rewarded" is not rewarded; with it, it is; and ToJson keeps the order.
    quill.SetRecord(R"({"id":9,"type":1,"url":"u","img":"","rewarded":true})");
    EXPECT_TRUE(Fetch().info->IsRewarded);
    // Built without a "rewarded" key, yet ToJson writes it out as false. The comparison is on the
    // text, so the order of the keys counts, not only their values.
    auto seven = std::make_shared<QuillAdInfo>(JObject::Parse(
        R"({"id":7,"type":2,"url":"https://a.example/x","img":"https://b.example/y.png"})"));
    EXPECT_EQ(
        seven->ToJson()->ToString(),
        R"({"id":7,"type":2,"url":"https://a.example/x","img":"https://b.example/y.png","rewarded":false})");
    EXPECT_FALSE(log.AnyContains(kUdid));
}

// The peer accepts the post and never answers, so only the client's own timeout can finish the
// request. The time is read from the engine's clock before and after.
TEST_F(QuillAdsTest, AStalledPostTimesOutAfterTwentySecondsOfEngineTime) {
    Boot();
    quill.SetFault(QuillPeer::Fault::Hold);
    Fetched f;
    Client().GetAd([&f](bool ok, std::shared_ptr<QuillAdInfo>, std::string error) {
        f.done = true, f.ok = ok, f.error = std::move(error);
    });
    const double start = Engine::Time::realtimeSinceStartupAsDouble();
    EXPECT_TRUE(Until([&] { return f.done; }, 60, 0.5));
    const double waited = Engine::Time::realtimeSinceStartupAsDouble() - start;
    // A window around twenty seconds, not an exact value, because the end is noticed only when the
    // condition is next polled, a little after the limit.
    EXPECT_GE(waited, 19.9);
    EXPECT_LE(waited, 21.0);
    EXPECT_EQ(f.error, Engine::WebRequest::kTimeoutError);
    quill.Release();
}

// Two requests are left hanging, an ad fetch and a picture, then their owners are dropped before
// the peer answers. Neither callback may run afterwards.
TEST_F(QuillAdsTest, AnswersAfterTheClientWentAwayDoNothing) {
    Boot();
    quill.SetFault(QuillPeer::Fault::Hold);
    bool called = false;
    Client().GetAd([&called](bool, std::shared_ptr<QuillAdInfo>, std::string) { called = true; });
    bool pictured = false;
    auto held = std::make_shared<QuillAdInfo>(JObject::Parse(
        "{\"id\":7,\"type\":1,\"url\":\"u\",\"img\":\"" + quill.Pic("a.png") + "\"}"));
    held->LoadADTextureAysnc([&pictured] { pictured = true; });
    // Gives both requests a few frames to get under way; destroyed at once, the client might have
    // nothing outstanding and the test would prove little.
    Step(2);
    // What a restart does: the module lets its client go, and the ad with it.
    Ads().Destroy();
    held.reset();
    quill.Release();
    // Waits until no web request is active any more. Without this the two checks below could pass
    // merely because the answers had not arrived yet.
    EXPECT_TRUE(Until([&] { return web_->ActiveCount() == 0; }));
    Step(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(pictured);
}

// Walks the picture cache through its cases: a first download, a repeat served from the folder,
// downloads that are refused and leave no file, and a damaged file that is dropped and fetched
// anew.
TEST_F(QuillAdsTest, PicturesLoadOnceIntoTheirAdsFolderAndRefusalsStoreNothing) {
    Engine::Log::Capture log;
    Boot();
    // PNG over HTTPS, JPEG over plain HTTP: a picture, its code, one file in the ad's folder.
    for (const auto& [img, id] : std::vector<std::pair<std::string, int>>{
             {quill.Pic("a.png"), 7}, {quill.Pic("b.jpg", true), 71}}) {
        SCOPED_TRACE(img);
        const auto info = Loaded(img, id);
        ASSERT_NE(info->ADTexture, nullptr);
        ASSERT_NE(info->QRCodeTexture, nullptr);
        // Point filtering keeps the edges of the code's modules sharp when it is scaled; smoothing
        // would blur them into grey.
        EXPECT_EQ(info->QRCodeTexture->filterMode, Engine::FilterMode::Point);
        const std::string file = ZPlugin::Update::UrlFileCache::CacheFile(info->CacheDir(), img);
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_EQ(std::filesystem::path(file).parent_path(),
                  Engine::DataPaths::PersistentDataPath() / "ADImages" / std::to_string(id));
    }
    EXPECT_EQ(Loaded(quill.Pic("a.png"))->ADTexture->width(), 64);
    EXPECT_EQ(quill.Hits("a.png"), 1);  // the second ad 7 read its folder
    EXPECT_EQ(Errors(log), 0u) << log.Text();

    // A loopback address on port 1, where no server is expected, stands for a connection that
    // fails before any HTTP reply.
    const std::string closed = "https://127.0.0.1:1/pic/a.png";
    for (const std::string& img :
         {quill.Pic("huge.png"), quill.Pic("wide.png"), quill.Pic("cut.png"), quill.Pic("text.png"),
          quill.Pic("missing.png"), quill.Pic("redirect"), closed}) {
        SCOPED_TRACE(img);
        log.Clear();
        // Ad 8 has a folder of its own, so the good pictures stored above for ads 7 and 71 cannot
        // satisfy these loads.
        const auto info = Loaded(img, 8);
        EXPECT_EQ(info->ADTexture, nullptr);
        EXPECT_EQ(info->QRCodeTexture, nullptr);
        EXPECT_EQ(Errors(log), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Download Texture Fail! Error:"));
        EXPECT_FALSE(std::filesystem::exists(
            ZPlugin::Update::UrlFileCache::CacheFile(info->CacheDir(), img)));
    }
    // A damaged cache file goes with one line; the next load fetches it again, once.
    const std::string img = quill.Pic("a.png");
    const std::string file = ZPlugin::Update::UrlFileCache::CacheFile(Loaded(img)->CacheDir(), img);
    // The file starts with the first four bytes of a PNG signature and then breaks off into plain
    // text, so it looks like a picture at its start but cannot be decoded.
    Engine::FileSystem::WriteAllBytes(file, std::string("\x89PNG broken"));
    log.Clear();
    EXPECT_EQ(Loaded(img)->ADTexture, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_NE(Loaded(img)->ADTexture, nullptr);
    // The count traced: 1 from the very first load, still 1 when the path was looked up and when
    // the damaged file was read, and 2 after the last load. A load that finds a damaged file
    // therefore does not download in the same go.
    EXPECT_EQ(quill.Hits("a.png"), 2);
}

// Each address goes through both encoders, the ad's and the dialog's, and is read back from the
// picture. Percent escapes must stay escaped, raw UTF-8 must survive, and text without a scheme
// must pass unchanged.
TEST_F(QuillAdsTest, CodesCarryTheAddressesExactBytes) {
    Boot();
    const std::string pct = "https://ads.example.test/p?id=7&ref=tv%20box&q=%E5%81%9C";
    const std::string cjk = "https://ads.example.test/停车/游戏";
    const std::string plain = "scan me: no scheme at all";
    std::string longest = "https://ads.example.test/";
    // Pads the prefix with "a" up to the limit itself, the longest text that has to be encodable.
    longest.resize(QuillAdInfo::MAX_QR_TEXT_BYTES, 'a');
    int k = 0;
    for (const std::string& url : {pct, cjk, plain, longest}) {
        SCOPED_TRACE(url.substr(0, 60));
        // Assembled from tokens instead of JSON text, so the address reaches the ad without an
        // escaping step that could change it.
        const auto record = JObject::New();
        record->Add("id", ZPlugin::Data::Json::JToken::Create(7));
        record->Add("type", ZPlugin::Data::Json::JToken::Create(1));
        record->Add("url", ZPlugin::Data::Json::JToken::Create(url));
        record->Add("img", ZPlugin::Data::Json::JToken::Create(quill.Pic("a.png")));
        auto info = std::make_shared<QuillAdInfo>(record);
        bool done = false;
        info->LoadADTextureAysnc([&done] { done = true; });
        ASSERT_TRUE(Until([&] { return done; }));
        ASSERT_NE(info->QRCodeTexture, nullptr);
        EXPECT_EQ(
            Decoded(*info->QRCodeTexture, (dir_ / ("ad" + std::to_string(k) + ".png")).string()),
            url);
        auto dialogCode = QRCodeDialog::Encode(url, "test");
        ASSERT_NE(dialogCode, nullptr);
        // The counter moves on only here, so the two pictures of one address share a number:
        // ad0.png with qr0.png, then ad1.png with qr1.png.
        EXPECT_EQ(Decoded(*dialogCode, (dir_ / ("qr" + std::to_string(k++) + ".png")).string()),
                  url);
    }
}

TEST_F(QuillAdsTest, QRCodeDialogOpensForTextsItCanShowOnly) {
    Engine::Log::Capture log;
    Boot();
    // Through the seam, as the app side's web view and the user centre reach it.
    GameClient::Seams::ShowQRCodeDialog = {};
    // The seam was emptied just before, so the dialog that opens can only come from what this call
    // installs.
    Screens::LinkScreens();
    GameClient::Seams::ShowQRCodeDialog("https://center.example.test/user/my.html?token=T0K3N");
    Step(2);
    QRCodeDialog* dialog = Top<QRCodeDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->imgQRCode->texture(), nullptr);
    EXPECT_EQ(menu->Pages.back()->Groups.back()->Items.size(), 2u);  // backdrop and dialog
    menu->Back(true);
    Step(2);
    // Counted after the first dialog has gone; the refused text must leave this number as it is,
    // with neither a backdrop nor an empty group added.
    const auto before = OpenGroups();
    log.Clear();
    QRCodeDialog::Show(std::string(1025, 'q'));
    Step(2);
    EXPECT_EQ(OpenGroups(), before);
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "1025 bytes"));
    EXPECT_FALSE(log.AnyContains("T0K3N"));
}

TEST_F(QuillDialogTest, OutsideTVModeAndWithoutAnAdNothingOpens) {
    Boot(false);
    EXPECT_EQ(Ads().QuillAds, nullptr);
    EXPECT_EQ(Ads().QuillAdInfo(), nullptr);
    EXPECT_FALSE(Ads().IsQuillAdReady());
    EXPECT_EQ(Open(), nullptr);
    // Closing when there is no client must be harmless: no request goes out and the opener gets no
    // answer, as the two checks below show.
    Ads().CloseQuillAd();
    EXPECT_TRUE(quill.Requests().empty());
    EXPECT_TRUE(rewards.empty());
    // The dialog's own opener, with no current ad, opens nothing.
    QuillAdDialog::Show([this](bool r) { rewards.push_back(r); });
    Step(2);
    EXPECT_EQ(Top<QuillAdDialog>(), nullptr);
}

TEST_F(QuillDialogTest, TheCloseButtonComesAfterThreeSecondsAndEveryCloseFetchesOnce) {
    // Set before the boot, because the start already fetches the first ad. Type 1 selects the
    // install part of the dialog and hides the view part.
    quill.SetRecord("{\"id\":7,\"type\":1,\"url\":\"https://ads.example.test/7\",\"img\":\"" +
                    quill.Pic("a.png") + "\"}");
    Boot();
    EXPECT_TRUE(Ads().IsQuillAdReady());
    QuillAdDialog* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->goInstall->sceneObject().activeSelf());
    EXPECT_FALSE(d->goView->sceneObject().activeSelf());
    EXPECT_FALSE(d->btnBack->sceneObject().activeInHierarchy());
    Settle();
    Step(2);
    ASSERT_NE(d->img->texture(), nullptr);
    EXPECT_EQ(d->QRCode->texture(), d->info->QRCodeTexture);
    // Fitted: 64 x 32 into 768 x 432 keeps 2:1.
    const auto size = d->img->sceneObject().rectTransform()->sizeDelta;
    EXPECT_FLOAT_EQ(size.x / size.y, 2.0f);
    // Checked at about 2.8 and then 3.2 seconds, either side of the three-second delay, with some
    // slack for the frames already run.
    Seconds(2.8);
    EXPECT_FALSE(d->btnBack->sceneObject().activeInHierarchy());
    Seconds(0.4);
    EXPECT_TRUE(d->btnBack->sceneObject().activeInHierarchy());
    const int fetches = AdRequests();
    Click(*d->btnBack);
    Settle();
    EXPECT_EQ(Top<QuillAdDialog>(), nullptr);
    EXPECT_EQ(AdRequests(), fetches + 1);
    // Closing without a claim is not an answer: the opener hears nothing, not even false.
    EXPECT_TRUE(rewards.empty());
}

TEST_F(QuillDialogTest, ClaimsAnswerTheOpenerOnceAndCloseOnlyOnAReward) {
    Boot();
    struct Row {
        const char* name;
        std::string reward;  // the reply's "data"
        QuillPeer::Fault fault;
        bool closes, answer;
    };
    // In the last row the data says granted but the status is 500; the failed request has to win,
    // so the answer is false and the dialog stays open.
    const std::vector<Row> rows = {
        {"granted", R"({"reward":true})", QuillPeer::Fault::None, true, true},
        {"refused", R"({"reward":false})", QuillPeer::Fault::None, false, false},
        {"no data", "null", QuillPeer::Fault::None, false, false},
        {"500", R"({"reward":true})", QuillPeer::Fault::Http500, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        quill.SetRecord(R"({"id":7,"type":2,"url":"u","img":""})");
        // A fresh ad for each row, so that the claim mark of an earlier row cannot hold back this
        // row's request.
        ASSERT_NE(Fetch().info, nullptr);
        rewards.clear();
        tips.clear();
        QuillAdDialog* d = Open();
        ASSERT_NE(d, nullptr);
        quill.SetReward(r.reward);
        // Set only after the ad was fetched and the dialog opened; earlier, the fault would hit
        // the ad fetch instead of the claim.
        quill.SetFault(r.fault);
        const int claims = Claims();
        d->GetReward();
        EXPECT_FALSE(d->btnReward->interactable());
        d->GetReward();  // a second press while the first is out sends nothing
        Settle();
        Step(2);
        quill.SetFault(QuillPeer::Fault::None);
        EXPECT_EQ(Claims(), claims + 1);
        EXPECT_EQ(rewards, std::vector<bool>{r.answer});
        EXPECT_EQ(Top<QuillAdDialog>() == nullptr, r.closes);
        // The dialog is closed in this case and its pointer may no longer be valid, so the checks
        // on its button are for rows that leave it open.
        if (r.closes) continue;
        EXPECT_TRUE(d->btnReward->interactable());
        // Marked after any successful request; a failed one may be tried again.
        if (r.fault == QuillPeer::Fault::None) {
            // A refusal still counts as a claim made: pressing again sends no request and shows a
            // tip instead.
            d->GetReward();
            Settle();
            EXPECT_EQ(Claims(), claims + 1);
            EXPECT_FALSE(tips.empty());
        }
        menu->Back(true);
        Settle();
    }
    // An answer after the dialog closed reaches the opener and closes nothing else.
    quill.SetRecord(R"({"id":8,"type":2,"url":"u","img":""})");
    ASSERT_NE(Fetch().info, nullptr);
    rewards.clear();
    QuillAdDialog* d = Open();
    ASSERT_NE(d, nullptr);
    quill.SetReward(R"({"reward":true})");
    quill.SetFault(QuillPeer::Fault::Hold);
    d->GetReward();
    Step(2);
    // Counted while the dialog is still open. Back takes away one group, and the late reward must
    // not take a second one from the screen underneath.
    const auto groups = OpenGroups();
    menu->Back(true);
    Step(2);
    quill.Release();
    Settle();
    Step(2);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(OpenGroups(), groups - 1);
}

TEST_F(QuillDialogTest, ShowFetchesWhenTheAdIsRewardedOrMissing) {
    Boot();
    ASSERT_NE(Client().AdInfo, nullptr);
    // Marked by hand, since an ad already rewarded is what makes the next show fetch before it
    // opens.
    Client().AdInfo->IsRewarded = true;
    const int fetches = AdRequests();
    ASSERT_NE(WaitTip::Ins(), nullptr);
    quill.SetFault(QuillPeer::Fault::Hold);
    Ads().ShowQuillAd([this](bool r) { rewards.push_back(r); });
    Step(2);
    // The busy indicator stands while the fetch runs, and goes with its answer.
    EXPECT_TRUE(WaitTip::Ins()->sceneObject().activeSelf());
    // Switched off before the held reply is let go, so that requests made later, such as the one
    // on closing, are answered normally.
    quill.SetFault(QuillPeer::Fault::None);
    quill.Release();
    Settle();
    EXPECT_FALSE(WaitTip::Ins()->sceneObject().activeSelf());
    Step(2);
    EXPECT_EQ(AdRequests(), fetches + 1);
    ASSERT_NE(Top<QuillAdDialog>(), nullptr);
    menu->Back(true);
    Settle();
    // A failed fetch: its text as a tip, the opener told false, no dialog.
    Client().AdInfo->IsRewarded = true;
    quill.SetFault(QuillPeer::Fault::CodeZero);
    tips.clear();
    Ads().ShowQuillAd([this](bool r) { rewards.push_back(r); });
    Settle();
    Step(2);
    EXPECT_EQ(Top<QuillAdDialog>(), nullptr);
    // A single entry for two shows: the first dialog was closed without a claim and added nothing,
    // so this false comes from the failed fetch.
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(tips, std::vector<std::string>{"x"});
}

// The remote alone: no pointer event at all. First focus, the set every arrow reaches from every
// element reached so far, OK and Back, as the TV table has them.
class DialogKeysTest : public QuillDialogTest {
protected:
    // Focus navigation is switched on before the boot and before any dialog opens, so they come up
    // as they would for a remote.
    DialogKeysTest() { ZPlugin::Focus::FocusManager::Ins()->SetEnable(true); }
    void Press(Engine::KeyCode key) {
        input->KeyDown(key);
        Step();
        input->KeyUp(key);
        Step();
    }
    // Gives "-" when there is no manager or nothing has focus, so a failed comparison shows a
    // readable value and no null is followed.
    static std::string Focused() {
        auto* m = ZPlugin::Focus::FocusManager::Existing();
        auto* f = m != nullptr ? m->CurrentFocusItem.Get() : nullptr;
        return f != nullptr ? f->name() : "-";
    }
    /// Every element the arrows reach, walking from each element reached so far.
    std::set<std::string> Reached() {
        auto* m = ZPlugin::Focus::FocusManager::Existing();
        std::set<std::string> seen{Focused()};
        std::vector<ZPlugin::Focus::FocusItem*> todo{m->CurrentFocusItem.Get()};
        std::vector<ZPlugin::Focus::FocusItem*> done;
        while (!todo.empty()) {
            auto* from = todo.back();
            todo.pop_back();
            done.push_back(from);
            for (Engine::KeyCode key : {Engine::KeyCode::UpArrow, Engine::KeyCode::DownArrow,
                                        Engine::KeyCode::LeftArrow, Engine::KeyCode::RightArrow}) {
                // Focus is put back before each arrow, as the previous one may have moved it;
                // otherwise the four directions would not be tried from the same element.
                m->Focus(from);
                Step(2);
                Press(key);
                auto* to = m->CurrentFocusItem.Get();
                // An arrow that leads nowhere new, including one that leaves the focus in place,
                // adds nothing to the walk; this is what ends it.
                if (to == nullptr || !seen.insert(to->name()).second) continue;
                todo.push_back(to);
            }
        }
        return seen;
    }
};

TEST_F(DialogKeysTest, QRDialogFocusesCloseAndCloses) {
    Boot();
    Screens::LinkScreens();
    // Both ways out are tried on a newly opened dialog: OK presses the focused close button, Back
    // closes through the stack. The arrows must not lead to anything on the screen beneath.
    for (Engine::KeyCode key : {Engine::KeyCode::Return, Engine::KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        const std::size_t before = OpenGroups();
        GameClient::Seams::ShowQRCodeDialog("https://ads.example.test/7");
        Step(30);
        ASSERT_NE(Top<QRCodeDialog>(), nullptr);
        EXPECT_EQ(Focused(), "btnClose");
        EXPECT_EQ(Reached(), std::set<std::string>{"btnClose"});
        Press(key);
        Step(2);
        EXPECT_EQ(OpenGroups(), before);
    }
}

TEST_F(DialogKeysTest, HouseAdDialogFocusesTheRewardAndBackWaitsForTheCloseButton) {
    Boot();
    QuillAdDialog* d = Open();
    ASSERT_NE(d, nullptr);
    Step(30);
    EXPECT_EQ(Focused(), "btnReward");
    EXPECT_EQ(Reached(), std::set<std::string>{"btnReward"});
    Press(Engine::KeyCode::Escape);
    // Back is ignored while the close button is hidden, and the very same dialog is still on top.
    EXPECT_EQ(Top<QuillAdDialog>(), d);
    Seconds(3.2);
    EXPECT_EQ(Reached(), (std::set<std::string>{"btnBack", "btnReward"}));
    // OK on the reward claims it (the ad is rewarded, the dialog closes).
    ZPlugin::Focus::FocusManager::Existing()->Focus(
        d->btnReward->sceneObject().GetComponent<ZPlugin::Focus::FocusItem>());
    Step(30);
    const int claims = Claims();
    Press(Engine::KeyCode::Return);
    Settle();
    Step(2);
    EXPECT_EQ(Claims(), claims + 1);
    EXPECT_EQ(Top<QuillAdDialog>(), nullptr);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    // Back closes it once the close button is up.
    quill.SetRecord(R"({"id":9,"type":1,"url":"u","img":""})");
    ASSERT_NE(Fetch().info, nullptr);
    ASSERT_NE(Open(), nullptr);
    // The new dialog starts its own delay, so Back works only after another three seconds have
    // passed.
    Seconds(3.2);
    Press(Engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(Top<QuillAdDialog>(), nullptr);
}

}  // namespace
}  // namespace QuillTest
