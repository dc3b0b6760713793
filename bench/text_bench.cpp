// What a label costs to lay out in the player's language, per label and frame:
//   - shaping an Arabic line afresh (FriBidi's runs, HarfBuzz's glyphs) against taking the kept
//     line, which is what a frame does for a label already drawn;
//   - the lookup of a label's text in the Arabic catalogue (a counter's "Best 1200": its shape
//     with the number out, the plural form, the Arabic digits) when its text changes, against
//     the kept answer while it does not.
//
//   build/release/text_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "lang/Lang.h"
#include "ui/TextShaper.h"
#include "ui/UiFonts.h"

namespace {

const std::filesystem::path kLang = BD_LANG_DIR;
const std::string kLine = "اجمع ١٠٠ كتاب — جولة اليوم ٣٤ م";

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string error;
    if (!TextShaper::load(kLang / "fonts" / UiFonts::kLatinFont, kLang / "fonts" / UiFonts::kArabicFont, error)) std::abort();
    Lang::loadCatalogs(kLang / "locale");
    Lang::use("ar");
}

void BM_ShapeAfresh(benchmark::State& state) {
    setUp();
    for (auto _ : state) benchmark::DoNotOptimize(TextShaper::layout(kLine, true).width);
}
BENCHMARK(BM_ShapeAfresh);

void BM_ShapeKept(benchmark::State& state) {
    setUp();
    TextShaper::shape(kLine, true);
    for (auto _ : state) benchmark::DoNotOptimize(TextShaper::shape(kLine, true).width);
}
BENCHMARK(BM_ShapeKept);

void BM_LookUpChangingCounter(benchmark::State& state) {
    setUp();
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Lang::text("Best " + std::to_string(++n)));
}
BENCHMARK(BM_LookUpChangingCounter);

void BM_LookUpKept(benchmark::State& state) {
    setUp();
    Lang::text("Best 1200");
    for (auto _ : state) benchmark::DoNotOptimize(Lang::text("Best 1200"));
}
BENCHMARK(BM_LookUpKept);

}  // namespace

BENCHMARK_MAIN();
