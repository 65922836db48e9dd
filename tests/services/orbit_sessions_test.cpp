// The analytics client's sessions, event files and upload against a fake service: a clean
// start, session gaps, batches and their outcomes, the pending list, the schedule, pruning, the
// old preferences, and what a crash at any file operation can cost.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "client/client_config.h"
#include "client/client_seams.h"
#include "json/json_writer.h"
#include "services/analytics/link_analytics.h"
#include "tests/services/orbit_fixture.h"

namespace OrbitTest {
namespace {

using ZPlugin::Data::Json::JsonWriter;

// Dereferences its argument, so a test must know that the file or member exists before it compares
// the text.
std::string Compact(const JTokenPtr& token) {
    return JsonWriter::CompactText(*token);
}

// The helpers are public because the lambdas in the case tables reach them through an
// OrbitSessions&, and C++ refuses a derived test class protected access through a reference to its
// base.
class OrbitSessions : public OrbitFixture {
public:
    /// Writes an event file of `count` login events (uids "u<first>"...).
    void WriteEvents(std::int64_t id, int count, int first = 0) {
        // The id becomes the file name, which the client reads as the file's age and order.
        // `first` shifts the uids, so events of two files can be told apart.
        JArrayPtr events = JArray::New();
        for (int i = first; i < first + count; ++i) {
            JObjectPtr e = JObject::New();
            e->Set("type", JToken::Create("login"));
            e->Set("uid", JToken::Create("u" + std::to_string(i)));
            events->Add(e);
        }
        ASSERT_TRUE(OrbitFiles::Write("orbit/event/" + std::to_string(id), Compact(events)));
    }
    /// A session that goes on at the next Init (so Init records nothing).
    void WriteLiveSession() {
        // "last" equals the start time of the test's clock, so the gap at Init is 0 s and session
        // "s1" goes on.
        ASSERT_TRUE(OrbitFiles::Write("orbit/session",
                                      R"({"se":"s1","start":)" + std::to_string(kStart - 10) +
                                          R"(,"last":)" + std::to_string(kStart) + "}"));
    }
    std::vector<std::string> Types(const JArrayPtr& events) {
        std::vector<std::string> types;
        // A null array, as for a missing file, gives an empty list.
        for (int i = 0; events && i < events->Count(); ++i)
            types.push_back((*events)[i]["type"]->OptString());
        return types;
    }
    // The newest file, the one that new events are added to. At least one event file must exist.
    std::string Current() { return "orbit/event/" + EventFiles().back(); }
};

TEST_F(OrbitSessions, CleanStartUploadsOpenAndLoginInOneBatchWithTheIdentity) {
    Init();
    OrbitCenter::SetAccount(config_->udid, "none");
    // Both events go into one file, named after the second in which it was created.
    ASSERT_EQ(EventFiles(), std::vector<std::string>{std::to_string(kStart)});
    const JArrayPtr events = FileArray(Current());
    ASSERT_EQ(Types(events), (std::vector<std::string>{"open", "login"}));
    const std::string sid = (*events)[0]["sid"]->OptString();
    EXPECT_EQ(sid.size(), 32u);
    // The member order is part of the expected text and differs between the two kinds: "open" has
    // "sid" before "time", "login" has "time" first.
    EXPECT_EQ(Compact((*events)[0]),
              R"({"type":"open","sid":")" + sid + R"(","time":)" + std::to_string(kStart) + "}");
    EXPECT_EQ(Compact((*events)[1]), R"({"type":"login","time":)" + std::to_string(kStart) +
                                         R"(,"sid":")" + sid +
                                         R"(","uid":"device-1","name":"none"})");
    EXPECT_EQ(Compact(FileObject("orbit/session")), R"({"se":")" + sid + R"(","start":)" +
                                                        std::to_string(kStart) + R"(,"last":)" +
                                                        std::to_string(kStart) + "}");
    // The mask covers owner, group and others, so the session file must be readable and writable
    // by its owner and closed to everyone else.
    EXPECT_EQ(std::filesystem::status(OrbitFiles::Full("orbit/session")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    Frame();
    ASSERT_EQ(Uploads().size(), 1u);
    const Received up = Uploads()[0];
    // The batch carries the events as they stood in the file, read before the frame because
    // delivery removes it.
    EXPECT_EQ(Compact(up.P["logs"]), Compact(events));
    // Members in the service's order, the identity read from the configuration.
    std::size_t at = 0;
    for (const char* member : {"\"logs\":", "\"time\":", "\"appId\":", "\"pkgType\":",
                               "\"pkgVersion\":", "\"udid\":", "\"info\":"}) {
        const std::size_t found = up.text.find(member);
        ASSERT_NE(found, std::string::npos) << member << " in " << up.text;
        EXPECT_GT(found, at) << member;
        at = found;
    }
    EXPECT_EQ(up.P["appId"]->OptString(), config_->appId);
    EXPECT_EQ(up.P["udid"]->OptString(), "device-1");
    EXPECT_EQ(up.P["pkgVersion"]->OptString(), "12.-1");
    // infoText is JSON text and arrives as a nested value, not as a quoted string.
    EXPECT_EQ(Compact(up.P["info"]), config_->infoText);
    EXPECT_TRUE(EventFiles().empty()) << "a delivered batch's file goes";
}

TEST_F(OrbitSessions, AGapOfMoreThanThirtySecondsClosesTheSession) {
    struct Case {
        const char* name;
        std::function<void(OrbitSessions&)> between;  // after the first run, before the restart
        std::vector<std::string> recorded;            // by the second Init
    };
    // Exactly 30 s still continues the session; 31 s closes it. With the clock set back, "last"
    // lies 10 s in the future: a new session opens but the old one gets no "close". Without the
    // session file there is no old session to close either.
    const std::vector<Case> cases = {
        {"30 s later", [](OrbitSessions& t) { t.clock_.Advance(30'000); }, {}},
        {"31 s later", [](OrbitSessions& t) { t.clock_.Advance(31'000); }, {"close", "open"}},
        {"clock set back", [](OrbitSessions& t) { t.clock_.Advance(-10'000); }, {"open"}},
        {"session file gone",
         [](OrbitSessions&) { OrbitFiles::Delete("orbit/session"); },
         {"open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files go and the clock returns to its start before the process state is dropped, so
        // no case sees the session of the one before.
        std::filesystem::remove_all(OrbitFiles::Full("orbit"));
        clock_.Set(kStart * 1000);
        RestartProcess();
        Init();
        Frame();  // uploads the "open" and writes "last" = now
        const std::string sid = FileObject("orbit/session")["se"]->OptString();
        // With the first "open" delivered, whatever is found later was recorded by the second
        // Init.
        ASSERT_TRUE(EventFiles().empty());
        c.between(*this);
        RestartProcess();
        Init();
        const JArrayPtr events = EventFiles().empty() ? nullptr : FileArray(Current());
        EXPECT_EQ(Types(events), c.recorded);
        if (c.recorded.size() == 2) {
            // The "close" carries the old session's id and the time it was last seen alive: the
            // restart is at kStart + 31, but the event says kStart.
            EXPECT_EQ(Compact((*events)[0]), R"({"type":"close","sid":")" + sid + R"(","time":)" +
                                                 std::to_string(kStart) + "}");
        }
        // The session id survives exactly when the second Init recorded nothing.
        const bool same = FileObject("orbit/session")["se"]->OptString() == sid;
        EXPECT_EQ(same, c.recorded.empty());
    }
}

TEST_F(OrbitSessions, AResumeAfterALongPauseOpensANewSession) {
    Init();
    Frame();
    // The same gap rule within one running process: the wall clock moves 31 s while the app is
    // paused, and resuming makes the check. The first "open" was uploaded by the frame before, so
    // the file holds just the new pair.
    runner_->app().SetPaused(true);
    clock_.Advance(31'000);
    runner_->app().SetPaused(false);
    EXPECT_EQ(Types(FileArray(Current())), (std::vector<std::string>{"close", "open"}));
}

TEST_F(OrbitSessions, BatchesAreTheFirstFiftyEventsOfTheOldestFile) {
    struct Case {
        int events;
        int kept;  // in the same file afterwards; 0: the file is deleted
    };
    // A batch holds at most 50 events: 120 leaves 70, 51 leaves 1, and 50 empties the file, which
    // is then deleted instead of being kept as an empty array.
    for (const Case c : {Case{120, 70}, Case{51, 1}, Case{50, 0}}) {
        SCOPED_TRACE(c.events);
        std::filesystem::remove_all(OrbitFiles::Full("orbit"));
        received_.clear();
        RestartProcess();
        WriteEvents(kStart - 100, c.events);
        // A younger file with uids from u1000. It must neither fill up the batch of the older file
        // nor change.
        WriteEvents(kStart - 50, 3, 1000);
        // Keeps Init from recording an "open", which would change the counts and add the identity
        // to the batch.
        WriteLiveSession();
        Init();
        Frame();
        ASSERT_EQ(Uploads().size(), 1u);
        const JTokenPtr logs = Uploads()[0].P["logs"];
        ASSERT_EQ(logs->Count(), 50);
        EXPECT_EQ(logs[0]["uid"]->OptString(), "u0");
        EXPECT_EQ(logs[49]["uid"]->OptString(), "u49");
        EXPECT_TRUE(Uploads()[0].P["appId"]->IsNone()) << "no identity without an \"open\"";
        const JArrayPtr left = FileArray("orbit/event/" + std::to_string(kStart - 100));
        if (c.kept == 0) {
            EXPECT_FALSE(left);
        } else {
            ASSERT_TRUE(left);
            ASSERT_EQ(left->Count(), c.kept);
            // The sent events are cut from the front, so the rest begins with u50 and keeps its
            // order.
            EXPECT_EQ((*left)[0]["uid"]->OptString(), "u50");
        }
        EXPECT_EQ(FileArray("orbit/event/" + std::to_string(kStart - 50))->Count(), 3);
    }
}

TEST_F(OrbitSessions, OnlyAReplyCountsAsDelivered) {
    struct Case {
        const char* name;
        std::function<void(OrbitSessions&)> reply;
        bool kept;
        const char* logged;
    };
    // The dividing line is whether the service gave an answer. Connection errors, HTTP 500 and the
    // time-out keep the file for another try. An application error or a reply of the wrong form
    // still counts as delivered: the file goes, so a batch the service refuses isn't sent forever.
    const std::vector<Case> cases = {
        {"network error", [](OrbitSessions& t) { t.FailPending(0, "Couldn't connect"); }, true,
         "[OrbitCenter] Report failed: Couldn't connect"},
        {"HTTP 500", [](OrbitSessions& t) { t.Answer(0, 500, R"({"P":{}})"); }, true,
         "[OrbitCenter] Report failed: HTTP 500"},
        {"application error", [](OrbitSessions& t) { t.Answer(0, 200, R"({"E":"full"})"); }, false,
         "[OrbitCenter] Report error: full"},
        {"not an object", [](OrbitSessions& t) { t.Answer(0, 200, "[1]"); }, false,
         "[OrbitCenter] Report error: Response format error!"},
        {"time-out",
         [](OrbitSessions& t) {
             // 31 steps of one second pass the request's limit of 30 s.
             for (int i = 0; i < 31; ++i)
                 t.runner_->Step(1.0);
         },
         true, "[OrbitCenter] Report failed: Request timeout"},
    };
    // No answer leaves the request open, so each case can end it in its own way.
    answer_ = [](const Received&) { return std::nullopt; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(OrbitFiles::Full("orbit"));
        RestartProcess();
        WriteEvents(kStart - 100, 5);
        WriteLiveSession();
        Init();
        Frame();
        ASSERT_EQ(fake_->Pending().size(), 1u);
        Engine::Log::Capture log;
        c.reply(*this);
        Frame(1.0 / 60);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.logged)) << c.logged;
        EXPECT_EQ(!EventFiles().empty(), c.kept);
        // Either way the mark is cleared: the next tick 6 s on sends again.
        Frame(1.0, 6);
        // A kept file is sent again, which shows that the client no longer regards an upload as
        // running; after a deleted one there is nothing to send.
        EXPECT_EQ(fake_->Pending().size(), c.kept ? 1u : 0u);
        // Ends the repeated upload, so that the next case finds exactly one open request.
        for (auto* request : fake_->Pending())
            request->Abort();
        Frame(1.0 / 60);
    }
}

TEST_F(OrbitSessions, TheReplySetsTheHeartbeatAndTheServerConfiguration) {
    // An older interval, to show that the reply's value replaces the stored one.
    ASSERT_TRUE(OrbitFiles::Write("orbit/param", R"({"hbInterval":7})"));
    // An upload takes place only when there is an event to send, and the settings arrive in its
    // reply.
    WriteEvents(kStart - 100, 1);
    WriteLiveSession();
    GameClient::ClientConfig clientConfig;
    clientConfig.Set(JObject::New());
    // Linked before the first reply, so that the client configuration is told when the server's
    // configuration comes in.
    Services::LinkAnalytics();
    Init();
    // Heartbeats get an empty object, so that the settings under test come from the upload's reply
    // alone.
    answer_ = [](const Received& r) -> std::optional<Engine::WebResponse> {
        if (r.path == "/api/report/alive") return Engine::WebResponse{{}, 200, Bytes("{}")};
        return Engine::WebResponse{
            {}, 200, Bytes(R"({"P":{"hbTime":3,"config":{"InterShow":9,"TypeName":"srv"}}})")};
    };
    Frame();
    EXPECT_EQ(Compact(FileObject("orbit/param")), R"({"hbInterval":3})");
    EXPECT_EQ(Compact(FileObject("orbit/config")), R"({"InterShow":9,"TypeName":"srv"})");
    EXPECT_EQ(clientConfig.InterShow, 9) << "the server layer hears the configuration";
    EXPECT_EQ(clientConfig.TypeName, "srv");

    // The heartbeat follows "hbTime", on frame time: one within the next three seconds.
    const std::size_t sent = received_.size();
    // With an interval of 3 s, three one-second frames hold exactly one heartbeat, and the next
    // three the second.
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_EQ(received_.size(), sent + 1);
    ASSERT_EQ(received_.back().path, "/api/report/alive");
    EXPECT_EQ(Compact(received_.back().P), R"({"sessionId":"s1"})");
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(received_.size(), sent + 2);

    // {"P":{}} switches it off and says so in "orbit/param"; a non-integer "hbTime" reads 0.
    for (const char* reply :
         {R"({"P":{}})", R"({"P":{"hbTime":3}})", R"({"P":{"hbTime":"3","config":[1]}})"}) {
        std::string body = reply;
        // Holds a copy of the text, as answer_ outlives this round of the loop.
        answer_ = [body](const Received&) -> std::optional<Engine::WebResponse> {
            return Engine::WebResponse{{}, 200, Bytes(body)};
        };
        // The uid contains the reply's text and so is new in each round: an account that is set
        // again records nothing, and without an event there would be no upload.
        OrbitCenter::SetAccount("u-" + body, "n");
        Frame(1.0, 6);
        // The three replies give 0, 3 and 0: no "hbTime", the number 3, and the string "3", which
        // isn't read as a number. The last one leaves the heartbeat off for the check after the
        // loop.
        const int expected = body == R"({"P":{"hbTime":3}})" ? 3 : 0;
        EXPECT_EQ(Compact(FileObject("orbit/param")),
                  R"({"hbInterval":)" + std::to_string(expected) + "}")
            << body;
    }
    const std::size_t before = received_.size();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(received_.size(), before) << "no heartbeat once it is off";
    // The last reply had an array as "config"; like a missing one, it leaves both the values and
    // the stored file as they were.
    EXPECT_EQ(clientConfig.InterShow, 9) << "a reply without a \"config\" object keeps it";
    EXPECT_EQ(Compact(FileObject("orbit/config")), R"({"InterShow":9,"TypeName":"srv"})");
}

TEST_F(OrbitSessions, EventsDuringAnUploadWaitInPendingAndJoinTheCurrentFile) {
    answer_ = [](const Received&) { return std::nullopt; };
    Init();
    Frame();
    ASSERT_EQ(fake_->Pending().size(), 1u);
    OrbitCenter::SetAccount("u1", "a");
    OrbitCenter::SetAccount("u2", "b");
    // While a batch is on its way, new events go into a separate file. The file being sent stays
    // as it was, so cutting the delivered events from it can't remove one that was never sent.
    EXPECT_EQ(Types(FileArray("orbit/event/pending")),
              (std::vector<std::string>{"login", "login"}));
    EXPECT_EQ(Types(FileArray(Current())), std::vector<std::string>{"open"});
    Answer(0, 200, R"({"P":{}})");
    Frame(1.0 / 60);
    EXPECT_FALSE(OrbitFiles::Exists("orbit/event/pending"));
    // The delivered file is gone, and the two waiting events now form the current one.
    ASSERT_EQ(EventFiles().size(), 1u);
    const JArrayPtr current = FileArray(Current());
    ASSERT_EQ(Types(current), (std::vector<std::string>{"login", "login"}));
    EXPECT_EQ((*current)[1]["uid"]->OptString(), "u2");

    // A network error merges them too, and keeps the sending file.
    Frame(1.0, 6);
    ASSERT_EQ(fake_->Pending().size(), 1u);
    OrbitCenter::SetAccount("u3", "c");
    FailPending(0, "down");
    Frame(1.0 / 60);
    // The two events of the failed batch stay, and the waiting one is added after them: 2 + 1 = 3.
    EXPECT_EQ(Types(FileArray(Current())), (std::vector<std::string>{"login", "login", "login"}));
    EXPECT_FALSE(OrbitFiles::Exists("orbit/event/pending"));
}

TEST_F(OrbitSessions, APendingFileLeftByAnEndedProcessIsMergedAtTheNextStart) {
    WriteEvents(kStart - 100, 2);
    WriteLiveSession();
    // Written by hand in place of a process that ended during an upload, before its events could
    // be merged.
    ASSERT_TRUE(OrbitFiles::Write("orbit/event/pending",
                                  R"([{"type":"login","uid":"p1"},{"type":"login","uid":"p2"}])"));
    Init();
    EXPECT_FALSE(OrbitFiles::Exists("orbit/event/pending"));
    // The merge goes into the newest existing file and appends: two events plus two make four, and
    // the last is p2.
    const JArrayPtr current = FileArray("orbit/event/" + std::to_string(kStart - 100));
    ASSERT_EQ(current->Count(), 4);
    EXPECT_EQ((*current)[3]["uid"]->OptString(), "p2");
}

TEST_F(OrbitSessions, UploadsRunOnOneSecondTicksSixSecondsApartAndOnlyWithANetwork) {
    Init();
    // Quarter-second frames: the first tick comes at once, the next ones every fourth frame.
    std::vector<std::int64_t> sentAt;
    // 80 frames of a quarter second, 20 s in all. Each one records an event under a new uid, so a
    // tick without an upload is due to the schedule and not to a lack of events.
    for (int frame = 0; frame < 4 * 20; ++frame) {
        OrbitCenter::SetAccount("u" + std::to_string(frame), "n");
        // Moves the wall clock along with the frame time, because the distances below are measured
        // by the "time" in the requests.
        if (frame % 4 == 0) clock_.Advance(1000);
        const std::size_t before = Uploads().size();
        runner_->Step(0.25);
        if (Uploads().size() > before) sentAt.push_back(Uploads().back().P["time"]->OptLong(0));
    }
    ASSERT_GE(sentAt.size(), 3u);
    // Ticks are one second apart, so the spacing comes out as exactly 6 and not merely as at least
    // 6.
    for (std::size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_EQ(sentAt[i] - sentAt[i - 1], 6);

    Engine::Network::SetReachability(Engine::NetworkReachability::NotReachable);
    const std::size_t before = received_.size();
    for (int i = 0; i < 20; ++i) {
        OrbitCenter::SetAccount("off" + std::to_string(i), "n");
        Frame(1.0, 1);
    }
    EXPECT_EQ(received_.size(), before);
    // The session's "last" is kept without a network.
    EXPECT_LT(clock_.UnixSeconds() - FileObject("orbit/session")["last"]->OptLong(0), 5);
    Engine::Network::SetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Frame(1.0, 1);
    // The wait of 6 s ran out long ago, so the first tick with a network sends at once.
    EXPECT_EQ(received_.size(), before + 1);
}

TEST_F(OrbitSessions, FilesFillUpAtFiftyEventsAndOldOnesArePruned) {
    // Without a network nothing is uploaded, so changes in the list of files come from recording
    // alone.
    Engine::Network::SetReachability(Engine::NetworkReachability::NotReachable);
    constexpr std::int64_t kDay = 86'400;
    // One file on either side of the age limit: the 15-day-old one is to go, the 13-day-old one to
    // stay.
    WriteEvents(kStart - 15 * kDay, 1);
    WriteEvents(kStart - 13 * kDay, 1);
    WriteEvents(kStart - 100, 49);
    WriteLiveSession();
    Init();
    OrbitCenter::SetAccount("a", "n");  // the 50th event of the newest file
    // The three files written above: the 50th event still fits, and Init hasn't removed the old
    // file.
    EXPECT_EQ(EventFiles().size(), 3u);
    // 101 events fill two files of 50 and start a third with 1. The clock stands still, so the
    // name kStart is already taken for the second file, which moves on to kStart + 1, and the
    // third to kStart + 2.
    for (int i = 0; i < 101; ++i)  // all in one second: two new files, n and n + 1
        OrbitCenter::SetAccount("b" + std::to_string(i), "n");
    // The 15-day-old file is gone now, although it was there after Init: pruning goes with
    // starting a new file.
    EXPECT_EQ(EventFiles(),
              (std::vector<std::string>{std::to_string(kStart - 13 * kDay),
                                        std::to_string(kStart - 100), std::to_string(kStart),
                                        std::to_string(kStart + 1), std::to_string(kStart + 2)}));
    EXPECT_EQ(FileArray("orbit/event/" + std::to_string(kStart + 2))->Count(), 1);
}

TEST_F(OrbitSessions, OnlyDigitNamesAreEventFiles) {
    WriteLiveSession();
    // A sign, a leading space, a trailing letter and a number too large for 64 bits: names that a
    // lenient number parser might accept or cut short. "pending" has its own meaning and isn't
    // sent under that name.
    for (const char* name : {"+5", " 5", "5x", "99999999999999999999", "pending"})
        ASSERT_TRUE(OrbitFiles::Write(std::string("orbit/event/") + name, R"([{"type":"x"}])"));
    WriteEvents(900, 1);
    // Compared as text, "1000" would come before "900"; the uid u7 shows which of the two files
    // was sent.
    WriteEvents(1000, 1, 7);
    Init();
    Frame();
    ASSERT_EQ(Uploads().size(), 1u);
    // Ordered by value: 900 before 1000; none of the others is sent.
    EXPECT_EQ(Uploads()[0].P["logs"][0]["uid"]->OptString(), "u0");
    Frame(1.0, 6);
    ASSERT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(Uploads()[1].P["logs"][0]["uid"]->OptString(), "u7");
}

TEST_F(OrbitSessions, OldPreferencesMoveIntoFilesKeyByKey) {
    struct Case {
        const char* name;
        std::function<void(Engine::PreferenceStore&)> stored;
        std::function<void(OrbitSessions&)> check;
    };
    // In seconds, as the old values were kept: started 20 s ago, last alive 5 s ago, well within
    // the gap of 30 s.
    const std::string start = std::to_string(kStart - 20), alive = std::to_string(kStart - 5);
    const std::vector<Case> cases = {
        {"heartbeat and configuration",
         [](Engine::PreferenceStore& p) {
             // Stored as an integer here and as a string in the malformed case below, so the move
             // has to cope with both kinds under one key.
             p.SetInt("Z_HB_INTERVAL", 9);
             p.SetString("Z_CONFIG", R"({"InterShow":4})");
         },
         [](OrbitSessions& t) {
             EXPECT_EQ(Compact(t.FileObject("orbit/param")), R"({"hbInterval":9})");
             EXPECT_EQ(Compact(OrbitCenter::Config), R"({"InterShow":4})");
         }},
        {"a live session and its log",
         [&](Engine::PreferenceStore& p) {
             p.SetString("Z_ALIVE", alive);
             // The old form of a session is its id, a comma and its start time in seconds.
             p.SetString("Z_SESSION_NOW", "old1," + start);
             p.SetString("Z_SESSION_LOG", R"([{"type":"login","uid":"old"}])");
         },
         [](OrbitSessions& t) {
             EXPECT_EQ(t.FileObject("orbit/session")["se"]->OptString(), "old1")
                 << "picked up: 5 s since it was last alive";
             ASSERT_EQ(t.EventFiles().size(), 1u);
             // A single "login" and no "open": the old session continued, and its log became an
             // event file.
             EXPECT_EQ(t.Types(t.FileArray(t.Current())), std::vector<std::string>{"login"});
         }},
        {"malformed values",
         [](Engine::PreferenceStore& p) {
             p.SetString("Z_HB_INTERVAL", "x");
             p.SetString("Z_SESSION_NOW", "no comma");
             p.SetString("Z_ALIVE", "soon");
             p.SetString("Z_SESSION_LOG", "[broken");
         },
         [](OrbitSessions& t) {
             EXPECT_FALSE(OrbitFiles::Exists("orbit/param"));
             // The broken log is dropped and doesn't stop the start; the "open" belongs to the new
             // session.
             EXPECT_EQ(t.Types(t.FileArray(t.Current())), std::vector<std::string>{"open"})
                 << "start-up goes on with a new session";
         }},
        {"a session id without a number",
         [&](Engine::PreferenceStore& p) {
             p.SetString("Z_ALIVE", alive);
             p.SetString("Z_SESSION_NOW", "old1,x");
         },
         [](OrbitSessions& t) {
             // The time alive is recent, but without a readable start time the session can't be
             // taken over, so a new id is made.
             EXPECT_NE(t.FileObject("orbit/session")["se"]->OptString(), "old1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(OrbitFiles::Full("orbit"));
        prefs_->DeleteAll();
        RestartProcess();
        // Has to come between the restart and Init, since Init is what moves the old values.
        c.stored(*prefs_);
        Init();
        c.check(*this);
        // The keys go even when their values couldn't be read, so a later start doesn't try them
        // again.
        for (const char* key :
             {"Z_HB_INTERVAL", "Z_CONFIG", "Z_ALIVE", "Z_SESSION_NOW", "Z_SESSION_LOG"})
            EXPECT_FALSE(prefs_->HasKey(key)) << key;
    }
}

TEST_F(OrbitSessions, AccountsAndValidAreRecordedOnce) {
    // Keeps the events in their file, where the test can read the whole history.
    Engine::Network::SetReachability(Engine::NetworkReachability::NotReachable);
    Init();
    OrbitCenter::SetAccount("u1", "a");
    OrbitCenter::SetAccount("u1", "a");
    OrbitCenter::SetValid();
    OrbitCenter::SetValid();
    // The second call with the same account, and the second SetValid, add nothing.
    EXPECT_EQ(Types(FileArray(Current())), (std::vector<std::string>{"open", "login", "valid"}));
    EXPECT_EQ(Compact(FileObject("orbit/param")), R"({"hbInterval":0,"isValid":true})");
    RestartProcess();
    Init();
    // After a restart the "isValid" in "orbit/param" is what stops a second "valid". The clock
    // hasn't moved, so Init adds no event either.
    OrbitCenter::SetValid();
    EXPECT_EQ(Types(FileArray(Current())), (std::vector<std::string>{"open", "login", "valid"}));
    EXPECT_FALSE(OrbitCenter::CurUid()) << "the user id is kept in memory only";
}

TEST_F(OrbitSessions, TheAddressesNeedAServiceAddressAndEncodeTheirValues) {
    OrbitCenter::SetAccount("a&b=c", "n");
    // Before Init there is no configuration, and the address leaves out the missing members
    // instead of sending them empty. The & and = of the account are encoded as %26 and %3D;
    // otherwise they would read as another parameter.
    EXPECT_EQ(OrbitCenter::FeedBackURL(), "https://orbit.test/feedback?uid=a%26b%3Dc");
    Init();
    EXPECT_EQ(OrbitCenter::FeedBackURL(),
              "https://orbit.test/feedback?appId=5B0F7C19E3A84D6F92C1B7E0A4D35F8C&udid=device-1"
              "&uid=a%26b%3Dc");
    EXPECT_EQ(OrbitCenter::CheckUpdateURL(), "https://orbit.test/api/update/check");
    Services::LinkAnalytics();
    EXPECT_EQ(GameClient::Seams::CheckUpdateURL(), "https://orbit.test/api/update/check");
    Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", "");
    // Without a service address the result is no value, not a relative or half-built address, and
    // the linked seam passes that on.
    EXPECT_EQ(OrbitCenter::FeedBackURL(), std::nullopt);
    EXPECT_EQ(GameClient::Seams::FeedbackURL(), std::nullopt);
    EXPECT_EQ(OrbitCenter::CheckUpdateURL(), std::nullopt);
    // The seams are shared by the whole process, so the link is removed before other tests run.
    GameClient::Seams::Reset();
}

TEST_F(OrbitSessions, WithoutAnAddressEventsAreKeptAndRetried) {
    Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", std::nullopt);
    Engine::Log::Capture log;
    Init();
    OrbitCenter::SetAccount("u1", "n");
    // Thirteen one-second ticks hold three tries, 6 s apart with the first at once, yet just one
    // error line may appear.
    for (int i = 0; i < 13; ++i)
        Frame(1.0, 1);
    EXPECT_TRUE(received_.empty());
    EXPECT_EQ(Types(FileArray(Current())), (std::vector<std::string>{"open", "login"}));
    // One try every 6 s, logged once a run.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[OrbitCenter] Report failed: No service address"));
}

TEST_F(OrbitSessions, AFileThatCannotBeWrittenIsLoggedOnceAndUploadsGoOn) {
    Init();
    Frame();
    // A folder where the session file should be: every rewrite of it fails.
    OrbitFiles::Delete("orbit/session");
    // A folder with something in it can't be replaced by a file, so the fault lasts for the whole
    // test.
    std::filesystem::create_directories(OrbitFiles::Full("orbit/session/x"));
    Engine::Log::Capture log;
    for (int i = 0; i < 20; ++i) {
        OrbitCenter::SetAccount("u" + std::to_string(i), "n");
        Frame(1.0, 1);
    }
    ASSERT_TRUE(FlushAll());
    std::size_t lines = 0;
    // Compared by its start only, as the rest of the line is the reason for the failure and may
    // differ between systems.
    for (const auto& e : log.Entries())
        if (e.text.starts_with("[OrbitCenter] Cannot write orbit/session: ")) ++lines;
    EXPECT_EQ(lines, 1u);
    // The "open" from before the fault plus 20 logins: an unwritable session file costs no event
    // and doesn't stop the uploads.
    EXPECT_EQ(UploadedEvents().size(), 21u);
}

TEST_F(OrbitSessions, NeitherTheDeviceIdNorTheDeviceInformationIsLogged) {
    // Marked values that can't occur in a log by chance, so one search for the common word covers
    // both.
    config_->udid = "SENTINEL-UDID-4711";
    config_->infoText = R"({"model":"SENTINEL-MODEL-4712"})";
    Engine::Log::Capture log;
    Init();
    // The account id is the device id here, so a line that logs the user would show it as well.
    OrbitCenter::SetAccount(config_->udid, "none");
    // Four ways to fail, each with its own log line: no connection, HTTP 500, a reply that isn't
    // JSON and an application error. The 500 has the marked word in its body, so quoting a reply
    // in the log fails the test too.
    std::vector<std::function<std::optional<Engine::WebResponse>(const Received&)>> replies = {
        [](const Received&) {
            return Engine::WebResponse{"Couldn't connect", 0, {}};
        },
        [](const Received&) {
            return Engine::WebResponse{{}, 500, Bytes("SENTINEL")};
        },
        [](const Received&) {
            return Engine::WebResponse{{}, 200, Bytes("not json")};
        },
        [](const Received&) {
            return Engine::WebResponse{{}, 200, Bytes(R"({"E":"no"})")};
        },
    };
    for (auto& reply : replies) {
        answer_ = reply;
        // The count of requests grows from round to round, which makes a new uid and so an event
        // to upload.
        OrbitCenter::SetAccount(std::to_string(received_.size()), "n");
        Frame(1.0, 6);
    }
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 4u);
    EXPECT_FALSE(log.AnyContains("SENTINEL"));
}

// A crash at any write or delete of an upload with pending events: after a restart over the same
// files every recorded event reaches the service, once; only the batch whose reply the crash cut
// off, and pending events caught between the merge's rewrite and its delete, may come twice.
TEST_F(OrbitSessions, ACrashAtAnyFileOperationLosesNoRecordedEvent) {
    // Moves the crash forward by one file operation per round, until a round gets through the
    // whole scenario without reaching it.
    for (int crashAt = 1;; ++crashAt) {
        SCOPED_TRACE("crash at operation " + std::to_string(crashAt));
        std::filesystem::remove_all(OrbitFiles::Full("orbit"));
        received_.clear();
        clock_.Set(kStart * 1000);
        RestartProcess();
        answer_ = [](const Received&) { return std::nullopt; };
        OrbitFiles::FailFrom(crashAt);
        // True as soon as operation number crashAt has been tried. From there on the old process's
        // files fail, so the scenario stops at the next check.
        auto crashed = [&] { return OrbitFiles::Operations() >= crashAt; };
        Engine::Log::Capture quiet;

        std::set<std::string> recorded;  // the uid of every event whose write succeeded
        auto record = [&](const std::string& uid) {
            OrbitCenter::SetAccount(uid, "n");
            // Counted only if no operation had failed by the time SetAccount returned; the promise
            // covers events that reached the disk, not those whose write was cut off.
            if (!crashed()) recorded.insert(uid);
        };
        std::set<std::string> pendingEvents;
        // The scenario: a full file and a second one, an upload of the first in flight, events
        // recorded meanwhile, its reply; then the second upload with more pending events.
        Init();
        // The "open" and 60 logins make 61 events: 50 fill the first file and 11 go into the
        // second.
        for (int i = 0; !crashed() && i < 60; ++i)
            record("a" + std::to_string(i));
        for (int round = 0; round < 2 && !crashed(); ++round) {
            Frame(1.0, 6);
            // An upload should be open here. If none is, the scenario can't go on and the round
            // ends.
            if (crashed() || fake_->Pending().empty()) break;
            for (int i = 0; !crashed() && i < 3; ++i) {
                const std::string uid = "p" + std::to_string(round) + std::to_string(i);
                record(uid);
                // Marked even if the crash hit its write. The set only allows a repeat below; it
                // doesn't demand that the event arrives.
                pendingEvents.insert(uid);
            }
            if (crashed()) break;
            // The reply removes the sent batch and merges the waiting events, so crashes during
            // these deletes and rewrites are covered as well. The second round then sends the 11
            // events of the second file together with the 3 merged ones.
            Answer(0, 200, R"({"P":{}})");
            Frame(1.0 / 60);
        }
        const bool finished = !crashed();
        // One upload at a time: only the last one sent before the crash can have lost its reply.
        std::set<std::string> cutOff;
        const std::vector<Received> sentBefore = Uploads();
        // The whole last batch may come twice, since the service has it but the client may not
        // have got as far as removing it from its file.
        if (!finished && !sentBefore.empty()) {
            const JTokenPtr logs = sentBefore.back().P["logs"];
            for (int i = 0; i < logs->Count(); ++i)
                cutOff.insert(logs[i]["uid"]->OptString());
        }

        // A new process with working files sends everything left.
        clock_.Advance(10'000);
        RestartProcess();
        answer_ = [](const Received&) -> std::optional<Engine::WebResponse> {
            return Engine::WebResponse{{}, 200, Bytes(R"({"P":{}})")};
        };
        Init();
        ASSERT_TRUE(FlushAll());
        std::map<std::string, int> seen;  // received_ holds the requests of both processes
        // Counts logins alone, because the "open" events have no uid to follow.
        for (const JTokenPtr& e : UploadedEvents())
            if (e["type"]->OptString() == "login") ++seen[e["uid"]->OptString()];
        for (const std::string& uid : recorded) {
            // The lookup adds a 0 for a uid that didn't arrive. That can't upset the loop over
            // `seen` below, because such a uid comes from `recorded`.
            EXPECT_GE(seen[uid], 1) << uid << " lost";
            const bool mayRepeat = cutOff.count(uid) || pendingEvents.count(uid);
            EXPECT_LE(seen[uid], mayRepeat ? 2 : 1) << uid;
        }
        // The reverse check: nothing may reach the service that the test didn't count as recorded,
        // such as an event whose write failed.
        for (const auto& [uid, n] : seen)
            EXPECT_TRUE(recorded.count(uid)) << uid << " was never recorded";
        if (finished) {
            // Every operation of the whole scenario (60 events, two uploads) had its turn.
            EXPECT_GT(crashAt, 70);
            break;
        }
        // Bounds the loop in case a change makes each round reach its crash point.
        ASSERT_LT(crashAt, 400) << "the scenario never ends";
    }
}

}  // namespace
}  // namespace OrbitTest
