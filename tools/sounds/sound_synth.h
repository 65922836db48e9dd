// The game's sounds, made by code: the effects the game plays ("Audio/getPoint", "Audio/Crash",
// "Audio/EatCoin", "Audio/btndown", "Audio/PassSuccess", "Audio/BigRewardGet") and three short
// music loops ("Audio/Music1" to "Audio/Music3"), as small mono 16-bit WAV files at 22050 Hz.
//
// Every run gives the same bytes: noise comes from a fixed-seed generator, and the maths uses
// only the basic operations (our own sine and exponential instead of the C library's), so no
// platform's rounding can change a sample. The loops mix each note's tail back into the start,
// so they repeat without a seam.
//
// Header only, so the sounds tool and the game's tests share one copy.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace SoundTool {

inline constexpr int kSampleRate = 22050;

/// One sound: its resource name below "Audio/" and its samples in [-32767, 32767].
struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;
};

namespace detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

/// sin(2 pi x) from basic operations only: reduced to a quarter turn, then a Taylor series.
inline double Sin2Pi(double x) {
    x -= std::floor(x);      // [0, 1)
    if (x >= 0.5) x -= 1.0;  // [-0.5, 0.5)
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;  // [-0.25, 0.25]
    const double a = 2.0 * kPi * x;
    const double a2 = a * a;
    double term = a, sum = a;
    for (int n = 1; n <= 6; ++n) {
        term *= -a2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

/// e^x from basic operations only: x = n ln 2 + r with r in [0, ln 2), then a Taylor series.
inline double Exp(double x) {
    if (x < -700.0) return 0.0;
    const double n = std::floor(x / kLn2);
    const double r = x - n * kLn2;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 16; ++k) {
        term *= r / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double Note(double midi) {
    return 440.0 * Exp((midi - 69.0) / 12.0 * kLn2);
}

/// A fixed-seed noise source (xorshift32) with values in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

/// A mixing buffer. A looping buffer wraps what runs past its end back to the start.
class Buffer {
public:
    Buffer(double seconds, bool loop)
        : data_(static_cast<std::size_t>(seconds * kSampleRate + 0.5), 0.0), loop_(loop) {}
    explicit Buffer(std::size_t samples, bool loop) : data_(samples, 0.0), loop_(loop) {}

    std::size_t size() const { return data_.size(); }
    void Add(long index, double value) {
        const long n = static_cast<long>(data_.size());
        if (loop_) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        data_[static_cast<std::size_t>(index)] += value;
    }
    const std::vector<double>& data() const { return data_; }

private:
    std::vector<double> data_;
    bool loop_;
};

inline long At(double seconds) {
    return static_cast<long>(std::floor(seconds * kSampleRate + 0.5));
}

/// A short linear fade-in, so no tone starts with a click.
inline double Attack(double t, double attack) {
    return t < attack ? t / attack : 1.0;
}

/// 1, falling to 0 over the last 10 ms of `n` samples, so no sound stops with a click.
inline double Tail(long i, long n) {
    const long fade = std::min(n, At(0.01));
    return i > n - fade ? static_cast<double>(n - i) / fade : 1.0;
}

/// One partial: amplitude `amp`, exponential decay time `tau`, linear fade-in `attack`, cut
/// (with a short fade-out) after `length` seconds.
inline void Partial(Buffer& b, double start, double freq, double amp, double tau, double attack,
                    double length) {
    // A partial near or above half the sample rate would fold back as a wrong pitch.
    if (freq >= 0.45 * kSampleRate) return;
    const long n = At(length);
    const long from = At(start);
    double phase = 0.0;
    const double step = freq / kSampleRate;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = Attack(t, attack) * Exp(-t / tau) * Tail(i, n);
        b.Add(from + i, amp * env * Sin2Pi(phase));
        phase += step;
    }
}

/// A bell: a bright, quickly fading tone with a slightly inharmonic shimmer.
inline void Bell(Buffer& b, double start, double freq, double amp, double length) {
    Partial(b, start, freq, amp, length * 0.35, 0.003, length);
    Partial(b, start, freq * 2.0, amp * 0.35, length * 0.2, 0.002, length);
    Partial(b, start, freq * 3.01, amp * 0.12, length * 0.12, 0.002, length);
    Partial(b, start, freq * 4.17, amp * 0.06, length * 0.08, 0.002, length);
}

/// A soft plucked tone for melodies.
inline void Pluck(Buffer& b, double start, double freq, double amp, double length) {
    Partial(b, start, freq, amp, length * 0.45, 0.006, length);
    Partial(b, start, freq * 2.0, amp * 0.22, length * 0.25, 0.005, length);
    Partial(b, start, freq * 3.0, amp * 0.07, length * 0.15, 0.005, length);
}

/// A round bass note.
inline void Bass(Buffer& b, double start, double freq, double amp, double length) {
    Partial(b, start, freq, amp, length * 0.6, 0.012, length);
    Partial(b, start, freq * 2.0, amp * 0.2, length * 0.3, 0.010, length);
}

/// A pad note: slow swell, held, slow release; two voices a little apart for warmth.
inline void Pad(Buffer& b, double start, double freq, double amp, double length) {
    const long n = At(length);
    const long from = At(start);
    const double rise = 0.35, fall = 0.45;
    double p1 = 0.0, p2 = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = Attack(t, rise);
        const double left = length - t;
        if (left < fall) env *= left / fall;
        b.Add(from + i, amp * env * (0.6 * Sin2Pi(p1) + 0.4 * Sin2Pi(p2)));
        p1 += freq / kSampleRate;
        p2 += freq * 1.003 / kSampleRate;
    }
}

/// A soft kick: a sine falling from `high` to `low` Hz.
inline void Kick(Buffer& b, double start, double amp, double high = 110.0, double low = 45.0) {
    const long n = At(0.25);
    const long from = At(start);
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = low + (high - low) * Exp(-t / 0.04);
        b.Add(from + i, amp * Attack(t, 0.002) * Exp(-t / 0.09) * Tail(i, n) * Sin2Pi(phase));
        phase += f / kSampleRate;
    }
}

