// Cost of reading a text through S on every read, as the screens and the receipt do.
#include <benchmark/benchmark.h>

#include "generated/s.h"

namespace {

void BM_PlainTextInJapanese(benchmark::State& state) {
    pos::S::load(pos::Locale{"ja", {}, {}});
    for (auto _ : state) benchmark::DoNotOptimize(pos::S::current().check_out_table_column_price());
}
BENCHMARK(BM_PlainTextInJapanese);

void BM_TemplateInJapanese(benchmark::State& state) {
    pos::S::load(pos::Locale{"ja", {}, {}});
    for (auto _ : state) benchmark::DoNotOptimize(pos::S::current().info_pos_012("12,000"));
}
BENCHMARK(BM_TemplateInJapanese);

void BM_EnglishFallbackInJapanese(benchmark::State& state) {
    pos::S::load(pos::Locale{"ja", {}, "JP"});
    for (auto _ : state) benchmark::DoNotOptimize(pos::S::current().sellingReport_totalRecord(50));
}
BENCHMARK(BM_EnglishFallbackInJapanese);

}  // namespace
