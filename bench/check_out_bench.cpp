// Storing a paid sale as the cash payment does: CheckOutService.processPayment
// with a 20-line cart and 3 coupons, for a member, its store's id taken from
// the register's kept row; beside it a bare libpq side that sends the same
// statements with prepared statements: the BEGIN, the store's row, the day's
// lock and the day's count; the member's points; the header; the 20 lines in
// one insert, the sale's link to the day's activity log, the 3 coupon links,
// the check that no other sale links the coupons and the coupons marked used;
// the COMMIT. Every column the program writes, with the very values it binds
// and the same RETURNING lists. Between two sales the coupons are freed again,
// untimed. Run by `make bench`, which starts the server and exports PG*; the
// program makes its own database and drops it at exit.
//
// The bare sale is timed twice: piped as the program pipes them (libpq
// pipelines for the BEGIN, the store's row, the lock and the count, and for
// the lines, the link, the coupon links, the check of other sales' links and
// the coupons' update), the bound, whose comparison is `ratio`; and one
// statement after another, `serial_ratio`. Counters name the statements and
// round trips of each side, so a side that does more than the other shows;
// sale_cpu_us, piped_cpu_us and bare_cpu_us are the client's own processor
// time for one sale. It runs twice: placed (placed:1), the bench on one core
// and both server processes on another (placed_alike.h), so the two sides
// meet the same placement; and unplaced (placed:0), the server processes
// where the machine puts them, as a store's server does.
//
// BM_EightRegistersPayingAtOnce: eight registers, each on its own connection
// with its own member, pay 20-line sales at once; in turns the sale links
// itself to the day's log as it did before (the log read, then the link
// inserted on its own, two more round trips under the day's lock) and as
// it does now (the link sent with the lines).
//
// BM_DayOfTenThousandSales: one register sells 10,000 sales on one day, then
// 500 more on it and the first 500 of the next day in turns; the median time
// of a sale at the day's end and at a day's start.
#include <unistd.h>

#include <barrier>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/register/activity_logs_service.h"
#include "application/register/pos_service.h"
#include "application/register/register_rows.h"
#include "application/register/store_service.h"
#include "application/sale/check_out_service.h"
#include "application/unsettled_writes.h"
#include "bench_connection.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/pricing/re_match_id.h"
#include "domain/repositories/local_activity_logs_repository.h"
#include "domain/repositories/local_payment_method_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "domain/repositories/local_user_repository.h"
#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/postgres_manager.h"
#include "logged_statement.h"
#include "lookup_comparison.h"
#include "placed_alike.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "startup/startup_registrations.h"
#include "support/manual_clock.h"

namespace {

constexpr int kLines = 20;
constexpr int kCoupons = 3;
constexpr int kRegisters = 8;
// The moment of every sale of the first bench, the program's and the bare ones.
pos::DateTime saleTime() { return pos::DateTime::local(2024, 3, 1, 9); }

using pos::bench::Connection;
using pos::bench::loadAverage;
using pos::bench::sqlFile;

class BenchDevice : public pos::DeviceInfo {
public:
    explicit BenchDevice(std::string id) : id_(std::move(id)) {}
    std::string deviceId() const override { return id_; }
    std::string productId() const override { return "bench"; }

private:
    std::string id_;
};

std::string productCode(int n) { return "49" + std::string(11 - std::to_string(n).size(), '0') + std::to_string(n); }
std::string couponCode(int n) { return "3" + std::string(16 - std::to_string(n).size(), '0') + std::to_string(n); }

// An insert of records as the program writes them: every column of the
// record but its id, each value the text the program binds, and `tail`
// after the values.
struct BareInsert {
    std::string text;
    std::vector<std::optional<std::string>> values;
    size_t columns = 0;
    int orderIdColumn = -1;
};

template <typename R>
BareInsert bareInsert(pos::ServiceRegistry& registry, const pos::TableDeclaration& table, const std::vector<R>& records,
                      const std::string& tail) {
    pos::PostgresManager<R> manager(registry, table);
    std::vector<std::string> columns;
    for (const auto& f : pos::fields<R>()) {
        if (f != "id" && f != "uuid") columns.push_back(f);
    }
    BareInsert insert;
    insert.columns = columns.size();
    insert.text = "INSERT INTO " + pos::tableReference(table.tableName) + " (";
    for (size_t c = 0; c < columns.size(); ++c) {
        insert.text += (c ? ", " : "") + columns[c];
        if (columns[c] == "order_id") insert.orderIdColumn = static_cast<int>(c);
    }
    insert.text += ") VALUES";
    int placeholder = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        insert.text += r ? ", (" : " (";
        const pos::Json row = manager.rowToBind(pos::toJson(records[r]));
        for (size_t c = 0; c < columns.size(); ++c) {
            insert.text += (c ? ", $" : "$") + std::to_string(++placeholder);
            const auto it = row.find(columns[c]);
            insert.values.push_back(it == row.end() || it->is_null() ? std::nullopt
                                                                     : std::optional(pos::parameterText(*it)));
        }
        insert.text += ")";
    }
    insert.text += tail;
    return insert;
}