/// A soft hi-hat: high-passed noise with a very short decay.
inline void Hat(Buffer& b, double start, double amp, Noise& noise) {
    const long n = At(0.08);
    const long from = At(start);
    double low = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = noise.Next();
        low += 0.35 * (x - low);
        b.Add(from + i, amp * Exp(-t / 0.018) * Tail(i, n) * (x - low));
    }
}

/// Scales to a peak of `peak` (of full scale) and quantizes to 16 bits.
inline std::vector<std::int16_t> Finish(const Buffer& b, double peak) {
    double max = 0.0;
    for (double v : b.data())
        max = std::max(max, std::fabs(v));
    const double scale = max > 0.0 ? peak / max : 0.0;
    std::vector<std::int16_t> out;
    out.reserve(b.size());
    for (double v : b.data()) {
        double s = std::floor(v * scale * 32767.0 + 0.5);
        s = std::clamp(s, -32767.0, 32767.0);
        out.push_back(static_cast<std::int16_t>(s));
    }
    return out;
}

// --- the effects ------------------------------------------------------------------------------

/// A car reaches its end: a light two-note chime going up a fifth.
inline Sound GetPoint() {
    Buffer b(0.55, false);
    Bell(b, 0.00, Note(76), 0.8, 0.30);  // E5
    Bell(b, 0.09, Note(83), 0.9, 0.45);  // B5
    return {"getPoint", Finish(b, 0.85)};
}

/// A crash: a soft low thump under a short burst of darkened noise.
inline Sound Crash() {
    Buffer b(0.6, false);
    Kick(b, 0.0, 1.0, 140.0, 40.0);
    Noise noise(0x5EED01u);
    double low = 0.0, lower = 0.0;
    const long n = At(0.5);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        low += 0.1 * (noise.Next() - low);
        lower += 0.3 * (low - lower);
        b.Add(i, 2.4 * Attack(t, 0.004) * Exp(-t / 0.11) * Tail(i, n) * lower);
    }
    // A faint rattle of loose parts after the hit.
    for (int k = 0; k < 4; ++k)
        Hat(b, 0.05 + 0.07 * k, 0.25 - 0.05 * k, noise);
    return {"Crash", Finish(b, 0.8)};
}

/// A coin: the classic quick "ding" up a fourth.
inline Sound EatCoin() {
    Buffer b(0.4, false);
    Bell(b, 0.00, Note(83), 0.7, 0.08);  // B5
    Bell(b, 0.06, Note(88), 0.9, 0.34);  // E6
    return {"EatCoin", Finish(b, 0.8)};
}

/// A button press: a short soft pop.
inline Sound BtnDown() {
    Buffer b(0.09, false);
    const long n = At(0.09);
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = 520.0 + 500.0 * Exp(-t / 0.012);
        b.Add(i, Attack(t, 0.0015) * Exp(-t / 0.018) * Tail(i, n) * Sin2Pi(phase));
        phase += f / kSampleRate;
    }
    return {"btndown", Finish(b, 0.7)};
}

/// A level won: a bright rising arpeggio landing on a held chord.
inline Sound PassSuccess() {
    Buffer b(1.6, false);
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        Pluck(b, 0.11 * i, Note(notes[i]), 0.6, 0.5);
    for (int m : {72, 76, 79, 84})
        Bell(b, 0.46, Note(m), 0.35, 1.1);
    Bell(b, 0.46, Note(91), 0.2, 0.9);  // G6 sparkle on top
    Bass(b, 0.46, Note(48), 0.5, 1.1);
    return {"PassSuccess", Finish(b, 0.85)};
}

