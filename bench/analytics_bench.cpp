// Analytics client benchmarks, headless, against the engine's fake transport:
// - AddLog of 10,000 events, each an atomic rewrite (flushed) of its file of up to 50 events:
//   per event, goal under 1 ms; once with the data folder on the disk's file system and once on
//   tmpfs (/dev/shm), whose flushes cost nothing, which gives the share of the flushes;
// - the flush of those 10,000 events: 200 uploads answered at once, frames 1 s apart with the
//   wall clock 6 s further each time: the client's whole time (read, JSON, deflate, request,
//   reply, file work), goal under 1 s;
// - raw DEFLATE of one 50-event batch.
//
//   build/default/bench/analytics_bench
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request_manager.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/device.h"
#include "engine/platform/preference_store.h"
#include "json/json_writer.h"
#include "services/analytics/orbit_center.h"
#include "services/analytics/orbit_files.h"
#include "services/analytics/raw_deflate.h"
#include "services/service_settings.h"

namespace AnalyticsBench {

namespace fs = std::filesystem;
using ZPlugin::Data::Json::JObject;
using ZPlugin::OrbitCenter::OrbitCenter;

constexpr int kEvents = 10'000;
// In seconds: World multiplies it by 1000 for its millisecond clock, while the deflate batch
// writes it as it is.
constexpr std::int64_t kStart = 1'800'000'000;

// Fixed answers, so the identity data does not vary from one run to the next.
class Identity : public ZPlugin::OrbitCenter::OrbitConfig {
public:
    std::string AppID() const override { return "5B0F7C19E3A84D6F92C1B7E0A4D35F8C"; }
    std::string UDID() const override { return "0123456789abcdef0123456789abcdef"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "12.-1"; }
    ZPlugin::Data::Json::JObjectPtr DeviceInfo() const override {
        return JObject::OptParse(R"({"os":"linux","model":"pc","lang":"en"})");
    }
};

/// A headless world with the client started over `folder` (emptied first).
struct World {
    Engine::ManualWallClock clock{kStart * 1000};
    Engine::PreferenceStore prefs;
    Engine::HeadlessRunner runner;
    // Not owned: points into the transport that the request manager takes over, so it is usable
    // only while that manager lives.
    Engine::FakeWebTransport* fake = nullptr;
    std::shared_ptr<Engine::WebRequestManager> web;
    Engine::Log::Capture quiet;

    // The comma expression runs Prepare before prefs is constructed, so the folders exist and the
    // persistent data path is set before the store or the client is created. Pass keepFiles to
    // start over events that are already recorded.
    explicit World(const fs::path& folder, bool keepFiles = false)
        : prefs((Prepare(folder, keepFiles), folder / "prefs.json")) {
        Engine::WallClock::SetCurrent(&clock);
        Services::ServiceSettings::Reset();
        Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", "https://orbit.test");
        // The client is reached through static calls, so state left by an earlier World has to go
        // before this one is wired up. Init comes last, when the clock, settings, preferences and
        // transport are all in place.
        OrbitCenter::ResetForTests();
        OrbitCenter::UseOldPreferences(&prefs);
        auto transport = std::make_unique<Engine::FakeWebTransport>();
        // Taken before the move below, which leaves transport empty.
        fake = transport.get();
        // Answers each request at once with status 200 and the same small JSON body, so no network
        // time enters the results.
        fake->SetResponder([](const Engine::WebRequest&) -> std::optional<Engine::WebResponse> {
            const std::string reply = R"({"P":{"hbTime":0}})";
            return Engine::WebResponse{{}, 200, {reply.begin(), reply.end()}};
        });
        web = std::make_shared<Engine::WebRequestManager>(
            [] { return Engine::Time::realtimeSinceStartupAsDouble(); }, std::move(transport));
        Engine::WebRequestManager::Install(web);
        // The slot holds its own reference to the manager. Polling happens only when the runner
        // steps a frame.
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "web", [w = web] { w->Poll(); });
        OrbitCenter::Init(std::make_shared<Identity>());
    }
    // Runs before the members are destroyed, so the globals let go of clock and prefs while both
    // still exist. It also clears the reachability override, which is why callers set that again
    // before each World.
    ~World() {
        Engine::WebRequestManager::Install(nullptr);
        OrbitCenter::ResetForTests();
        OrbitCenter::UseOldPreferences(nullptr);
        Engine::WallClock::SetCurrent(nullptr);
        Engine::Network::SetReachability(std::nullopt);
    }

    static int Prepare(const fs::path& folder, bool keepFiles) {
        if (!keepFiles) fs::remove_all(folder);
        fs::create_directories(folder / "data");
        Engine::DataPaths::SetPersistentDataPath(folder / "data");
        return 0;
    }
};

// The process id in the name keeps two runs at the same time out of each other's files.
fs::path Folder(bool tmpfs) {
    const fs::path base = tmpfs ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("analytics_bench_" + std::to_string(::getpid()));
}

// Names the file system by the type number statfs reports, for the benchmark's label. If the
// temporary directory is itself on tmpfs, the Arg 0 row reads "tmpfs" as well, and the two rows
// then compare like with like.
std::string FileSystemName(const fs::path& path) {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return "?";
    switch (info.f_type) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        default:
            return "other";
    }
}