// The sale's link to the day's log as the sale made it before: the log read
// on its own, then the link inserted on its own, each waiting for its answer.
class LinkedAsBefore : public pos::LocalActivityLogOrderLinksRepository {
public:
    LinkedAsBefore(pos::ServiceRegistry& registry)
        : logs_(registry.getShared<pos::LocalActivityLogsRepository>()),
          links_(registry.getShared<pos::LocalActivityLogOrderLinksRepository>()) {}
    void linkToCurrentLog(const std::string& orderId, const std::string& posId,
                          std::optional<int64_t> storeId) override {
        const auto log = logs_->getByPosId(posId);
        if (!log || !log->uuidRM) return;
        pos::ActivityLogOrderLinksDto link;
        link.activityLogIdRM = *log->uuidRM;
        link.orderIdRM = orderId;
        link.storeIdRM = storeId;
        links_->insert(link);
    }
    pos::ActivityLogOrderLinksDto insert(const pos::ActivityLogOrderLinksDto& link) override {
        return links_->insert(link);
    }
    std::vector<pos::ActivityLogOrderLinksDto> getByActivity(const std::string& id) override {
        return links_->getByActivity(id);
    }
    std::vector<pos::OrderDto> findOnJoinActivityLogAndOrdersByOrderUuid(const std::string& id) override {
        return links_->findOnJoinActivityLogAndOrdersByOrderUuid(id);
    }
    pos::LinkedSalesTotals totalsByActivity(const std::string& id) override { return links_->totalsByActivity(id); }
    void createDB() override { links_->createDB(); }

private:
    std::shared_ptr<pos::LocalActivityLogsRepository> logs_;
    std::shared_ptr<pos::LocalActivityLogOrderLinksRepository> links_;
};

// One register as start-up makes it, on its own connection, logged in: its
// cashier's login opened the day's activity log each sale is linked to.
struct Till {
    Till(const std::string& conninfo, const std::string& device, int number,
         const std::shared_ptr<pos::ManualClock>& clock) {
        registry.registerInstance(std::make_shared<pos::PostgresAccess>(conninfo));
        pos::DataSourceRegistration::initialize(registry);
        registry.registerInstance<pos::DeviceInfo>(std::make_shared<BenchDevice>(device));
        registry.registerInstance<pos::Clock>(clock);
        registry.registerInstance(std::make_shared<pos::UnsettledWrites>());
        pos::StartupRegistrations::repositories(registry);
        pos::StartupRegistrations::platform(registry);
        pos::StartupRegistrations::services(registry);
        const auto pos = registry.get<pos::PosService>().configPos("レジ" + std::to_string(number), 1);
        registry.get<pos::ActivityLogsService>().update(pos.idRM, 1, 5);
        cashier = registry.get<pos::LocalUserRepository>().getUserCode("100000000000001");
        cash = registry.get<pos::LocalPaymentMethodRepository>().getCashMethod();
    }

