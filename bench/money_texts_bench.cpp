// Money texts and scanned codes at the rates the screens produce them: a cart
// table redraws every row's amounts, and a scanner types a code key by key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "domain/utils/currency.h"
#include "domain/utils/scan_code_reader.h"

namespace {

using namespace pos;

// A 200-row cart's amounts, from one yen to a few million.
std::vector<int64_t> cartAmounts() {
    std::vector<int64_t> amounts;
    for (int64_t i = 0; i < 200; ++i) amounts.push_back(1 + i * i * i % 5'000'000);
    return amounts;
}

void BM_GroupCartAmounts(benchmark::State& state) {
    const std::vector<int64_t> amounts = cartAmounts();
    for (auto _ : state) {
        for (const int64_t amount : amounts) benchmark::DoNotOptimize(FormatMoneyInt::formatMoney(amount));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(BM_GroupCartAmounts);

void BM_RoundAndGroupUnitPrices(benchmark::State& state) {
    std::vector<double> prices;
    for (const int64_t amount : cartAmounts()) prices.push_back(static_cast<double>(amount) * 0.92 + 0.5);
    for (auto _ : state) {
        for (const double price : prices) benchmark::DoNotOptimize(FormatMoney::formatMoney(price));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(prices.size()));
}
BENCHMARK(BM_RoundAndGroupUnitPrices);

// Typing an eleven-character float amount into the formatted field, one key at a time.
void BM_TypeAFloatAmount(benchmark::State& state) {
    const std::string keys = "12345678901";
    for (auto _ : state) {
        TextEditingValue value;
        for (const char key : keys) {
            value = MoneyFormatTextInputFormatter::formatEditUpdate(value, TextEditingValue{value.text + key, {}, {}});
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_TypeAFloatAmount);

// One member card (20 digits and Enter) as the scanner types it.
void BM_ReadAScannedCard(benchmark::State& state) {
    std::vector<ScanKey> keys;
    for (const char c : std::string("12345678901234567890")) keys.push_back(ScanKey::typing(static_cast<char32_t>(c)));
    keys.push_back(ScanKey::of(ScanKey::Kind::enter));
    for (auto _ : state) {
        ScanCodeReader reader;
        for (const ScanKey& key : keys) benchmark::DoNotOptimize(reader.onKey(ScanCodeReader::Phase::down, key));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAScannedCard);

}  // namespace
