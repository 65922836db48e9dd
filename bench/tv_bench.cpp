// The TV edition's main-thread hitches: the QR texture of the longest address a code shows
// (1024 bytes), and decoding a house ad's picture at the sizes a TV box meets (a 1920 x 1080 JPEG
// and a 2048 x 2048 PNG, the largest the ads accept). One arrow move is focus_bench's.
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "tests/services/ads/jpeg_bytes.h"
#include "ui/qr/qr_generator.h"

namespace {

// A picture with detail everywhere (a gradient under noise), so the codecs do real work.
std::vector<std::uint8_t> Pixels(int w, int h, int channels, int noiseShift) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * channels);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < px.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        px[i] = static_cast<std::uint8_t>((i / channels % w) * 255 / w / 2 + (seed >> noiseShift));
    }
    return px;
}

std::string Jpeg(int w, int h) {
    std::vector<std::uint8_t> px = Pixels(w, h, 3, 25);
    return QuillTest::JpegBytes(
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24),
        16 << 20);
}

std::string Png(int w, int h) {
    // Lighter noise than the JPEG's: a flat picture, as house-ad PNGs tend to be.
    const std::vector<std::uint8_t> px = Pixels(w, h, 4, 31);
    Engine::Texture2D t(w, h);
    std::vector<Engine::Color32> colors(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = {px[i * 4], px[i * 4 + 1], px[i * 4 + 2], 255};
    t.SetPixels32(colors);
    return t.EncodeToPNG();
}

void BM_QRTextureOf1024Bytes(benchmark::State& state) {
    std::string url = "https://ads.example.test/app?id=7&ref=";
    url.resize(1024, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPlugin::QR::QRGenerator::EncodeString(url, Engine::Color::Black(),
                                                                        Engine::Color::White()));
}
BENCHMARK(BM_QRTextureOf1024Bytes)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg1920x1080(benchmark::State& state) {
    const std::string bytes = Jpeg(1920, 1080);
    state.counters["KiB"] = static_cast<double>(bytes.size()) / 1024;
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Texture2D::Decode(bytes, 2048));
}
BENCHMARK(BM_DecodeJpeg1920x1080)->Unit(benchmark::kMillisecond);

void BM_DecodePng2048x2048(benchmark::State& state) {
    const std::string bytes = Png(2048, 2048);
    state.counters["KiB"] = static_cast<double>(bytes.size()) / 1024;
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Texture2D::Decode(bytes, 2048));
}
BENCHMARK(BM_DecodePng2048x2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
