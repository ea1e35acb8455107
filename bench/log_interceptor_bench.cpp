// What the HTTP log costs per reply: a store-server reply logged at debug
// level, and the same reply when the log level leaves the line out.
#include <benchmark/benchmark.h>

#include <string>

#include <spdlog/sinks/sink.h>
#include "infrastructure/http/log_interceptor.h"

#include "platform/debug_log.h"

namespace {

// About `bytes` of a coupon list as the store server sends it.
std::string couponReply(size_t bytes) {
    std::string body = R"({"data":[)";
    while (body.size() < bytes) {
        body += R"({"id":77,"barcode":"12345678901234567","name":"15% off","discountPercent":15,)"
                R"("applicableProducts":["4901234567894"],"token":"t"},)";
    }
    body += R"({"id":1}]})";
    return body;
}

void BM_MaskedBody(benchmark::State& state) {
    const std::string body = couponReply(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(pos::LogInterceptor::maskedBody(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_MaskedBody)->Arg(2 << 10)->Arg(64 << 10)->Arg(12800 << 10)->Unit(benchmark::kMicrosecond);

void BM_ResponseLoggedAtLevel(benchmark::State& state) {
    const auto level = state.range(1) ? spdlog::level::debug : spdlog::level::warn;
    auto log = pos::debugLog();
    const auto before = log->level();
    log->set_level(level);
    for (auto& sink : log->sinks()) sink->set_level(spdlog::level::off);  // measure building, not the terminal
    pos::LogInterceptor interceptor;
    pos::HttpRequest request;
    request.method = "POST";
    request.url = "https://store.example/api/coupons/make-coupon";
    pos::HttpResponse response;
    response.status = 200;
    response.body = couponReply(static_cast<size_t>(state.range(0)));
    for (auto _ : state) interceptor.onResponse(request, response);
    log->set_level(before);
}
BENCHMARK(BM_ResponseLoggedAtLevel)
    ->ArgsProduct({{2 << 10, 12800 << 10}, {0, 1}})
    ->ArgNames({"bytes", "debug"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