// Records events through SetAccount with a different user each time, "user-0" to "user-9999" for
// the full count. Each sample is computed before push_back runs, so growth of the vector stays out
// of it, though it does count towards the benchmark's total time.
void RecordEvents(int count, std::vector<double>* micros = nullptr) {
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        OrbitCenter::SetAccount("user-" + std::to_string(i), "none");
        if (micros)
            micros->push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
    }
}

// Arg 0: the data folder on the disk's file system; 1: on tmpfs.
void BM_AddLog(benchmark::State& state) {
    const fs::path folder = Folder(state.range(0) == 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> micros;
        {
            // Set before World starts the client, so that it is offline from Init on and the
            // events stay in their files.
            Engine::Network::SetReachability(Engine::NetworkReachability::NotReachable);
            World world(folder);
            state.ResumeTiming();
            RecordEvents(kEvents, &micros);
            // Paused inside the block, so that tearing the World down is not timed.
            state.PauseTiming();
        }
        // A full sort is not needed: nth_element puts the right value at index 5000 of the 10,000,
        // the upper of the two middle ones.
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        state.counters["median_us_per_event"] = micros[micros.size() / 2];
        // The library expects a running timer at the end of an iteration, hence the resume with
        // nothing left to measure.
        state.ResumeTiming();
    }
    state.SetLabel(FileSystemName(folder.parent_path()));
    state.SetItemsProcessed(state.iterations() * kEvents);
    fs::remove_all(folder);
}
// One iteration is enough, as it already yields 10,000 samples.
BENCHMARK(BM_AddLog)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 10,000 events are recorded once (on tmpfs, untimed) and copied in before each run.
void BM_FlushUploads(benchmark::State& state) {
    const fs::path folder = Folder(state.range(0) == 1);
    // Lies beside the working folder, not in it, so clearing that folder between runs leaves the
    // recorded events alone.
    const fs::path stock = Folder(true).string() + "_stock";
    {
        Engine::Network::SetReachability(Engine::NetworkReachability::NotReachable);
        World world(stock);
        RecordEvents(kEvents);
    }
    int uploads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run uses up its event files. The old folder goes first because fs::copy with only
        // the recursive option fails on files that already exist.
        fs::remove_all(folder);
        fs::copy(stock, folder, fs::copy_options::recursive);
        {
            Engine::Network::SetReachability(
                Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
            // keepFiles must be true here, or Prepare would delete the events just copied in.
            World world(folder, true);
            state.ResumeTiming();
            int frames = 0;
            // Ends once no event file is left. The limit of 400 frames, twice the 200 uploads
            // expected, stops a run whose queue does not drain. The directory listing in the
            // condition is part of the measured time.
            for (; frames < 400 && !ZPlugin::OrbitCenter::OrbitFiles::List("orbit/event").empty();
                 ++frames) {
                // The wall clock moves before the frame runs, so the client sees the 6 s gap
                // within that same frame.
                world.clock.Advance(6000);
                world.runner.Step(1.0);
            }
            state.PauseTiming();
            // Read while the World still owns the transport. Each run overwrites the value, so the
            // counter shows the last run's uploads.
            uploads = static_cast<int>(world.fake->Begun().size());
        }
        state.ResumeTiming();
    }
    state.counters["uploads"] = uploads;
    state.SetLabel(FileSystemName(folder.parent_path()));
    fs::remove_all(folder);
    fs::remove_all(stock);
}
BENCHMARK(BM_FlushUploads)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Builds the batch by hand, without a World, and serialises it once before the loop: only
// RawDeflate is timed. The session id and name repeat in all 50 events while the time and user
// change, which affects how well the text compresses.
void BM_DeflateBatch(benchmark::State& state) {
    ZPlugin::Data::Json::JArrayPtr logs = ZPlugin::Data::Json::JArray::New();
    for (int i = 0; i < 50; ++i) {
        auto e = JObject::New();
        e->Set("type", ZPlugin::Data::Json::JToken::Create("login"));
        e->Set("time", ZPlugin::Data::Json::JToken::Create(kStart + i));
        e->Set("sid", ZPlugin::Data::Json::JToken::Create("0123456789abcdef0123456789abcdef"));
        e->Set("uid", ZPlugin::Data::Json::JToken::Create("user-" + std::to_string(i)));
        e->Set("name", ZPlugin::Data::Json::JToken::Create("none"));
        logs->Add(e);
    }
    auto body = JObject::New();
    auto p = JObject::New();
    p->Set("logs", logs);
    p->Set("time", ZPlugin::Data::Json::JToken::Create(kStart));
    body->Set("P", p);
    const std::string text = ZPlugin::Data::Json::JsonWriter::CompactText(*body);
    std::size_t out = 0;
    for (auto _ : state) {
        std::string deflated = ZPlugin::OrbitCenter::RawDeflate(text);
        out = deflated.size();
        // Keeps the compiler from dropping the result as unused.
        benchmark::DoNotOptimize(deflated);
    }
    // Counts input bytes, so the reported throughput is that of the uncompressed text.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["in_bytes"] = static_cast<double>(text.size());
    state.counters["out_bytes"] = static_cast<double>(out);
}
BENCHMARK(BM_DeflateBatch);

}  // namespace AnalyticsBench

// Stands outside the namespace because it defines the program's main.
BENCHMARK_MAIN();
