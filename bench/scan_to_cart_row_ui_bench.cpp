// What a cashier waits for after each scan: from the scanner's last key (its
// Enter) to the new row painted in the cart table, on a table of 1,000,000
// products with 100 rows already in the cart, beside the bare prepared
// statement that reads the same product (the repository's own text, read from
// its debug log, prepared once on a connection of its own).
//
// Offscreen and in one process: key events go to the focused scan area of a
// checkout screen (the scan area around the cart view, in the left half of a
// 1920 x 1080 window), which hands the code to a real CheckOutCubit over the
// bench database and its store worker; the real CheckOutCartView renders its
// state. "Painted" is the end of the event-loop pass that delivered the
// table viewport's paint event covering the new row, after the state holding
// the row reached the view. Each iteration scans a product drawn from the
// whole table; the row is taken off again outside the timing, so the cart
// stays at 100 rows. The bare lookup of the same code runs beside it, the two
// taking turns at going first.
//
// Counters (microseconds): scan_p50/p90/p99/max_us over the iterations of a
// repetition, bare_p50_us, ratio = scan_p50_us / bare_p50_us, and for each
// stage its median (<stage>_us) and 99th percentile (<stage>_p99_us):
// published (the last key to the state with the row: the queue, the lookup
// on the worker, the way back, the new cart), follow (the view takes the
// rows), to_paint (until the viewport's paint event arrives) and paint (the
// paint and the rest of that pass). Repetitions give the median and the
// spread of each. Run by `make bench`, which starts the server and exports
// PG*; the program makes its own database and drops it.
#include <libpq-fe.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>

#include "application/register/pos_service.h"
#include "application/sale/check_out_cubit.h"
#include "bench_connection.h"
#include "bench_database.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "generated/s.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "logged_statement.h"
#include "lookup_comparison.h"
#include "platform/debug_log.h"
#include "platform/device_info.h"
#include "platform/store_worker.h"
#include "presentation/pages/check_out/cart/cart_table.h"
#include "presentation/pages/check_out/cart/check_out_cart_view.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/shared_feature/table2/grid_table_view.h"
#include "startup/startup_registrations.h"
#include "utils/qt_dispatcher.h"
#include "utils/theme/app_theme.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kProducts = 1'000'000;
constexpr int kCartRows = 100;
constexpr int kNameColumn = 1;

// The code printed on product n of the bench database.
std::string productCode(int64_t n) {
    return "49" + std::string(11 - std::to_string(n).size(), '0') + std::to_string(n);
}

class BenchDevice : public pos::DeviceInfo {
public:
    std::string deviceId() const override { return "scan-to-cart-row-bench"; }
    std::string productId() const override { return "bench"; }
};

// The bench database with its products, a store with this register and its
// cashier, the services of a sale as start-up registers them, and the bare
// product lookup.
class ScanDatabase {
public:
    ScanDatabase() : db_("scan_to_cart_row_bench") {
        db_.growProducts(kProducts);
        pos::bench::run(db_.conn(), pos::bench::kStoreWithCashier);
        // What start-up registers, as it registers it: the bench adds only
        // the machine, before the services read it.
        auto& registry = db_.registry;
        registry.registerInstance<pos::DeviceInfo>(std::make_shared<BenchDevice>());
        pos::bench::registerAsStartUp(registry);
        registry.get<pos::PosService>().configPos("レジ1", 1);
        registry.get<pos::PosService>().addUserInfo({.userId = 5});

        bare_ = std::make_unique<pos::bench::Connection>("dbname=" + db_.name());
        pos::LocalProductRepositoryImpl products(registry);
        bare_->prepare("product",
                       pos::bench::statementOf([&products](const std::string& code) { products.getByCode(code); },
                                               productCode(1)));
    }

    ~ScanDatabase() { bare_.reset(); }

    // The services the checkout's holder is given. No staff card is scanned
    // here, so it goes without the login service.
    pos::CheckOutCubit::Services services() {
        auto& r = db_.registry;
        return {r.getShared<pos::CheckOutService>(),
                r.getShared<pos::UserService>(),
                r.getShared<pos::ScanBarcodeService>(),
                r.getShared<pos::PosService>(),
                r.getShared<pos::LocalReservedRepository>(),
                r.getShared<pos::ApplyCouponService>(),
                r.getShared<pos::CartItemsService>(),
                r.getShared<pos::StrategyProductService>(),
                nullptr,
                r.getShared<pos::Clock>(),
                r.getShared<pos::ReservedService>()};
    }