    // The sale as it linked itself to the day's log before.
    pos::CheckOutService& checkOutAsBefore() {
        if (!asBefore) {
            auto& r = registry;
            asBefore = std::make_unique<pos::CheckOutService>(
                pos::CheckOutService::Repositories{
                    r.getShared<pos::LocalStoreInfoRepository>(), r.getShared<pos::LocalCustomerRepository>(),
                    r.getShared<pos::LocalPosRepository>(), r.getShared<pos::LocalOrderRepository>(),
                    r.getShared<pos::LocalOrderProductLinkRepository>(),
                    r.getShared<pos::LocalCouponOrderLinkRepository>(), r.getShared<pos::LocalCouponRepository>(),
                    r.getShared<pos::LocalStrategyProductRepository>(), r.getShared<pos::RemoteOrderRepository>(),
                    r.getShared<pos::TransactionRunner>(), std::make_shared<LinkedAsBefore>(r)},
                r.getShared<pos::DeviceInfo>(), r.getShared<pos::Clock>(), r.getShared<pos::RegisterRows>());
        }
        return *asBefore;
    }

    // As the cash payment runs it: the store's id from the kept register row, then the payment.
    void pay(pos::CheckOutService& checkOut, const std::optional<pos::CustomerDto>& member, const pos::Cart& cart) {
        const int64_t storeId = registry.get<pos::StoreService>().currentId();
        if (!checkOut.processPayment(cashier, member, cart, cash, 100000, storeId)) {
            throw std::runtime_error("the sale was not stored");
        }
    }

    uint64_t roundTrips() { return registry.get<pos::PostgresAccess>().roundTrips(); }

    pos::ServiceRegistry registry;
    pos::UserDto cashier;
    pos::PaymentMethodDto cash;
    std::unique_ptr<pos::CheckOutService> asBefore;
};

// A store's database with registers, a cashier, a member per register, 20
// products and 3 coupons on the first three of them.
class CheckOutDatabase {
public:
    CheckOutDatabase() : name_("check_out_bench_" + std::to_string(getpid())), admin_("dbname=postgres") {
        admin_.script("DROP DATABASE IF EXISTS " + name_);
        admin_.script("CREATE DATABASE " + name_);
        bare_ = std::make_unique<Connection>("dbname=" + name_);
        bare_->script(sqlFile("store_server_tables.sql"));
        {
            pos::ServiceRegistry schema;
            schema.registerInstance(std::make_shared<pos::PostgresAccess>("dbname=" + name_));
            pos::DataSourceRegistration::schemaFor(schema).initializeLocalDataSource();
        }
        bare_->script(sqlFile("store_server_columns.sql"));
        std::string rows =
            "INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店');"
            "INSERT INTO payment_method (id, type, name) VALUES (1, 'cash', '現金');"
            "INSERT INTO up_users (id, username, name, name_kana, user_code)"
            " VALUES (5, 'tanaka', '田中', 'タナカ', '100000000000001');"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
            "INSERT INTO customers (id, code, name, point) SELECT n, '2' || lpad(n::text, 19, '0'),"
            " '会員' || n, 0 FROM generate_series(1, 10) n;"
            "INSERT INTO customers_rank_links (customer_id, rank_id) SELECT n, 1 FROM generate_series(1, 10) n;"
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity)"
            " SELECT n, '49' || lpad(n::text, 11, '0'), '商品' || n, '商品 ' || n, 100 + 37 * n,"
            " CASE WHEN n % 2 = 0 THEN 8 ELSE 10 END, 1000 FROM generate_series(1, 20) n;"
            "INSERT INTO coupons (id, code, name, discount_amount, is_multiple_use, applicable_products,"
            " applicable_stores, coupon_type, status)"
            " SELECT n, '3' || lpad(n::text, 16, '0'), 'クーポン' || n, 5 * n, true,"
            " '[\"49' || lpad(n::text, 11, '0') || '\"]', '[\"S001\"]', 1 + n % 2, 1 FROM generate_series(1, 3) n;";
        bare_->script(rows);

