// The saved-state store's costs: an encrypted read and write, against the bare nettle work a
// read needs, and the preference store's save with and without changes.
//
//   build/release/prefs_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "core/SaveSystem.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

#include <benchmark/benchmark.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// One store for the whole run, in a fresh folder under /tmp (the same disk as the player's data
// folder on this machine), opened the way the game opens it.
struct BenchStore {
    std::filesystem::path dir;
    BenchStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bd-prefs-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        std::string error;
        if (!SaveSystem::start(dir, BD_SOURCE_CONTENT_DIR, error)) {
            std::cerr << error << '\n';
            std::abort();
        }
    }
    ~BenchStore() {
        PrefStore::close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchStore& store() {
    static BenchStore s;
    return s;
}

void BM_GetInt(benchmark::State& state) {
    store();
    SPrefs::SetInt(SaveKeys::acoin, -1234567);
    for (auto _ : state) benchmark::DoNotOptimize(SPrefs::GetInt(SaveKeys::acoin));
}
BENCHMARK(BM_GetInt);

// What GetInt cannot do without: the MD5 digest of the same joined key, twice (once for the
// presence test, once for the read), and one DES-CBC decipher of the same stored value with
// the key schedule made beforehand, as the store makes it once from its settings.
struct BareWork {
    std::string joined;
    std::vector<uint8_t> cipher;
    des_ctx des{};
    std::array<uint8_t, DES_BLOCK_SIZE> iv{};

    BareWork() {
        store();
        SPrefs::SetInt(SaveKeys::acoin, -1234567);
        std::ifstream in(std::filesystem::path(BD_SOURCE_CONTENT_DIR) / "settings.json");
        const auto settings = nlohmann::json::parse(in);
        const std::string secret = settings.at("secretKey");
        joined = std::string(SaveKeys::acoin.name) + secret + DeviceId::get();
        auto bytes = [](const std::string& hex) {
            std::array<uint8_t, 8> out{};
            for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
            return out;
        };
        des_set_key(&des, bytes(settings.at("key")).data());
        iv = bytes(settings.at("iv"));

        std::array<uint8_t, MD5_DIGEST_SIZE> digest;
        md5(digest);
        std::string hex;
        for (uint8_t b : digest) {
            static constexpr char digits[] = "0123456789abcdef";
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        const std::string stored = PrefStore::getString(hex);
        if (stored.empty()) std::abort();
        cipher.resize(BASE64_DECODE_LENGTH(stored.size()));
        base64_decode_ctx b64;
        base64_decode_init(&b64);
        size_t n = cipher.size();
        base64_decode_update(&b64, &n, cipher.data(), stored.size(), stored.data());
        cipher.resize(n);
    }
    void md5(std::array<uint8_t, MD5_DIGEST_SIZE>& digest) const {
        md5_ctx ctx;
        md5_init(&ctx);
        md5_update(&ctx, joined.size(), reinterpret_cast<const uint8_t*>(joined.data()));
        md5_digest(&ctx, digest.size(), digest.data());
    }
};

void desDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// The crypto a GetInt needs, without the store around it: the storage key's MD5 (twice as the
// read is written: once for the presence test, once for the read; GetInt itself works it out
// once, the Arg(1) case) and one DES-CBC decipher of the stored value.
void BM_BareNettle(benchmark::State& state) {
    static const BareWork w;
    const int digests = static_cast<int>(state.range(0));
    std::array<uint8_t, MD5_DIGEST_SIZE> digest;
    std::vector<uint8_t> plain(w.cipher.size());
    for (auto _ : state) {
        for (int i = 0; i < digests; ++i) {
            w.md5(digest);
            benchmark::DoNotOptimize(digest);
        }
        auto iv = w.iv;
        cbc_decrypt(&w.des, desDecrypt, DES_BLOCK_SIZE, iv.data(), w.cipher.size(), plain.data(), w.cipher.data());
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareNettle)->ArgName("digests")->Arg(2)->Arg(1);

void BM_SetInt(benchmark::State& state) {
    store();
    int32_t v = 0;
    // A different value every time, so every call is a real change of the entry.
    for (auto _ : state) SPrefs::SetInt(SaveKeys::acoin, ++v);
    PrefStore::save();
}
BENCHMARK(BM_SetInt);

// The save at a hero's death: 40 encrypted entries changed since the last save.
void BM_Save40Changed(benchmark::State& state) {
    store();
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("key" + std::to_string(i));
    int32_t v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++v;
        for (const auto& k : keys) SPrefs::SetInt(k, v);
        state.ResumeTiming();
        if (!PrefStore::save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save40Changed)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SaveNothingChanged(benchmark::State& state) {
    store();
    SPrefs::SetInt(SaveKeys::mute, 1);
    PrefStore::save();
    for (auto _ : state) benchmark::DoNotOptimize(PrefStore::save());
}
BENCHMARK(BM_SaveNothingChanged)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
