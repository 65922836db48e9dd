/*
 * Records session, login and validity events as JSON arrays in numbered files and uploads them in
 * batches, oldest file first. Init restores or replaces the session and creates the scene script,
 * whose Update drives uploads, heartbeats and the session's last-alive time. One process-wide
 * State mirrors the files: AddLog writes to the current file's list, but while an upload is under
 * way new events go to a pending list that OnUploadReply merges back. The files must be loaded
 * before either list is edited, so Init and AddLog both call EnsureValuesRead first. An upload's
 * reply may also bring a new configuration, which is saved and raised through OnConfigInited.
 */
#include "services/analytics/orbit_center.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/web_request_manager.h"
#include "engine/platform/ascii.h"
#include "engine/platform/device.h"
#include "engine/platform/guid.h"
#include "engine/platform/preference_store.h"
#include "json/json_writer.h"
#include "services/analytics/orbit_files.h"
#include "services/analytics/raw_deflate.h"
#include "services/service_settings.h"

namespace ZPlugin::OrbitCenter {

namespace {

using Data::Json::JArray;
using Data::Json::JArrayPtr;
using Data::Json::JObject;
using Data::Json::JObjectPtr;
using Data::Json::JsonWriter;
using Data::Json::JToken;
using Data::Json::JTokenPtr;
using Data::Json::JType;

// The static state of the client: one per process.
struct State {
    bool valuesRead = false;
    std::shared_ptr<OrbitConfig> appConfig;
    std::optional<std::string> curUid;
    bool isValid = false;
    std::optional<std::string> sessionID;
    std::int64_t sessionStart = 0;
    // Seconds between heartbeats, as last told by the server and kept in the parameter file; at 0
    // or below Update sends none.
    std::int32_t hbInterval = 0;
    // True from the start of an upload until its reply is handled. It keeps a second upload from
    // starting and sends new events to pendingList.
    bool isSendingLog = false;
    // The desktop build ships no address: its uploads wait, logged once a run, not every try.
    bool noAddressLogged = false;
    JArrayPtr pendingList = JArray::New();
    JArrayPtr logList = JArray::New();
    // Relative path of the current event file ("orbit/event/N").
    std::string curLogFile;
    // A merge wrote its events into the current file's list but could not write that file, so
    // "pending" was kept on disk; the next good write of the current file deletes it.
    bool pendingKeptAfterMerge = false;
};

State& S() {
    static State state;
    return state;
}

Engine::Ref<OrbitCenter>& Script() {
    static Engine::Ref<OrbitCenter> script;
    return script;
}

Engine::PreferenceStore*& OldPreferences() {
    static Engine::PreferenceStore* store = nullptr;
    return store;
}

std::int64_t Now() {
    return Engine::WallClock::Current().UnixSeconds();
}

const std::string& BaseUrl() {
    return Services::ServiceSettings::Get().BASE_URL;
}

std::string Compact(const JToken& container) {
    return JsonWriter::CompactText(container);
}

JTokenPtr Text(const std::optional<std::string>& value) {
    return value ? JToken::Create(*value) : JToken::Create(nullptr);
}

std::string EventPath(std::int64_t id) {
    return std::string(OrbitCenter::PATH_ORBIT_EVENT) + "/" + std::to_string(id);
}

// An event file's number: digits only, at most 19, within a 64-bit integer.
std::optional<std::int64_t> EventFileId(std::string_view name) {
    if (name.empty() || name.size() > 19) return std::nullopt;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The digit test has already refused "-5" and "12a". Nineteen digits can still be too many for
    // 64 bits, as in 9999999999999999999, and from_chars reports that as an error.
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return id;
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

JArrayPtr ReadArray(std::string_view relative) {
    const std::optional<std::string> text = OrbitFiles::Read(relative);
    // A missing file and one that does not parse both give an empty list, so callers need no null
    // test.
    JArrayPtr array = text ? JArray::OptParse(*text, nullptr) : nullptr;
    return array ? array : JArray::New();
}

JObjectPtr ReadObject(std::string_view relative) {
    const std::optional<std::string> text = OrbitFiles::Read(relative);
    JObjectPtr object = text ? JObject::OptParse(*text, nullptr) : nullptr;
    return object ? object : JObject::New();
}

// A copy of a list, so that what is written and what is sent never alias later edits.
JArrayPtr Slice(const JArrayPtr& from, int32_t begin, int32_t end) {
    JArrayPtr out = JArray::New();
    for (int32_t i = begin; i < end; ++i)
        out->Add((*from)[i]);
    return out;
}

// An integer member, or 0 when it is missing, not a whole number or beyond 32 bits.
std::int32_t WholeSeconds(const JTokenPtr& token) {
    const uint8_t kind = JsonWriter::NumberKindOf(*token);
    if (kind != 1 && kind != 2) return 0;
    const std::int64_t value = token->AsLong();
    // A value of 3000000000 is beyond INT32_MAX (2147483647) and gives 0, which stops the
    // heartbeat, where a plain cast would give some unrelated number.
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
}

void Deliver(std::string_view action, const OrbitCenter::ApiCallback& cb,
             const std::optional<std::string>& netErr, const std::optional<std::string>& err,
             JTokenPtr ret) {
    if (!cb) return;
    // An exception from a callback is logged and ends here, so it does not travel into the request
    // manager or the main-thread queue that made the call.
    try {
        cb(netErr, err, std::move(ret));
    } catch (const std::exception& e) {
        Engine::Log::Error("[OrbitCenter] " + std::string(action) + ": " + e.what());
    }
}

// The reply of one request, by the four outcomes.
void Complete(const std::string& action, const OrbitCenter::ApiCallback& cb,
              Engine::WebRequest& request) {
    // The order of the tests decides what the caller sees: a failed transfer fills netErr, an
    // unreadable reply or a text in "E" fills err, and otherwise "P" is the result. OnUploadReply
    // relies on this split, since it keeps the sent events on netErr alone.
    if (!request.Error().empty()) {
        Deliver(action, cb, request.Error(), std::nullopt, nullptr);
        return;
    }
    const JObjectPtr reply = JObject::OptParse(request.Text(), nullptr);
    if (!reply) {
        Deliver(action, cb, std::nullopt, std::string(OrbitCenter::FORMAT_ERROR), nullptr);
        return;
    }
    if (const JTokenPtr e = (*reply)["E"]; e->Type() == JType::String) {
        Deliver(action, cb, std::nullopt, e->AsString(), nullptr);
        return;
    }
    Deliver(action, cb, std::nullopt, std::nullopt, (*reply)["P"]);
}

// Clears the in-flight mark however the reply handling leaves.
struct SendingGuard {
    ~SendingGuard() { S().isSendingLog = false; }
};

}  // namespace

JObjectPtr OrbitCenter::Config = JObject::New();

// --- requests ----------------------------------------------------------------------------------

void OrbitCenter::RequestAPI(std::string_view a, JObjectPtr p, ApiCallback cb) {
    std::string action(a);
    // "Report.Upload" becomes "report/upload" for the address, while action keeps the given
    // spelling for the log.
    std::string path = Engine::AsciiLower(a);
    std::replace(path.begin(), path.end(), '.', '/');
    // Failures found before a request is under way are queued, so the callback does not run inside
    // RequestAPI. They arrive as netErr, which makes an upload keep its events for another try.
    auto later = [action, cb](std::string netErr) {
        Engine::MainThreadQueue::Get().Post(
            [action, cb, netErr] { Deliver(action, cb, netErr, std::nullopt, nullptr); });
    };
    const std::string& base = BaseUrl();
    if (base.empty()) {
        later(std::string(NO_ADDRESS_ERROR));
        return;
    }
    try {
        JObjectPtr body = JObject::New();
        body->Set("P", p ? JTokenPtr(p) : JToken::Create(nullptr));
        // The JSON is compressed before it is posted, and the Content-Encoding header tells the
        // server to inflate the body before reading it.
        Engine::WebRequestManager::Current().Post(
            base + "/api/" + path, RawDeflate(Compact(*body)),
            {{"Content-Type", "application/json"}, {"Content-Encoding", "deflate"}},
            REQUEST_TIMEOUT,
            [action, cb](Engine::WebRequest& request) { Complete(action, cb, request); },
            MAX_RESPONSE_BYTES);
    } catch (const std::exception& e) {
        later(e.what());
    }
}

void OrbitCenter::CheckFeedbackRedPoint(std::string_view /*uid*/, std::function<void(bool)> cb) {
    const auto& config = S().appConfig;
    JObjectPtr p = JObject::New();
    p->Set("appId", config ? JToken::Create(config->AppID()) : JToken::Create(nullptr));
    p->Set("udid", config ? JToken::Create(config->UDID()) : JToken::Create(nullptr));
    p->Set("uid", Text(S().curUid));
    RequestAPI("Feedback.RedPoint", p,
               [cb = std::move(cb)](const std::optional<std::string>&,
                                    const std::optional<std::string>&, JTokenPtr ret) {
                   // Both error texts are ignored: a failed request has no result, and that reads
                   // as false, the same as no red point.
                   if (cb) cb(ret && ret->OptBool(false));
               });
}

// --- addresses -----------------------------------------------------------------------------------

std::optional<std::string> OrbitCenter::CheckUpdateURL() {
    if (BaseUrl().empty()) return std::nullopt;
    return BaseUrl() + "/api/update/check";
}

std::optional<std::string> OrbitCenter::FeedBackURL() {
    if (BaseUrl().empty()) return std::nullopt;
    // Encoded so that a "&" or "=" inside an account id cannot split the query into further
    // parameters.
    const std::string uid = Engine::FormEncode(S().curUid.value_or(std::string()));
    const auto& config = S().appConfig;
    if (!config) return BaseUrl() + "/feedback?uid=" + uid;
    return BaseUrl() + "/feedback?appId=" + Engine::FormEncode(config->AppID()) +
           "&udid=" + Engine::FormEncode(config->UDID()) + "&uid=" + uid;
}

// --- state ---------------------------------------------------------------------------------------

const std::optional<std::string>& OrbitCenter::CurUid() {
    return S().curUid;
}

const std::shared_ptr<OrbitConfig>& OrbitCenter::AppConfig() {
    return S().appConfig;
}

void OrbitCenter::ResetForTests() {
    // The store given to UseOldPreferences lives outside State and stays in place over a reset.
    S() = State{};
    Script() = nullptr;
    Config = JObject::New();
    OnConfigInited.Clear();
    OrbitFiles::Reset();
}

void OrbitCenter::UseOldPreferences(Engine::PreferenceStore* store) {
    OldPreferences() = store;
}

// --- sessions
// --------------------------------------------------------------------------------------

void OrbitCenter::Init(std::shared_ptr<OrbitConfig> config) {
    State& s = S();
    EnsureValuesRead();
    s.appConfig = std::move(config);

    std::int64_t last = 0;
    if (OrbitFiles::Exists(PATH_SESSION)) {
        const JObjectPtr session = ReadObject(PATH_SESSION);
        const JTokenPtr se = (*session)["se"];
        s.sessionID = se->Type() == JType::String ? std::optional(se->AsString()) : std::nullopt;
        s.sessionStart = (*session)["start"]->OptLong(0);
        last = (*session)["last"]->OptLong(0);
    }
    const std::int64_t now = Now();
    // The saved session is dropped without a close event when it has no id, when its last-alive
    // time is before its start, or when the clock now stands before that time. Its times could not
    // give a sensible length.
    if (!s.sessionID || last < s.sessionStart || now < last) {
        NewSession();
    } else if (now - last > SESSION_INTERVAL) {
        // The close event carries the last time the session was known to be alive, not the
        // present: with last at 1000 and a return at 9000, it says 1000. It must be recorded
        // before NewSession, which overwrites the session id.
        JObjectPtr close = JObject::New();
        close->Set("type", JToken::Create("close"));
        close->Set("sid", JToken::Create(*s.sessionID));
        close->Set("time", JToken::Create(last));
        AddLog(close);
        NewSession();
    }

    // Init runs again at each return from a pause, so the script object is created only when there
    // is none. DontDestroyOnLoad keeps it through scene changes.
    if (!Script()) {
        Engine::SceneObject* object = Engine::SceneObject::Create("OrbitCenter");
        Engine::DontDestroyOnLoad(*object);
        Script() = object->AddComponent<OrbitCenter>();
    }
    // Raises the configuration loaded from disk, or the latest one received, so listeners have
    // values before the server replies.
    OnConfigInited.Invoke(Config);
}

void OrbitCenter::EnsureValuesRead() {
    if (S().valuesRead) return;
    // Marked before the read, so a read that throws is not repeated at the next event.
    S().valuesRead = true;
    ReadValues();
}

void OrbitCenter::ReadValues() {
    State& s = S();
    // The order matters: the folders must exist before the upgrade writes into them, and the
    // upgrade must finish before the reads below, which then pick up the converted files in the
    // same run.
    OrbitFiles::MakeFolder(PATH_ORBIT);
    OrbitFiles::MakeFolder(PATH_ORBIT_EVENT);
    UpgradeFromOldVersion();

    const JObjectPtr param = ReadObject(PATH_PARAM);
    s.hbInterval = (*param)["hbInterval"]->OptInt(0);
    s.isValid = (*param)["isValid"]->OptBool(false);
    Config = ReadObject(PATH_CONFIG);

    const std::vector<std::int64_t> ids = GetLogFileIdList();
    JArrayPtr newest = ids.empty() ? nullptr : ReadArray(EventPath(ids.back()));
    // The newest file is continued while it has room; a full one is left for upload and a new name
    // is chosen.
    if (newest && newest->Count() < LOG_BATCH_LIMIT) {
        s.curLogFile = EventPath(ids.back());
        s.logList = newest;
    } else {
        s.curLogFile = GetNextLogFileName();
    }

    // This file is left behind when a run ends during an upload or when an earlier merge could not
    // be written. Its events are put into the current file now.
    if (OrbitFiles::Exists(PATH_ORBIT_EVENT_PENDING)) {
        s.pendingList = ReadArray(PATH_ORBIT_EVENT_PENDING);
        MergePendingLog();
    }
}

void OrbitCenter::UpgradeFromOldVersion() {
    Engine::PreferenceStore* prefs = OldPreferences();
    if (prefs == nullptr) {
        try {
            prefs = &Engine::PreferenceStore::Main();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[OrbitCenter] Old preferences unreadable: ") +
                               e.what());
            return;
        }
    }
    // A value of the wrong type answers each caller's default: two different defaults tell.
    auto text = [&](std::string_view key) -> std::optional<std::string> {
        std::string a = prefs->GetString(key, "a"), b = prefs->GetString(key, "b");
        return a == b ? std::optional(a) : std::nullopt;
    };
    // The old key is deleted once its value is written or found unusable. After a failed write it
    // stays, so the next start tries again.
    auto handled = [&](std::string_view key, bool done) {
        if (done) prefs->DeleteKey(key);
    };