    // The bare statement's one row of the product, nothing converted.
    void bareLookup(const std::string& code) {
        if (PQntuples(bare_->execute("product", {code}).get()) != 1) throw std::runtime_error("no product " + code);
    }

private:
    pos::bench::BenchDatabase db_;
    std::unique_ptr<pos::bench::Connection> bare_;
};

ScanDatabase& database() {
    static ScanDatabase db;
    return db;
}

// Runs the loop until `done`; false when `limit` passed first.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const QDeadlineTimer deadline(limit.count());
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// When each stage of one scan ended.
struct Stages {
    Clock::time_point keyed, published, followed, paintStarted, painted;
};

// The checkout's screen as far as a scan reaches: the scan area around the
// cart view, over a checkout holder with its own store worker.
class CheckOutScreen : public QObject {
public:
    explicit CheckOutScreen(ScanDatabase& db)
        : checkOut_(db.services(), pos::BackgroundCalls(worker_, std::make_shared<pos::QtDispatcher>(qApp)),
                    [](std::chrono::milliseconds, const std::function<void()>& then) { then(); }) {
        // Before the view's own listener: the moment the state is published.
        published_ = checkOut_.listen([this](const pos::CheckOutState& state) {
            if (state.outcome.failed()) failed_ = true;
            if (expected_.empty() || stages_.published != Clock::time_point{}) return;
            const pos::Cart& rows = state.cartItems;
            if (rows.size() == static_cast<std::size_t>(kCartRows) + 1 && rows.front()->product() &&
                rows.front()->product()->code() == expected_) {
                stages_.published = Clock::now();
            }
        });
        window_.resize(1920, 1080);
        auto* content = new QWidget;
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new pos::CheckOutCartView(checkOut_, scope_);
        layout->addWidget(view_, 1);
        layout->addStretch(1);
        area_ = new pos::ScanAreaWidget(
            [this](const QString& code) { checkOut_.handleScannedBarcode(code.toStdString()); }, content);
        auto* windowLayout = new QHBoxLayout(&window_);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        windowLayout->addWidget(area_);
        // After the view's listener: the view has taken the rows.
        followed_ = checkOut_.listen([this](const pos::CheckOutState&) {
            if (stages_.published != Clock::time_point{} && stages_.followed == Clock::time_point{}) {
                stages_.followed = Clock::now();
            }
        });
        viewport()->installEventFilter(this);

        window_.show();
        window_.activateWindow();
        if (!waitFor([this] { return area_->holdsFocus(); })) throw std::runtime_error("the scan area took no focus");
        checkOut_.init();
        for (int n = 1; n <= kCartRows; ++n) checkOut_.handleScannedBarcode(productCode(n));
        if (!waitFor(
                [this] { return checkOut_.state().cartItems.size() == kCartRows && !checkOut_.state().isLoading; }))
            throw std::runtime_error("the cart did not fill");
        if (failed_) throw std::runtime_error("the checkout failed while the cart was filled");
        settle();
        // Wakes the loop now and then, so a scan that never paints ends in an error rather than a hang.
        watchdog_.start(1000);
    }

    ~CheckOutScreen() override { viewport()->removeEventFilter(this); }

