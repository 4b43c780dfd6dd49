// The cross-promotion's work on outside input: parsing the document, checking a picture's header,
// decoding a picture, and checking and writing one into the cache. All of it runs off the main
// thread; these figures say how long a worker is busy and why a frame could not afford it.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "ads/promotion/AssetDownloader.h"
#include "ads/promotion/JsonSelfAd.h"
#include "engine/render/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace {

std::string Document(int apps) {
    nlohmann::json icons = nlohmann::json::array(), list = nlohmann::json::array();
    for (int i = 0; i < apps; ++i) {
        const std::string id = "com.pz.app" + std::to_string(i);
        icons.push_back("icon" + std::to_string(i) + ".png,1," + id);
        list.push_back({{"id", id},
                        {"url", "market://details?id=" + id},
                        {"priority", 1},
                        {"title", "Game " + std::to_string(i)},
                        {"desc", "A game of cards"},
                        {"reward", 0},
                        {"portrait_pic", {"p" + std::to_string(i) + "_1.png,1", "p" + std::to_string(i) + "_2.png,2"}}});
    }
    return nlohmann::json{{"icon", icons}, {"app", list}}.dump();
}

void BM_ParseDocument(benchmark::State& state) {
    const std::string text = Document(int(state.range(0)));
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(pz::JsonSelfAd::FromJson(text, why));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseDocument)->Arg(3)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_InspectHeader(benchmark::State& state) {
    const std::string vast = testing_support::PngDeclaring(20000, 20000);
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(engine::ImageDecoder::Inspect(vast, why));
}
BENCHMARK(BM_InspectHeader);

void BM_DecodePicture(benchmark::State& state) {
    engine::ImageDecoder::InitOnce();
    const std::string picture = testing_support::PngBytes(720, 1280);
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(engine::ImageDecoder::Decode(picture, why));
    state.counters["bytes"] = double(picture.size());
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMillisecond);

// Checked, written to a temporary file, flushed to the disk and renamed into place.
void BM_StoreFile(benchmark::State& state) {
    engine::ImageDecoder::InitOnce();
    testing_support::TempDir dir;
    const std::string picture = testing_support::PngBytes(720, 1280);
    const auto target = dir / "0123456789abcdef0123456789abcdef";
    for (auto _ : state) benchmark::DoNotOptimize(pz::AssetDownloader::StoreFile(picture, target));
}
BENCHMARK(BM_StoreFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
