// Parse and compact-write speed of our JSON documents beside other JSON libraries, on the
// three reference files. Throughput is counted in bytes of the input file for both parse and
// write (our writer escapes every unit above 126, so its output may be longer). A parse is also
// timed in its two halves: building the tree, and dropping it.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "json/json_writer.h"
#include "json/jtoken.h"

namespace {

using namespace ZPlugin::Data::Json;

// Compares JSON libraries by running the same operations over the same texts. Each text is read
// from disk once, kept for the life of the process and handed out by reference, so file reading
// stays outside the timed loops. Every benchmark function fetches its text, gives up if it is
// empty, loops over one operation and reports the bytes handled. What counts as parse time depends
// on where the result is destroyed: at the end of the iteration with the clock running, or
// explicitly in one half of a paused and resumed pair.
const std::string& FileText(const char* name) {
    static std::string texts[3];
    static const char* names[3] = {"twitter", "citm_catalog", "canada"};
    for (int i = 0; i < 3; ++i) {
        if (std::string(name) != names[i]) continue;
        // An empty entry means not read yet. A file that is missing or empty leaves it so, and the
        // next call tries again.
        if (texts[i].empty()) {
            // PARKING_BENCH_DATA_DIR in the environment moves the folder (for work trees).
            const char* dir = std::getenv("PARKING_BENCH_DATA_DIR");
            // The quoted name is looked up in the environment at run time, while the bare one is a
            // macro fixed at build time and serves as the fallback. Binary mode keeps the bytes as
            // they are on disk, so size() is the file's size.
            std::ifstream in(
                std::string(dir ? dir : PARKING_BENCH_DATA_DIR) + "/json/" + name + ".json",
                std::ios::binary);
            texts[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts[i];
    }
    // An unknown name gives an empty text too, which Ready reports in the same way as a missing
    // file.
    static const std::string none;
    return none;
}

// Callers must return on false, before any set-up parse runs on the empty text.
bool Ready(benchmark::State& state, const std::string& text) {
    if (!text.empty()) return true;
    state.SkipWithError("bench file missing (../shared/bench-data/json/)");
    return false;
}

// The tree goes out of scope inside the timed iteration, so this row covers both building and
// dropping it; OursBuild and OursTeardown split the two.
void OursParse(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        JTokenPtr t = JToken::Parse(text);
        benchmark::DoNotOptimize(t.get());
    }
    // Total bytes over all iterations: 10 passes over a text of 1,000,000 bytes count as
    // 10,000,000.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Building the tree only: each tree is dropped with the clock stopped.
void OursBuild(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        JTokenPtr t = JToken::Parse(text);
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        // Must come before the clock resumes. Left to the end of the scope, the drop would be
        // timed.
        t.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Dropping the tree only.
void OursTeardown(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        state.PauseTiming();
        JTokenPtr t = JToken::Parse(text);
        state.ResumeTiming();
        t.reset();
        // Tells the compiler that memory may be observed here, so the writes made by the teardown
        // count as needed work.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void OursWrite(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    // Parsed once outside the loop, so only the writing is timed.
    JTokenPtr t = JToken::Parse(text);
    for (auto _ : state) {
        // The output string is allocated and freed in each pass, and both are part of the time.
        std::string out = t->ToString();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RapidParse(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        // A new document per pass starts with an empty memory pool, so the cost of getting and
        // freeing that memory is in the time.
        rapidjson::Document d;
        d.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(&d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RapidBuild(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        // Held by pointer so that it can be destroyed while the clock is stopped; a local document
        // would be destroyed at the end of the scope, after timing has resumed.
        auto* d = new rapidjson::Document;
        d->Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(d);
        state.PauseTiming();
        delete d;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RapidTeardown(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        state.PauseTiming();
        auto* d = new rapidjson::Document;
        d->Parse(text.c_str(), text.size());
        state.ResumeTiming();
        // The default allocator is a pool, so this frees whole blocks rather than visiting each
        // value.
        delete d;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RapidWrite(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    for (auto _ : state) {
        // Starts empty in each pass, so the buffer's growth is timed, as it is for the writers
        // that return a new string.
        rapidjson::StringBuffer sb;
        rapidjson::Writer<rapidjson::StringBuffer> w(sb);
        d.Accept(w);
        benchmark::DoNotOptimize(sb.GetString());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Like the other parse rows that build a tree, this includes destroying the value at the end of
// each iteration.
void NlohmannParse(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(&j);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void NlohmannWrite(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    nlohmann::json j = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = j.dump();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// simdjson's DOM, with one parser kept across documents as its users do.
void SimdjsonParse(benchmark::State& state, const char* file) {
    const std::string& text = FileText(file);
    if (!Ready(state, text)) return;
    // simdjson reads a little past the end of its input, so the text is copied once into a buffer
    // with spare bytes. The copy is made before the clock starts.
    simdjson::padded_string padded(text);
    // The parser owns the memory of the parsed document, and each parse reuses it. The element is
    // only a handle into it, valid until the next parse, so no tree is freed per pass.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        // The parse returns a value or an error; get() stores the value in doc and hands back the
        // error code.
        if (parser.parse(padded).get(doc) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson failed");
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Registers eleven rows for one file. The argument serves both as the row's suffix and, turned
// into a string, as the name given to FileText, so it must match an entry in its list. Building
// and dropping are split only for our library and RapidJSON.
#define JSON_BENCH(file)                                                          \
    BENCHMARK_CAPTURE(OursParse, file, #file)->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(RapidParse, file, #file)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(NlohmannParse, file, #file)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(SimdjsonParse, file, #file)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(OursBuild, file, #file)->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(OursTeardown, file, #file)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(RapidBuild, file, #file)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(RapidTeardown, file, #file)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(OursWrite, file, #file)->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(RapidWrite, file, #file)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(NlohmannWrite, file, #file)->Unit(benchmark::kMillisecond);

// The macro already ends in a semicolon, so its uses have none. Three files give 33 rows.
JSON_BENCH(twitter)
JSON_BENCH(citm_catalog)
JSON_BENCH(canada)

}  // namespace

BENCHMARK_MAIN();