/// A reward: a quick glittering run upwards and a shimmering chord.
inline Sound BigRewardGet() {
    Buffer b(1.4, false);
    const int run[] = {79, 83, 86, 91, 95, 98};  // G5 B5 D6 G6 B6 D7
    for (int i = 0; i < 6; ++i)
        Bell(b, 0.05 * i, Note(run[i]), 0.45, 0.3);
    for (int m : {67, 71, 74, 79})
        Pad(b, 0.28, Note(m), 0.22, 1.1);
    Noise noise(0x5EED02u);
    for (int k = 0; k < 10; ++k)
        Bell(b, 0.3 + 0.08 * k, Note(96 + (k * 5) % 12), 0.12, 0.2);
    Kick(b, 0.28, 0.3, 120.0, 60.0);
    Hat(b, 0.28, 0.2, noise);
    return {"BigRewardGet", Finish(b, 0.85)};
}

// --- the music loops --------------------------------------------------------------------------

/// A chord of the loops: bass note and three pad notes (MIDI numbers).
struct Chord {
    int bass;
    int pad[3];
};

/// One music loop: four bars of four beats over four chords, a melody of one note per half beat
/// (0 rests) and soft drums. `beat` is the beat length in samples, so the loop is exactly 16
/// beats long.
struct LoopScore {
    const char* name;
    long beat;
    Chord chords[4];
    int melody[32];
    std::uint32_t seed;
    bool swingHats;
};

inline Sound Loop(const LoopScore& score) {
    Buffer b(static_cast<std::size_t>(score.beat * 16), true);
    const double beatSec = static_cast<double>(score.beat) / kSampleRate;
    Noise noise(score.seed);
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beatSec;
        const Chord& c = score.chords[bar];
        Bass(b, barStart, Note(c.bass), 0.55, 2.0 * beatSec);
        Bass(b, barStart + 2 * beatSec, Note(c.bass), 0.45, 2.0 * beatSec);
        for (int m : c.pad)
            Pad(b, barStart, Note(m), 0.12, 4.0 * beatSec);
        for (int k = 0; k < 4; ++k) {
            const double at = barStart + k * beatSec;
            if (k % 2 == 0) Kick(b, at, 0.35);
            Hat(b, at + (score.swingHats ? 0.58 : 0.5) * beatSec, 0.10, noise);
        }
    }
    for (int i = 0; i < 32; ++i) {
        if (score.melody[i] == 0) continue;
        Pluck(b, i * 0.5 * beatSec, Note(score.melody[i]), 0.32, 1.2 * beatSec);
    }
    return {score.name, Finish(b, 0.55)};
}

inline const LoopScore kLoops[] = {
    // Bright and easy, in C: C, A minor, F, G; 120 beats a minute.
    {"Music1",
     11025,
     {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}},
     {72, 0, 76, 79, 76, 0,  74, 72, 69, 0, 72, 76, 74, 0,  72, 0,
      69, 0, 72, 77, 76, 74, 72, 0,  71, 0, 74, 79, 77, 76, 74, 0},
     0x5EED11u,
     false},
    // Calm, in F: F, G, E minor, A minor, with a little swing.
    {"Music2",
     12000,
     {{41, {57, 60, 65}}, {43, {59, 62, 67}}, {40, {55, 59, 64}}, {45, {57, 60, 64}}},
     {77, 0, 0, 76, 74, 0, 72, 0, 74, 0, 0,  76, 79, 0, 74, 0,
      76, 0, 0, 74, 71, 0, 67, 0, 72, 0, 71, 72, 76, 0, 0,  0},
     0x5EED12u,
     true},
    // Dreamy and slower, in A minor: A minor, F, C, G.
    {"Music3",
     13230,
     {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}},
     {76, 0, 72, 0, 69, 0, 72, 76, 77, 0, 76, 0, 72, 0, 0, 0,
      79, 0, 76, 0, 72, 0, 76, 79, 74, 0, 71, 0, 67, 0, 0, 0},
     0x5EED13u,
     false},
};

inline void PutU16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFFu);
    s += static_cast<char>((v >> 8) & 0xFFu);
}
inline void PutU32(std::string& s, std::uint32_t v) {
    PutU16(s, v & 0xFFFFu);
    PutU16(s, v >> 16);
}

}  // namespace detail

/// Every sound, in a fixed order.
inline std::vector<Sound> SynthesizeAll() {
    using namespace detail;
    std::vector<Sound> all = {GetPoint(), Crash(),       EatCoin(),
                              BtnDown(),  PassSuccess(), BigRewardGet()};
    for (const LoopScore& score : kLoops)
        all.push_back(Loop(score));
    return all;
}

/// A mono 16-bit PCM WAV file.
inline std::string EncodeWav(const std::vector<std::int16_t>& samples, int rate = kSampleRate) {
    using detail::PutU16;
    using detail::PutU32;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s = "RIFF";
    PutU32(s, 36 + dataSize);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);  // PCM
    PutU16(s, 1);  // mono
    PutU32(s, static_cast<std::uint32_t>(rate));
    PutU32(s, static_cast<std::uint32_t>(rate * 2));
    PutU16(s, 2);   // block size
    PutU16(s, 16);  // bits per sample
    s += "data";
    PutU32(s, dataSize);
    s.reserve(s.size() + dataSize);
    for (std::int16_t v : samples)
        PutU16(s, static_cast<std::uint16_t>(v));
    return s;
}

}  // namespace SoundTool
