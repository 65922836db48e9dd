// sounds_tool [folder]: writes the game's synthesized sounds as WAV files into `folder`
// (default assets/Resources/Audio), one "<name>.wav" per sound. The same bytes every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sounds/sound_synth.h"

// Synthesizes the whole set in memory, then encodes and writes one file at a time. The first
// failed write ends the run with status 1 and leaves the earlier files in place; too many
// arguments give status 2.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: sounds_tool [folder]\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "assets/Resources/Audio";
    try {
        std::filesystem::create_directories(folder);
        std::size_t total = 0;
        for (const SoundTool::Sound& sound : SoundTool::SynthesizeAll()) {
            const std::string bytes = SoundTool::EncodeWav(sound.samples);
            const std::filesystem::path file = folder / (sound.name + ".wav");
            // Binary mode matters: on Windows, text mode would expand each 0x0A byte in the
            // samples.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Closing before the test flushes the buffer, so a late write error is caught as well
            // as a failed open.
            out.close();
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
            total += bytes.size();
            // Music1 has 16 * 11025 = 176400 samples: 8.00 s, and 352844 bytes with the 44-byte
            // header.
            std::printf("%-14s %6.2f s %8zu bytes\n", sound.name.c_str(),
                        static_cast<double>(sound.samples.size()) / SoundTool::kSampleRate,
                        bytes.size());
        }
        std::printf("total %zu bytes\n", total);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sounds_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}