        till = std::make_unique<Till>("dbname=" + name_, "check-out-bench", 1, clock);
        member = till->registry.get<pos::LocalCustomerRepository>().getById(7);
        cart = buildCart(true);
        plainCart = buildCart(false);
        prepareBare();
    }

    ~CheckOutDatabase() {
        bare_.reset();
        tills.clear();
        till.reset();
        try {
            admin_.script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception&) {}
    }

    // Registers 2 to 9, made once.
    std::vector<std::unique_ptr<Till>>& eightTills() {
        for (int n = static_cast<int>(tills.size()); n < kRegisters; ++n) {
            tills.push_back(
                std::make_unique<Till>("dbname=" + name_, "check-out-bench-" + std::to_string(n), n + 2, clock));
        }
        return tills;
    }

    // The coupons usable again: active, and linked to no sale (the payment
    // refuses a coupon that another sale links).
    void freeCoupons() { bare_->script("DELETE FROM order_coupon_links; UPDATE coupons SET status = 1"); }

    // The same statements as a sale, by hand, one after another.
    void bareSale() {
        auto& c = *bare_;
        c.execute("begin", {});
        c.execute("store", {"1"});
        // The program's key of the day's lock ("ORDR") and the day.
        c.execute("lock", {"1330791506", "20240301"});
        c.execute("count", {"2024-03-01", "20240301"});
        c.execute("points", {"41", "7"});
        const auto header = c.executeTexts("order", order_.values);
        const std::string id = PQgetvalue(header.get(), 0, PQfnumber(header.get(), "id"));
        withOrder(lines_, id);
        c.executeTexts("lines", lines_.values);
        c.execute("log link", {id, "1", posId_});
        withOrder(links_, id);
        c.executeTexts("links", links_.values);
        c.execute("elsewhere", {couponList_, id});
        c.execute("used", {"2", couponList_});
        c.execute("commit", {});
    }
    static constexpr int kBareStatements = 12;

    // The same, in the program's round trips.
    void pipedSale() {
        auto& c = *bare_;
        c.pipeline({{"begin", {}},
                    {"store", {"1"}},
                    {"lock", {"1330791506", "20240301"}},
                    {"count", {"2024-03-01", "20240301"}}});
        c.execute("points", {"41", "7"});
        const auto header = c.executeTexts("order", order_.values);
        const std::string id = PQgetvalue(header.get(), 0, PQfnumber(header.get(), "id"));
        withOrder(lines_, id);
        withOrder(links_, id);
        c.pipeline({{"lines", lines_.values},
                    {"log link", {id, "1", posId_}},
                    {"links", links_.values},
                    {"elsewhere", {couponList_, id}},
                    {"used", {"2", couponList_}}});
        c.execute("commit", {});
    }
    static constexpr int kPipedRoundTrips = 5;

    // The server process the bare sides talk to.
    int bareServerPid() const { return bare_->serverPid(); }

    std::shared_ptr<pos::ManualClock> clock = std::make_shared<pos::ManualClock>(saleTime().toTimePoint());
    std::unique_ptr<Till> till;
    std::vector<std::unique_ptr<Till>> tills;
    pos::CustomerDto member;
    pos::Cart cart, plainCart;

