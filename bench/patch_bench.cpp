// Patch updater benchmarks on 100 downloaded files of 256 KiB (25 MiB): verifying them against
// the local index, which runs on the main thread while the first level loads (goal: under
// 80 ms on one core), and a download run's disk side installing all 100 (per entry: the MD5
// check, a temporary file, the rename, and the index rewrite).
//
//   scripts/build default --target patch_bench && build/default/bench/patch_bench
//
// The files live in a fresh temporary data folder; the page cache is warm after the first pass.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/key_asset.h"
#include "framework/crypto/md5_util.h"
#include "framework/resources/patch_install.h"
#include "framework/resources/res_manager.h"
#include "framework/update/patch_index.h"

namespace {

namespace fs = std::filesystem;
using ZPlugin::Update::Patch;
using ZPlugin::Update::PatchIndex;
using ZPlugin::Update::ResManager;

constexpr int kFiles = 100;
constexpr std::size_t kFileBytes = 256 * 1024;

struct File {
    std::string name;
    std::string bytes;
    std::string md5;
};

// A data folder, development key material and 100 files' contents.
class PatchWorld {
public:
    PatchWorld()
        : root_(fs::temp_directory_path() / ("patch_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        Engine::DataPaths::SetPersistentDataPath(root_);
        ZPlugin::Security::SetKeyAssetLoader(
            [](std::string_view name) -> std::optional<ZPlugin::Security::KeyMaterial> {
                if (name == "DESKey") return ZPlugin::Security::KeyMaterial{"12345678", "abcdefgh"};
                return std::nullopt;
            });
        std::uint64_t seed = 0x9e3779b97f4a7c15ull;
        for (int i = 0; i < kFiles; ++i) {
            File file;
            file.name = "Prefabs_!_Cars_!_Car" + std::to_string(i);
            file.bytes.resize(kFileBytes);
            for (char& c : file.bytes) {
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                c = static_cast<char>(seed >> 56);
            }
            file.md5 = ZPlugin::Security::MD5Util::GetMD5(file.bytes);
            index_.UpdatePatch(file.name, Patch(1, static_cast<float>(kFileBytes), file.md5));
            files_.push_back(std::move(file));
        }
        index_.Version = 1;
    }
    ~PatchWorld() {
        ZPlugin::Security::SetKeyAssetLoader({});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const std::vector<File>& Files() const { return files_; }
    PatchIndex& Index() { return index_; }
    Engine::HeadlessRunner& Runner() { return runner_; }

private:
    fs::path root_;
    Engine::HeadlessRunner runner_;
    std::vector<File> files_;
    PatchIndex index_;
};

void BM_VerifyPatches(benchmark::State& state) {
    PatchWorld world;
    ZPlugin::Update::PatchInstall install(ResManager::FullDownloadDir());
    for (const File& file : world.Files())
        install.Install(file.name, file.bytes, file.md5);
    ResManager::Ins().ReadDownloadDir();
    for (auto _ : state) {
        auto repair = world.Index().VerifyPatches();
        if (!repair.empty()) state.SkipWithError("installed files do not verify");
        benchmark::DoNotOptimize(repair);
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_VerifyPatches)->Unit(benchmark::kMillisecond);

void BM_InstallRun(benchmark::State& state) {
    PatchWorld world;
    ZPlugin::Update::PatchInstall install(ResManager::FullDownloadDir());
    PatchIndex local;
    for (auto _ : state) {
        for (const File& file : world.Files()) {
            const std::string failure = install.Install(file.name, file.bytes, file.md5);
            if (!failure.empty()) state.SkipWithError(failure.c_str());
            local.UpdatePatch(file.name, *world.Index().Patches.Find(file.name));
            local.WriteToFile(install);
        }
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_InstallRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
