// The WebSocket RPC client: a request's round trip through the loopback echo peer with frames run
// back to back (median and 99th percentile of single round trips; the peer's own time included),
// and the frame codec alone (a request written as a compact frame, a reply with 200 bytes of
// parameters parsed), plain and enciphered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/crypto/aes_util.h"
#include "json/jtoken.h"
#include "services/rpc/rpc_messages.h"
#include "services/rpc/ws_client.h"
#include "tests/services/peer_process.h"

namespace {

using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;
using ZPlugin::Data::Json::JToken;
using ZPlugin::RPC::RPCReq;
using ZPlugin::RPC::RPCResp;
using ZPlugin::RPC::WsClient;
using ZPlugin::Security::AESUtil;

const std::string kKey = "K3y-0f-16-bytes!";
const std::string kIv = "iv-0f-16-bytes!!";

// About 200 bytes of parameters, shaped like a game's message.
JObjectPtr Params() {
    return JObject::Parse(
        R"({"room":"r-1024","user":{"id":123456,"name":"player one","level":42},)"
        R"("items":[1,2,3,5,8,13,21],"text":"hello there, this is a chat line of some length",)"
        R"("flags":{"muted":false,"vip":true},"ts":1700000000123})");
}

void Codec(benchmark::State& state, bool enciphered) {
    RPCReq req(7, "Chat.Send", Params());
    req.OnResp = [](const RPCResp&) {};
    JObjectPtr reply = JObject::New();
    reply->Set("T", "Resp");
    reply->Set("ID", 7);
    reply->Set("P", Params());
    std::string replyText = reply->ToString();
    if (enciphered) replyText = AESUtil::Encrypt(replyText, kKey, kIv);
    auto shared = std::make_shared<const RPCReq>(req);
    for (auto _ : state) {
        std::string out = req.ToJson()->ToString();
        if (enciphered) out = AESUtil::Encrypt(out, kKey, kIv);
        benchmark::DoNotOptimize(out);
        std::string in = enciphered ? AESUtil::Decrypt(replyText, kKey, kIv) : replyText;
        RPCResp resp(shared, JToken::Parse(in)->AsObject());
        benchmark::DoNotOptimize(resp.Ret);
    }
}

void BM_FrameCodecPlain(benchmark::State& state) {
    Codec(state, false);
}
BENCHMARK(BM_FrameCodecPlain);

void BM_FrameCodecEnciphered(benchmark::State& state) {
    Codec(state, true);
}
BENCHMARK(BM_FrameCodecEnciphered);

// One request after another through the echo peer; each round trip is timed on its own.
void BM_RoundTrip(benchmark::State& state) {
    Testing::PeerProcess peer(std::string(PARKING_SOURCE_DIR) + "/tests/services/rpc_peer.py",
                              {"--quiet"});
    if (peer.Port() == 0) {
        state.SkipWithError("the peer did not start");
        return;
    }
    Engine::Log::Capture quiet;
    Engine::HeadlessRunner runner;
    WsClient* client = WsClient::Create();
    client->URL = "ws://127.0.0.1:" + std::to_string(peer.Port()) + "/echo";
    client->AutoPing = false;
    bool open = false;
    client->OnConnected.Add([&] { open = true; });
    client->Connect();
    for (int i = 0; i < 1000 && !open; ++i) {
        client->WaitForSocketEvents(std::chrono::milliseconds(20));
        runner.Step(0.0);
    }
    if (!open) {
        state.SkipWithError("no connection");
        return;
    }
    JObjectPtr params = Params();
    std::vector<double> micros;
    for (auto _ : state) {
        bool answered = false;
        const auto start = std::chrono::steady_clock::now();
        client->Req("Echo.Say", params, [&](const RPCResp&) { answered = true; });
        while (!answered) {
            client->WaitForSocketEvents(std::chrono::milliseconds(100));
            runner.Step(0.0);
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