private:
    // 20 product rows, with the 3 coupons or without.
    pos::Cart buildCart(bool withCoupons) {
        auto& products = till->registry.get<pos::LocalProductRepository>();
        auto& coupons = till->registry.get<pos::LocalCouponRepository>();
        pos::Cart rows;
        for (int n = kLines; n >= 1; --n) {
            if (withCoupons && n <= kCoupons) {
                rows.push_back(std::make_shared<const pos::CouponCartItemDto>(
                    -1, std::make_shared<const pos::CouponDto>(*coupons.getByCode(couponCode(n)))));
            }
            rows.push_back(std::make_shared<const pos::CartItemDto>(
                std::make_shared<const pos::ProductDto>(products.getByCode(productCode(n))),
                pos::CartItemValues{.quantityRM = 1 + n % 3}));
        }
        return pos::ReMatchId::rematchIndexWithId(rows);
    }

    static void withOrder(BareInsert& insert, const std::string& id) {
        for (size_t at = static_cast<size_t>(insert.orderIdColumn); at < insert.values.size(); at += insert.columns) {
            insert.values[at] = id;
        }
    }

    // The statements the program sends, with the values it binds.
    void prepareBare() {
        auto& c = *bare_;
        auto& registry = till->registry;
        c.prepare("store", "select * from public.\"stores\" WHERE id = $1");
        c.prepare("begin", "BEGIN");
        c.prepare("commit", "COMMIT");
        c.prepare("lock", "SELECT pg_advisory_xact_lock($1, $2::int)");
        c.prepare("count",
                  "select coalesce((select substr(code, 9)::bigint from orders"
                  " WHERE order_time::date = $1::date AND substr(code, 1, 8) = $2"
                  " AND substr(code, 9) ~ '^[0-9]{6,18}$' ORDER BY substr(code, 9)::bigint DESC LIMIT 1) + 1, 0)"
                  " as count");
        c.prepare("points", "UPDATE customers SET point = COALESCE(point, 0) + $1 WHERE id = $2 RETURNING point");
        const auto pos = registry.get<pos::LocalPosRepository>().getByDeviceId("check-out-bench");
        posId_ = pos->idRM;
        const auto store = registry.get<pos::LocalStoreInfoRepository>().getById(1);
        const auto cashier = till->cashier;
        auto order =
            pos::CheckOutService::newOrder(cashier, member, cart, till->cash, 100000, *pos, *store, saleTime());
        order.codeRM = "20240301000000";
        // The header comes back whole, as the sale answers it; of the lines only their ids.
        std::string returning = " RETURNING ";
        for (const auto& f : pos::fields<pos::OrderDto>()) returning += (returning.size() > 11 ? ", " : "") + f;
        order_ = bareInsert(registry, pos::local_tables::orders(), std::vector{order}, returning);
        order.uuidRM = "00000000-0000-0000-0000-000000000000";
        // The program reads none of the lines' ids back.
        lines_ = bareInsert(registry, pos::local_tables::orderProductLinks(),
                            pos::CheckOutService::orderLines(order, cart), "");
        links_ = bareInsert(registry, pos::local_tables::orderCouponLinks(),
                            pos::CheckOutService::couponLinks(order, cart), "");
        c.prepare("order", order_.text);
        c.prepare("lines", lines_.text);
        c.prepare("links", links_.text);
        c.prepare("log link",
                  "INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id)"
                  " SELECT id, $1::uuid, $2::int FROM activity_logs WHERE pos_id = $3::uuid"
                  " ORDER BY opening_time DESC NULLS LAST, id DESC LIMIT 1 RETURNING id");
        c.prepare("used",
                  "UPDATE coupons SET status = $1::int WHERE code = ANY(ARRAY(SELECT "
                  "jsonb_array_elements_text($2::jsonb)::text)) AND status IS DISTINCT FROM $1::int RETURNING code");
        c.prepare("elsewhere",
                  "SELECT DISTINCT coupon_code FROM order_coupon_links WHERE coupon_code = ANY(ARRAY(SELECT "
                  "jsonb_array_elements_text($1::jsonb)::text)) AND order_id IS DISTINCT FROM $2::uuid"
                  " ORDER BY coupon_code");
        couponList_ = "[";
        for (int n = 1; n <= kCoupons; ++n) couponList_ += (n > 1 ? ",\"" : "\"") + couponCode(n) + "\"";
        couponList_ += "]";
    }

    std::string name_;
    Connection admin_;
    std::unique_ptr<Connection> bare_;
    BareInsert order_, lines_, links_;
    std::string couponList_, posId_;
};

CheckOutDatabase& database() {
    static CheckOutDatabase db;
    return db;
}

using SteadyClock = std::chrono::steady_clock;

template <typename Once>
double timedUs(Once&& once) {
    const auto start = SteadyClock::now();
    once();
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}

// Every statement text one call sends, as the debug log names them.
std::vector<std::string> statementsSent(const std::function<void()>& call) {
    return pos::bench::statementsOf([&](const std::string&) { call(); }, "");
}

