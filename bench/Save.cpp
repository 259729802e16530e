// Cost of saving the largest record a player can have (50 cars, 30 stickers each with long texts,
// everything owned; tests/game/SystemsAndManagers/SaveSystem/MaximalRecord.h).
//
// BM_SaveMainThreadShare: what a save asked for at a scene load (AsyncSave) costs the main thread,
// with the previous save's task done (argument 0) or still writing (argument 1). Goal: at most
// 0.5 ms in both cases: the lock is never held across the cipher or a write.
//
// BM_SaveAgainstBaseline: the whole save (SaveLocal: the record's JSON text, the cipher and both
// files written through a temporary file) side by side with a baseline that writes the same bytes
// with the JSON library's dump, OpenSSL's AES and Base64, and write/fsync/rename. Counters: the two
// medians' ratio "ratio" (goal: at most 1.5), and each side's milliseconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/game/SystemsAndManagers/SaveSystem/MaximalRecord.h"
#include "../tests/game/SystemsAndManagers/SaveSystem/SaveWorld.h"
#include "SystemsAndManagers/SaveSystem/SaveRecordJson.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct MaximalSave {
    save_testing::SaveWorld w;
    MaximalSave() {
        w.LogIn(LoginInfo::LoginMethod::Guest, "");
        save_testing::FillMaximal(*SaveSystem::PlayerData());
        w.Settle();
    }
};

// What the baseline does with the same bytes: AES-128-CBC and Base64 with OpenSSL, then the file
// written through a temporary file, synced and renamed over the old one, and the folder synced.
std::string Encipher(const std::string& plain, const std::string& key, const std::string& iv) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> out(plain.size() + 16);
    int n = 0, last = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    std::string base64(4 * ((static_cast<size_t>(n + last) + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), out.data(), n + last);
    base64.resize(static_cast<size_t>(length));
    return base64;
}

void WriteThroughTemporary(const std::filesystem::path& path, const std::string& bytes) {
    const std::string tmp = path.string() + ".bench";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        throw std::runtime_error("baseline write failed");
    ::close(fd);
    std::filesystem::rename(tmp, path);
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

void BM_SaveMainThreadShare(benchmark::State& state) {
    MaximalSave save;
    const bool previousStillWriting = state.range(0) != 0;
    for (auto _ : state) {
        if (previousStillWriting) SaveSystem::AsyncSave();
        const auto start = Clock::now();
        SaveSystem::AsyncSave();
        state.SetIterationTime(Seconds(start));
        engine::TaskPool::WaitIdle();
        save.w.world.Step();
    }
    state.counters["KB"] = static_cast<double>(save_testing::ReadFile(save.w.DataFile()).size()) / 1024;
}
BENCHMARK(BM_SaveMainThreadShare)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("previousStillWriting")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The part of the main thread's share that grows with the record: the copy of its values, into
// the memory of the last copy as a save takes it (the cars in parts, on the job system's workers and
// this thread). Counters: its eight-byte tokens and the kilobytes of text.
void BM_RecordCopy(benchmark::State& state) {
    MaximalSave save;
    SaveRecordJson::Tape tape;
    for (auto _ : state) {
        tape = SaveRecordJson::Tape::Of(*SaveSystem::PlayerData(), std::move(tape));
        benchmark::DoNotOptimize(&tape);
    }
    state.counters["tokens"] = static_cast<double>(tape.tokens());
    state.counters["textKB"] = static_cast<double>(tape.textBytes()) / 1024;
}
BENCHMARK(BM_RecordCopy)->Unit(benchmark::kMillisecond);

void BM_SaveAgainstBaseline(benchmark::State& state) {
    MaximalSave save;
    JsonValueConverterForSaveValues converter;
    const engine::Json tree = SaveRecordJson::WriteRecord(*SaveSystem::PlayerData(), converter);
    const engine::Json login = save.w.save->loginInfo->ToJson();
    const std::string key = EncryptionAndDecryption::SecurityKey();
    const std::string iv = EncryptionAndDecryption::SecurityIV();
    const auto folder = save.w.DataFile().parent_path() / "baseline";
    std::filesystem::create_directories(folder);
    std::vector<double> saves, baselines;
    for (auto _ : state) {
        auto start = Clock::now();
        SaveSystem::SaveLocal(true);
        saves.push_back(Seconds(start));

        start = Clock::now();
        WriteThroughTemporary(folder / "Data.json", Encipher(tree.dump(), key, iv));
        WriteThroughTemporary(folder / "LoginInfo.json", Encipher(login.dump(), key, iv));
        baselines.push_back(Seconds(start));
    }
    state.counters["save_ms"] = Median(saves) * 1e3;
    state.counters["baseline_ms"] = Median(baselines) * 1e3;
    state.counters["ratio"] = Median(saves) / Median(baselines);
}
BENCHMARK(BM_SaveAgainstBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