    if (prefs->HasKey(PREF_HB_INTERVAL)) {
        const std::int32_t a = prefs->GetInt(PREF_HB_INTERVAL, 0);
        // A stored 5 answers 5 both times, while a value of another type answers 0 and then 1,
        // which shows that it is no integer.
        const bool isInt = a == prefs->GetInt(PREF_HB_INTERVAL, 1);
        JObjectPtr param = JObject::New();
        param->Set("hbInterval", JToken::Create(a));
        handled(PREF_HB_INTERVAL, !isInt || OrbitFiles::Write(PATH_PARAM, Compact(*param)));
    }
    if (prefs->HasKey(PREF_CONFIG)) {
        const std::optional<std::string> config = text(PREF_CONFIG);
        const bool usable = config && JObject::OptParse(*config, nullptr);
        handled(PREF_CONFIG, !usable || OrbitFiles::Write(PATH_CONFIG, *config));
    }
    // Read ahead of the session entry, which needs it as the last-alive time.
    std::int64_t alive = 0;
    if (prefs->HasKey(PREF_SE_ALIVE)) {
        alive = ParseLong(text(PREF_SE_ALIVE).value_or(std::string())).value_or(0);
        handled(PREF_SE_ALIVE, true);
    }
    if (prefs->HasKey(PREF_SE_NOW)) {
        const std::string now = text(PREF_SE_NOW).value_or(std::string());
        // The old entry is "id,start". With "abc,100" and an alive time of 160, the new file gets
        // se "abc", start 100 and last 160. Without a comma, with a start of 0, or with an alive
        // time before the start, no session is written and the key is dropped.
        const std::size_t comma = now.find(',');
        const std::string id = now.substr(0, comma);
        const std::optional<std::int64_t> start =
            comma == std::string::npos ? std::nullopt : ParseLong(now.substr(comma + 1));
        bool done = true;
        if (!id.empty() && start && *start > 0 && alive >= *start) {
            JObjectPtr session = JObject::New();
            session->Set("se", JToken::Create(id));
            session->Set("start", JToken::Create(*start));
            session->Set("last", JToken::Create(alive));
            done = OrbitFiles::Write(PATH_SESSION, Compact(*session));
        }
        handled(PREF_SE_NOW, done);
    }
    if (prefs->HasKey(PREF_SE_LOG)) {
        const std::optional<std::string> log = text(PREF_SE_LOG);
        const bool usable = log && JArray::OptParse(*log, nullptr);
        handled(PREF_SE_LOG, !usable || OrbitFiles::Write(GetNextLogFileName(), *log));
    }
}

void OrbitCenter::NewSession() {
    State& s = S();
    s.sessionID = Engine::Guid::NewGuid();
    s.sessionStart = Now();
    // The last-alive time starts equal to the start time, so an Init that follows at once finds a
    // session it accepts and continues it.
    WriteSession(s.sessionStart);
    JObjectPtr open = JObject::New();
    open->Set("type", JToken::Create("open"));
    open->Set("sid", JToken::Create(*s.sessionID));
    open->Set("time", JToken::Create(s.sessionStart));
    if (s.curUid && !s.curUid->empty()) open->Set("uid", JToken::Create(*s.curUid));
    AddLog(open);
}

void OrbitCenter::WriteSession(std::int64_t last) {
    const State& s = S();
    JObjectPtr session = JObject::New();
    session->Set("se", Text(s.sessionID));
    session->Set("start", JToken::Create(s.sessionStart));
    session->Set("last", JToken::Create(last));
    OrbitFiles::Write(PATH_SESSION, Compact(*session));
}

void OrbitCenter::SetAccount(std::optional<std::string> uid, std::string_view name) {
    State& s = S();
    // Setting the same account again records no second login. An empty optional equals the initial
    // state, so clearing an account that was not set does nothing either.
    if (uid == s.curUid) return;
    s.curUid = std::move(uid);
    JObjectPtr login = JObject::New();
    login->Set("type", JToken::Create("login"));
    login->Set("time", JToken::Create(Now()));
    login->Set("sid", Text(s.sessionID));
    login->Set("uid", Text(s.curUid));
    login->Set("name", JToken::Create(name));
    AddLog(login);
}

void OrbitCenter::SetValid() {
    State& s = S();
    // The flag is kept in the parameter file, so the event is not repeated in later runs as long
    // as that file survives.
    if (s.isValid) return;
    s.isValid = true;
    SaveParam();
    JObjectPtr valid = JObject::New();
    valid->Set("type", JToken::Create("valid"));
    valid->Set("time", JToken::Create(Now()));
    valid->Set("sid", Text(s.sessionID));
    valid->Set("uid", Text(s.curUid));
    AddLog(valid);
}

void OrbitCenter::SaveParam() {
    JObjectPtr param = JObject::New();
    param->Set("hbInterval", JToken::Create(S().hbInterval));
    // Written only when true; ReadValues takes a missing member as false.
    if (S().isValid) param->Set("isValid", JToken::Create(true));
    OrbitFiles::Write(PATH_PARAM, Compact(*param));
}

// --- event files ---------------------------------------------------------------------------------

void OrbitCenter::AddLog(JObjectPtr log) {
    State& s = S();
    try {
        // An account set before the first Init still finds its files.
        EnsureValuesRead();
        // During an upload the current list must stay as it was when the batch was cut, because
        // OnUploadReply replaces it with the unsent rest or an empty list. An event added to it
        // now would vanish with that step, so it waits in the pending list and its file.
        if (s.isSendingLog) {
            s.pendingList->Add(log);
            // The pending file now holds only what this upload has seen.
            if (OrbitFiles::Write(PATH_ORBIT_EVENT_PENDING, Compact(*s.pendingList)))
                s.pendingKeptAfterMerge = false;
            return;
        }
        CheckLogFull();
        s.logList->Add(log);
        // The tests run from left to right: the kept pending file is deleted only after the
        // current list, which holds the merged events, has reached the disk.
        if (OrbitFiles::Write(s.curLogFile, Compact(*s.logList)) && s.pendingKeptAfterMerge &&
            OrbitFiles::Delete(PATH_ORBIT_EVENT_PENDING))
            s.pendingKeptAfterMerge = false;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[OrbitCenter] Cannot record an event: ") + e.what());
    }
}

void OrbitCenter::CheckLogFull() {
    State& s = S();
    // A full list stays on disk under its old name for SendLogs to find; in memory a new list and
    // a new name take over.
    if (s.logList->Count() < LOG_BATCH_LIMIT) return;
    PruneOldLogFiles();
    s.curLogFile = GetNextLogFileName();
    s.logList = JArray::New();
}

void OrbitCenter::PruneOldLogFiles() {
    const std::int64_t now = Now();
    const std::string current = S().curLogFile;
    for (std::int64_t id : GetLogFileIdList()) {
        // The ids come in ascending order, so stopping at the current file spares it and anything
        // numbered after it.
        if (EventPath(id) == current) break;
        // A file's number is about the Unix time at which it was named, so the difference is its
        // age in seconds.
        if (now - id >= LOG_FILE_MAX_AGE) OrbitFiles::Delete(EventPath(id));
    }
}

void OrbitCenter::MergePendingLog() {
    State& s = S();
    if (s.pendingList->Count() == 0) return;
    // Room is checked once, before the loop, so a merge may go over the limit: with one place left
    // and three events waiting, the file ends two over. SendLogs splits such a file when it
    // uploads.
    CheckLogFull();
    for (int32_t i = 0; i < s.pendingList->Count(); ++i)
        s.logList->Add((*s.pendingList)[i]);
    s.pendingList = JArray::New();
    // "pending" goes only once its events are in the current file on disk.
    if (OrbitFiles::Write(s.curLogFile, Compact(*s.logList)))
        s.pendingKeptAfterMerge = !OrbitFiles::Delete(PATH_ORBIT_EVENT_PENDING);
    else
        s.pendingKeptAfterMerge = true;
    CheckLogFull();
}

std::vector<std::int64_t> OrbitCenter::GetLogFileIdList() {
    std::vector<std::int64_t> ids;
    for (const std::string& name : OrbitFiles::List(PATH_ORBIT_EVENT))
        if (const auto id = EventFileId(name)) ids.push_back(*id);
    // Callers depend on this order: the first id is the oldest file, sent first, and the last is
    // the newest, which ReadValues may continue.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string OrbitCenter::GetNextLogFileName() {
    std::int64_t n = Now();
    // Two files named within one second need different numbers: if 100 is on disk and 101 is the
    // current name, the result is 102. The current name is compared as well because its file may
    // not have been written yet.
    while (OrbitFiles::Exists(EventPath(n)) || EventPath(n) == S().curLogFile)
        ++n;
    return EventPath(n);
}

// --- upload --------------------------------------------------------------------------------------

bool OrbitCenter::SendLogs() {
    State& s = S();
    if (s.isSendingLog) return false;
    const std::vector<std::int64_t> ids = GetLogFileIdList();
    if (ids.empty()) return false;
    s.isSendingLog = true;
    const std::string sending = EventPath(ids.front());
    // The current file's list holds what its last write did not get to disk, too.
    const JArrayPtr events = sending == s.curLogFile ? s.logList : ReadArray(sending);

    JArrayPtr batch = events;
    JArrayPtr rest;
    // With three events more than the limit, the batch takes the first ones up to the limit and
    // rest holds the last three. A null rest tells OnUploadReply that the whole file was sent and
    // can be deleted.
    if (events->Count() > LOG_BATCH_LIMIT) {
        batch = Slice(events, 0, LOG_BATCH_LIMIT);
        rest = Slice(events, LOG_BATCH_LIMIT, events->Count());
    } else {
        batch = Slice(events, 0, events->Count());
    }
    bool hasOpen = false;
    // The app, package and device fields go along only when the batch opens a session; other
    // batches carry just the events and the time.
    for (int32_t i = 0; i < batch->Count() && !hasOpen; ++i)
        hasOpen = (*batch)[i]["type"]->OptString() == "open";
    if (hasOpen && (!s.appConfig || s.appConfig->AppID().empty())) {
        Engine::Log::Error("[OrbitCenter] Report failed: AppID is null");
        // No request was made, so no reply will clear the mark; left set, it would block later
        // uploads and keep new events in the pending list.
        s.isSendingLog = false;
        return false;
    }

    JObjectPtr p = JObject::New();
    p->Set("logs", batch);
    p->Set("time", JToken::Create(Now()));
    if (hasOpen) {
        const OrbitConfig& config = *s.appConfig;
        p->Set("appId", JToken::Create(config.AppID()));
        p->Set("pkgType", JToken::Create(config.PkgType()));
        p->Set("pkgVersion", JToken::Create(config.PkgVersion()));
        p->Set("udid", JToken::Create(config.UDID()));
        JObjectPtr info = config.DeviceInfo();
        p->Set("info", info ? JTokenPtr(info) : JTokenPtr(JObject::New()));
    }
    RequestAPI("Report.Upload", p,
               [sending, rest](const std::optional<std::string>& netErr,
                               const std::optional<std::string>& err,
                               JTokenPtr ret) { OnUploadReply(sending, rest, netErr, err, ret); });
    return true;
}

void OrbitCenter::OnUploadReply(const std::string& sending, const JArrayPtr& rest,
                                const std::optional<std::string>& netErr,
                                const std::optional<std::string>& err, const JTokenPtr& ret) {
    State& s = S();
    // Covers the early return below and any exception, so a failure in here cannot leave uploads
    // blocked.
    SendingGuard guard;
    if (netErr) {
        // Not delivered: the sending file stays as it is, for a later try.
        const bool noAddress = *netErr == NO_ADDRESS_ERROR;
        if (!noAddress || !s.noAddressLogged) {
            Engine::Log::Error("[OrbitCenter] Report failed: " + *netErr);
        }
        if (noAddress) s.noAddressLogged = true;
        MergePendingLog();
        return;
    }
    // There is no return here: events the server answered with an error are removed like accepted
    // ones, so they are not sent again and do not hold up the files behind them.
    if (err) Engine::Log::Error("[OrbitCenter] Report error: " + *err);
    const bool current = sending == s.curLogFile;
    if (!rest) {
        OrbitFiles::Delete(sending);
        if (current) {
            s.logList = JArray::New();
            // Cleared first because GetNextLogFileName steps past the current name, and the file
            // of that name has just been removed.
            s.curLogFile.clear();
            s.curLogFile = GetNextLogFileName();
        }
    } else {
        OrbitFiles::Write(sending, Compact(*rest));
        if (current) s.logList = rest;
    }
    // Follows the replacement of the current list above; merged earlier, the waiting events would
    // be lost with the old list.
    MergePendingLog();
    // Cleared before the listeners run, not left to the guard, so an event recorded by a listener
    // goes straight to the current file. Otherwise it would sit in the pending list until the next
    // upload's reply.
    s.isSendingLog = false;

    if (!ret || !ret->IsObject()) return;
    // A reply without a usable "hbTime" gives 0, which turns the heartbeat off and is saved as
    // such.
    const std::int32_t hbTime = WholeSeconds(ret["hbTime"]);
    if (hbTime != s.hbInterval) {
        s.hbInterval = hbTime;
        SaveParam();
    }
    if (const JObjectPtr config = ret["config"]->OptObject(nullptr)) {
        Config = config;
        OrbitFiles::Write(PATH_CONFIG, Compact(*Config));
    }
    // Raised for each reply that holds an object, even when it brought no new configuration.
    OnConfigInited.Invoke(Config);
}

// --- the script ----------------------------------------------------------------------------------

void OrbitCenter::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    const State& s = S();
    if (Engine::Network::Reachability() != Engine::NetworkReachability::NotReachable) {
        checkSendLogTimer += dt;
        if (checkSendLogTimer >= 1) {
            checkSendLogTimer = 0;
            // The send time moves only when a request was really started, so after a refusal, such
            // as no files to send, the next try comes about a second later.
            if (Now() - lastSendLog > LOG_SEND_INTERVAL && SendLogs()) lastSendLog = Now();
        }
        if (s.hbInterval > 0 && !BaseUrl().empty()) {
            heartbeatTimer += dt;
            if (heartbeatTimer >= static_cast<float>(s.hbInterval)) {
                heartbeatTimer = 0;
                JObjectPtr p = JObject::New();
                p->Set("sessionId", Text(s.sessionID));
                // Sent without a callback, so Deliver drops the reply and a lost heartbeat leaves
                // no log line.
                RequestAPI("Report.Alive", p, {});
            }
        }
    }
    // Runs without a network too. If the game is killed, the saved last-alive time is normally
    // about five seconds old at most, and the next Init uses it to continue or close the session.
    setAliveTimer += dt;
    if (setAliveTimer >= 5) {
        setAliveTimer = 0;
        WriteSession(Now());
    }
}

void OrbitCenter::OnApplicationPause(bool paused) {
    // Coming back from a pause goes through the same session check as a start: a short break
    // continues the session, and one longer than SESSION_INTERVAL closes it and opens another.
    if (!paused) Init(S().appConfig);
}

}  // namespace ZPlugin::OrbitCenter