void BM_StoreTwentyLineSaleWithThreeCoupons(benchmark::State& state) {
    auto& db = database();
    auto& till = *db.till;
    auto& checkOut = till.registry.get<pos::CheckOutService>();
    const auto saleOnce = [&] { till.pay(checkOut, db.member, db.cart); };
    // What one sale sends, counted once its statements are prepared.
    db.freeCoupons();
    saleOnce();
    db.freeCoupons();
    const auto tripsBefore = till.roundTrips();
    const auto sent = statementsSent(saleOnce);
    const auto trips = till.roundTrips() - tripsBefore;
    db.freeCoupons();

    const auto bareOnce = [&] { db.bareSale(); };
    const auto pipedOnce = [&] { db.pipedSale(); };
    // placed:1 puts both server processes on one core and the bench on
    // another: where the machine would place them apart moves each side more
    // than they differ. placed:0 leaves them where the machine puts them, as
    // in a store, where under load both sides wait in different queues.
    std::optional<pos::bench::PlacedAlike> placed;
    if (state.range(0) == 1) {
        placed.emplace(
            std::vector<pid_t>{pos::bench::backendPid(till.registry.get<pos::PostgresAccess>()), db.bareServerPid()});
    }
    // In turns, each side going first in its turn, so all meet the same
    // moments of a busy machine; compared by their medians.
    const std::function<void()> sides[] = {saleOnce, pipedOnce, bareOnce};
    std::vector<double> times[3];
    double cpu[3] = {0, 0, 0};
    int64_t n = 0;
    for (auto _ : state) {
        const int first = static_cast<int>(n++ % 3);
        for (int k = 0; k < 3; ++k) {
            const int side = (first + k) % 3;
            state.PauseTiming();
            db.freeCoupons();
            state.ResumeTiming();
            const double cpuStart = pos::bench::threadCpuMicros();
            times[side].push_back(timedUs(sides[side]));
            cpu[side] += pos::bench::threadCpuMicros() - cpuStart;
        }
    }
    const double turns = static_cast<double>(std::max<int64_t>(n, 1));
    state.counters["sale_cpu_us"] = cpu[0] / turns;
    state.counters["piped_cpu_us"] = cpu[1] / turns;
    state.counters["bare_cpu_us"] = cpu[2] / turns;
    state.counters["placed_alike"] = placed && placed->held() ? 1 : 0;
    const double saleMedian = pos::bench::median(times[0]), pipedMedian = pos::bench::median(times[1]),
                 bareMedian = pos::bench::median(times[2]);
    state.counters["sale_us"] = saleMedian;
    state.counters["piped_us"] = pipedMedian;
    state.counters["bare_us"] = bareMedian;
    // Against the bound: the same statements in the program's round trips.
    state.counters["ratio"] = saleMedian / pipedMedian;
    state.counters["serial_ratio"] = saleMedian / bareMedian;
    state.counters["statements"] = static_cast<double>(sent.size());
    state.counters["bare_statements"] = CheckOutDatabase::kBareStatements;
    state.counters["round_trips"] = static_cast<double>(trips);
    state.counters["piped_round_trips"] = CheckOutDatabase::kPipedRoundTrips;
    state.counters["load"] = loadAverage();
    if (sent.size() != CheckOutDatabase::kBareStatements) {
        std::string list;
        for (const auto& statement : sent) list += "\n  " + statement.substr(0, 60);
        state.SkipWithError(("the sale sends other statements than the bare side:" + list).c_str());
    } else if (trips != CheckOutDatabase::kPipedRoundTrips) {
        state.SkipWithError(("the sale waits " + std::to_string(trips) + " times for the server, the bound " +
                             std::to_string(CheckOutDatabase::kPipedRoundTrips))
                                .c_str());
    }
}
// 200 turns of three sales, five times, placed and unplaced: 6,000 sales on
// the day by the end.
BENCHMARK(BM_StoreTwentyLineSaleWithThreeCoupons)
    ->ArgName("placed")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// Eight registers pay at once, `sales` each, linked as before or as now; the
// sales per second of all eight and the median time of one sale.
struct RoundResult {
    double salesPerSecond;
    std::vector<double> saleUs;
};