    // Types `code` and Enter as a scanner does and waits for the new row to be painted.
    Stages scan(const std::string& code) {
        QWidget* target = QApplication::focusWidget();
        if (!area_->holdsFocus() || !target) throw std::runtime_error("the scan area lost the focus");
        stages_ = {};
        expected_ = code;
        painted_ = false;
        failed_ = false;
        for (const char digit : code) key(target, Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
        stages_.keyed = Clock::now();
        key(target, Qt::Key_Return, QStringLiteral("\r"));
        const QDeadlineTimer deadline(10'000);
        while (!painted_ && !failed_ && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        stages_.painted = Clock::now();
        expected_.clear();
        if (!painted_) throw std::runtime_error("the row of " + code + " was not painted");
        return stages_;
    }

    // Takes the newest row off again and lets its repaint pass.
    void removeNewest() {
        checkOut_.removeCartItem(checkOut_.state().cartItems.front());
        if (!waitFor([this] { return checkOut_.state().cartItems.size() == kCartRows; }))
            throw std::runtime_error("the row was not taken off");
        settle();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || watched != viewport()) return false;
        ++paints_;
        if (stages_.followed == Clock::time_point{} || stages_.paintStarted != Clock::time_point{}) return false;
        const QRect cell = grid()->visualRect(grid()->model()->index(0, kNameColumn));
        if (grid()->model()->rowCount() == kCartRows + 1 &&
            static_cast<QPaintEvent*>(event)->region().intersects(cell)) {
            stages_.paintStarted = Clock::now();
            painted_ = true;
        }
        return false;
    }

private:
    pos::GridTableView* grid() const { return view_->table()->tableView(); }
    QWidget* viewport() const { return grid()->viewport(); }

    static void key(QWidget* target, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    // Until the table has painted what it was asked to and nothing is left to do.
    void settle() {
        const int before = paints_;
        waitFor([this, before] { return paints_ > before; }, std::chrono::milliseconds(500));
        QCoreApplication::processEvents();
    }

    std::shared_ptr<pos::StoreWorker> worker_ = std::make_shared<pos::StoreWorker>();
    pos::CheckOutCubit checkOut_;
    pos::CheckOutScope scope_;
    QWidget window_;
    pos::CheckOutCartView* view_ = nullptr;
    pos::ScanAreaWidget* area_ = nullptr;
    pos::Subscription published_;
    pos::Subscription followed_;
    std::string expected_;
    Stages stages_;
    bool painted_ = false;
    bool failed_ = false;
    int paints_ = 0;
    QTimer watchdog_;
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The value below which the share `q` of `values` lies.
double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void scanIntoBusyCart(benchmark::State& state) {
    auto& db = database();
    CheckOutScreen screen(db);
    const auto codes = pos::bench::sampleCodes(kProducts, productCode);
    std::vector<double> scans, bares, published, follow, toPaint, paint;
    const auto bareOnce = [&db](const std::string& code) {
        const auto start = Clock::now();
        db.bareLookup(code);
        return micros(Clock::now() - start);
    };
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& code = codes[i % codes.size()];
        // Taking turns at going first, so neither side always finds the row's pages warm.
        const bool bareFirst = i++ % 2 == 1;
        if (bareFirst) bares.push_back(bareOnce(code));
        const Stages s = screen.scan(code);
        if (!bareFirst) bares.push_back(bareOnce(code));
        const double total = micros(s.painted - s.keyed);
        state.SetIterationTime(total / 1e6);
        scans.push_back(total);
        published.push_back(micros(s.published - s.keyed));
        follow.push_back(micros(s.followed - s.published));
        toPaint.push_back(micros(s.paintStarted - s.followed));
        paint.push_back(micros(s.painted - s.paintStarted));
        screen.removeNewest();
    }
    state.counters["scan_p50_us"] = percentile(scans, 0.5);
    state.counters["scan_p90_us"] = percentile(scans, 0.9);
    state.counters["scan_p99_us"] = percentile(scans, 0.99);
    state.counters["scan_max_us"] = percentile(scans, 1.0);
    state.counters["bare_p50_us"] = percentile(bares, 0.5);
    state.counters["ratio"] = percentile(scans, 0.5) / percentile(bares, 0.5);
    const std::pair<const char*, const std::vector<double>*> stages[] = {
        {"published", &published}, {"follow", &follow}, {"to_paint", &toPaint}, {"paint", &paint}};
    for (const auto& [name, times] : stages) {
        state.counters[std::string(name) + "_us"] = percentile(*times, 0.5);
        state.counters[std::string(name) + "_p99_us"] = percentile(*times, 0.99);
    }
}

void BM_ScanToPaintedCartRow(benchmark::State& state) {
    try {
        scanIntoBusyCart(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_ScanToPaintedCartRow)
    ->UseManualTime()
    ->Iterations(1000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    pos::AppTheme::apply(app);
    pos::S::load(pos::Locale{"ja", std::nullopt, std::nullopt});
    // The log a store writes, at its level, into a file rather than over the results.
    auto& log = pos::debugLog();
    const auto logFile = std::filesystem::temp_directory_path() / "scan_to_cart_row_bench.log";
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), true);
    sink->set_level(log->level());
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    log->sinks() = {sink};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