RoundResult payAtOnce(CheckOutDatabase& db, bool asBefore, int sales) {
    auto& tills = db.eightTills();
    std::barrier start(kRegisters + 1);
    std::vector<std::vector<double>> times(kRegisters);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRegisters; ++i) {
        threads.emplace_back([&, i] {
            auto& till = *tills[static_cast<size_t>(i)];
            auto& checkOut = asBefore ? till.checkOutAsBefore() : till.registry.get<pos::CheckOutService>();
            const auto member = till.registry.get<pos::LocalCustomerRepository>().getById(i + 1);
            start.arrive_and_wait();
            for (int n = 0; n < sales; ++n) {
                times[static_cast<size_t>(i)].push_back(timedUs([&] { till.pay(checkOut, member, db.plainCart); }));
            }
        });
    }
    const auto began = SteadyClock::now();
    start.arrive_and_wait();
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - began).count();
    RoundResult result{kRegisters * sales / seconds, {}};
    for (auto& t : times) result.saleUs.insert(result.saleUs.end(), t.begin(), t.end());
    return result;
}

void BM_EightRegistersPayingAtOnce(benchmark::State& state) {
    auto& db = database();
    // Each register's statements prepared, both ways.
    payAtOnce(db, true, 2);
    payAtOnce(db, false, 2);
    std::vector<double> before, after, beforeUs, afterUs;
    int64_t turn = 0;
    for (auto _ : state) {
        // In turns, each way going first in its turn.
        for (int k = 0; k < 2; ++k) {
            const bool asBefore = (turn + k) % 2 == 0;
            auto round = payAtOnce(db, asBefore, 25);
            (asBefore ? before : after).push_back(round.salesPerSecond);
            auto& us = asBefore ? beforeUs : afterUs;
            us.insert(us.end(), round.saleUs.begin(), round.saleUs.end());
        }
        ++turn;
    }
    const double beforeRate = pos::bench::median(before), afterRate = pos::bench::median(after);
    state.counters["before_sales_per_s"] = beforeRate;
    state.counters["after_sales_per_s"] = afterRate;
    state.counters["throughput_ratio"] = afterRate / beforeRate;
    state.counters["before_sale_us"] = pos::bench::median(beforeUs);
    state.counters["after_sale_us"] = pos::bench::median(afterUs);
    state.counters["load"] = loadAverage();
}
// Ten turns of 200 sales each way, three times.
BENCHMARK(BM_EightRegistersPayingAtOnce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->UseRealTime()
    ->DisplayAggregatesOnly(true);

void BM_DayOfTenThousandSales(benchmark::State& state) {
    auto& db = database();
    auto& till = *db.till;
    auto& checkOut = till.registry.get<pos::CheckOutService>();
    constexpr int kSales = 10000;
    constexpr int kEnds = 500;
    // The sale's statements prepared, on a day of their own.
    db.clock->set(pos::DateTime::local(2024, 3, 31, 9).toTimePoint());
    for (int n = 0; n < 20; ++n) till.pay(checkOut, db.member, db.plainCart);
    int day = 0;
    std::vector<double> firsts, lasts;
    for (auto _ : state) {
        // A day of its own filled with 10,000 sales; then the sales after
        // them and the first sales of the next day, in turns, so both meet
        // the same moments of the machine (a checkpoint, the autovacuum) that
        // would otherwise land on one end of the day only.
        const auto full = pos::DateTime::local(2024, 4, 1 + day, 9).toTimePoint();
        const auto fresh = pos::DateTime::local(2024, 4, 2 + day, 9).toTimePoint();
        day += 2;
        db.clock->set(full);
        for (int n = 0; n < kSales; ++n) till.pay(checkOut, db.member, db.plainCart);
        std::vector<double> first, last;
        const auto saleOn = [&](pos::TimePoint when, std::vector<double>& times) {
            db.clock->set(when);
            times.push_back(timedUs([&] { till.pay(checkOut, db.member, db.plainCart); }));
        };
        for (int n = 0; n < kEnds; ++n) {
            if (n % 2 == 0) {
                saleOn(full, last);
                saleOn(fresh, first);
            } else {
                saleOn(fresh, first);
                saleOn(full, last);
            }
        }
        firsts.push_back(pos::bench::median(first));
        lasts.push_back(pos::bench::median(last));
    }
    const double first = pos::bench::median(firsts), last = pos::bench::median(lasts);
    state.counters["first_500_us"] = first;
    state.counters["last_500_us"] = last;
    state.counters["last_to_first"] = last / first;
    state.counters["load"] = loadAverage();
}
BENCHMARK(BM_DayOfTenThousandSales)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

}  // namespace
