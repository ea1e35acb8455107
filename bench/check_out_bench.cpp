// Storing a paid sale: CheckOutService.processPayment with a 20-line cart and
// 3 coupons, for a member, beside a bare libpq transaction that does the same
// work with prepared statements: the day's lock and the program's count of
// the day's codes, the member's points, the header, the 20 lines in one
// insert and the 3 coupon links, every column the program writes with the
// very values it binds, the same RETURNING lists, and the coupons marked
// used. Between two sales the coupons are freed again, untimed. Run by `make
// bench`, which starts the server and exports PG*; the program makes its own
// database and drops it at exit.
//
// The bare sale is timed twice: one statement after another, and with the
// statements that wait for no answer sent together in libpq pipelines, as
// the program sends them (the BEGIN, the lock and the count; the lines, the
// links and the coupons' update).
//
// All three sides sell on one business day (the program's clock is set to
// the bare sales' moment): the day's count reads every order of the day, so
// its cost grows with the run, and a side counting on a day of its own would
// read another number of rows than the others. The run stores a few thousand
// sales on the day, as a busy store does.
//
// The program's side is the whole of what the cash payment waits for around
// the transaction: the store's row read before it, and after it the store's
// row again and the sale's link to the day's activity log.
//
// Counters: sale_us, bare_us and piped_us are the median times of one sale
// in microseconds, the three taken in turns; ratio is sale_us / bare_us,
// piped_ratio sale_us / piped_us; after_us is the median of the program's
// steps after the transaction (the store's row and the link).
// Repetitions give the median and the spread of those.
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/register/activity_logs_service.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "application/sale/check_out_service.h"
#include "bench_connection.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/pricing/re_match_id.h"
#include "domain/repositories/local_payment_method_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "domain/repositories/local_user_repository.h"
#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/postgres_manager.h"
#include "lookup_comparison.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "startup/startup_registrations.h"

namespace {

constexpr int kLines = 20;
constexpr int kCoupons = 3;
// The moment of every sale, the program's and the bare ones.
pos::DateTime saleTime() { return pos::DateTime::local(2024, 3, 1, 9); }

using pos::bench::Connection;
using pos::bench::sqlFile;

class BenchDevice : public pos::DeviceInfo {
public:
    std::string deviceId() const override { return "check-out-bench"; }
    std::string productId() const override { return "bench"; }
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

// A store's database with one register, a cashier, a member, 20 products and
// 3 coupons on the first three of them.
class CheckOutDatabase {
public:
    CheckOutDatabase() : name_("check_out_bench_" + std::to_string(getpid())), admin_("dbname=postgres") {
        admin_.script("DROP DATABASE IF EXISTS " + name_);
        admin_.script("CREATE DATABASE " + name_);
        bare_ = std::make_unique<Connection>("dbname=" + name_);
        bare_->script(sqlFile("store_server_tables.sql"));
        registry.registerInstance(std::make_shared<pos::PostgresAccess>("dbname=" + name_));
        pos::DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
        bare_->script(sqlFile("store_server_columns.sql"));
        std::string rows =
            "INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店');"
            "INSERT INTO payment_method (id, type, name) VALUES (1, 'cash', '現金');"
            "INSERT INTO up_users (id, username, name, name_kana, user_code)"
            " VALUES (5, 'tanaka', '田中', 'タナカ', '100000000000001');"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
            "INSERT INTO customers (id, code, name, point) VALUES (7, '20000000000000000001', '山田花子', 0);"
            "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (7, 1);"
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity)"
            " SELECT n, '49' || lpad(n::text, 11, '0'), '商品' || n, '商品 ' || n, 100 + 37 * n,"
            " CASE WHEN n % 2 = 0 THEN 8 ELSE 10 END, 1000 FROM generate_series(1, 20) n;"
            "INSERT INTO coupons (id, code, name, discount_amount, is_multiple_use, applicable_products,"
            " applicable_stores, coupon_type, status)"
            " SELECT n, '3' || lpad(n::text, 16, '0'), 'クーポン' || n, 5 * n, true,"
            " '[\"49' || lpad(n::text, 11, '0') || '\"]', '[\"S001\"]', 1 + n % 2, 1 FROM generate_series(1, 3) n;";
        bare_->script(rows);

        // What start-up registers; the bench adds the machine and its clock.
        registry.registerInstance<pos::DeviceInfo>(std::make_shared<BenchDevice>());
        registry.registerInstance<pos::Clock>(std::make_shared<pos::ManualClock>(saleTime().toTimePoint()));
        pos::StartupRegistrations::repositories(registry);
        pos::StartupRegistrations::platform(registry);
        pos::StartupRegistrations::services(registry);
        const auto pos = registry.get<pos::PosService>().configPos("レジ1", 1);
        // The cashier's login opens the day's activity log that each sale is linked to.
        registry.get<pos::ActivityLogsService>().update(pos.idRM, 1, 5);

        cashier = registry.get<pos::LocalUserRepository>().getUserCode("100000000000001");
        member = registry.get<pos::LocalCustomerRepository>().getById(7);
        cash = registry.get<pos::LocalPaymentMethodRepository>().getCashMethod();
        cart = buildCart();
        prepareBare();
    }

    ~CheckOutDatabase() {
        bare_.reset();
        registry.reset();
        try {
            admin_.script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception&) {}
    }

    void freeCoupons() { bare_->script("UPDATE coupons SET status = 1"); }

    // The same work as a sale, by hand.
    void bareSale() {
        auto& c = *bare_;
        c.execute("begin", {});
        // The program's key of the day's lock ("ORDR") and the day.
        c.execute("lock", {"1330791506", "20240301"});
        c.execute("count", {"2024-03-01 00:00:00", "2024-03-02 00:00:00", "20240301%"});
        c.execute("points", {"41", "7"});
        const auto header = c.executeTexts("order", order_.values);
        const std::string id = PQgetvalue(header.get(), 0, PQfnumber(header.get(), "id"));
        withOrder(lines_, id);
        c.executeTexts("lines", lines_.values);
        withOrder(links_, id);
        c.executeTexts("links", links_.values);
        c.execute("used", {"2", couponList_});
        c.execute("commit", {});
    }

    // The same, in the program's round trips.
    void pipedSale() {
        auto& c = *bare_;
        c.pipeline({{"begin", {}},
                    {"lock", {"1330791506", "20240301"}},
                    {"count", {"2024-03-01 00:00:00", "2024-03-02 00:00:00", "20240301%"}}});
        c.execute("points", {"41", "7"});
        const auto header = c.executeTexts("order", order_.values);
        const std::string id = PQgetvalue(header.get(), 0, PQfnumber(header.get(), "id"));
        withOrder(lines_, id);
        withOrder(links_, id);
        c.pipeline({{"lines", lines_.values}, {"links", links_.values}, {"used", {"2", couponList_}}});
        c.execute("commit", {});
    }

    pos::ServiceRegistry registry;
    pos::UserDto cashier;
    pos::CustomerDto member;
    pos::PaymentMethodDto cash;
    pos::Cart cart;

private:
    pos::Cart buildCart() {
        auto& products = registry.get<pos::LocalProductRepository>();
        auto& coupons = registry.get<pos::LocalCouponRepository>();
        pos::Cart rows;
        for (int n = kLines; n >= 1; --n) {
            if (n <= kCoupons) {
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
        c.prepare("begin", "BEGIN");
        c.prepare("commit", "COMMIT");
        c.prepare("lock", "SELECT pg_advisory_xact_lock($1, $2::int)");
        c.prepare("count",
                  "select coalesce(max(substr(code, 9)::bigint) + 1, 0) as count from orders"
                  " WHERE order_time >= $1::timestamp AND order_time < $2::timestamp AND code LIKE $3"
                  " AND substr(code, 9) ~ '^[0-9]{6,18}$'");
        c.prepare("points", "UPDATE customers SET point = COALESCE(point, 0) + $1 WHERE id = $2 RETURNING point");
        const auto pos = registry.get<pos::LocalPosRepository>().getByDeviceId("check-out-bench");
        const auto store = registry.get<pos::LocalStoreInfoRepository>().getById(1);
        auto order = pos::CheckOutService::newOrder(cashier, member, cart, cash, 100000, *pos, *store, saleTime());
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
        c.prepare("used",
                  "UPDATE coupons SET status = $1::int WHERE code = ANY(ARRAY(SELECT "
                  "jsonb_array_elements_text($2::jsonb)::text)) AND status IS DISTINCT FROM $1::int RETURNING code");
        couponList_ = "[";
        for (int n = 1; n <= kCoupons; ++n) couponList_ += (n > 1 ? ",\"" : "\"") + couponCode(n) + "\"";
        couponList_ += "]";
    }

    std::string name_;
    Connection admin_;
    std::unique_ptr<Connection> bare_;
    BareInsert order_, lines_, links_;
    std::string couponList_;
};

CheckOutDatabase& database() {
    static CheckOutDatabase db;
    return db;
}

void BM_StoreTwentyLineSaleWithThreeCoupons(benchmark::State& state) {
    auto& db = database();
    auto& checkOut = db.registry.get<pos::CheckOutService>();
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto&& once) {
        const auto start = Clock::now();
        once();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    auto& stores = db.registry.get<pos::StoreService>();
    auto& activityLogs = db.registry.get<pos::ActivityLogsService>();
    std::vector<double> after;
    // As the cash payment runs it: the store's row, the sale's transaction,
    // then the store's row again and the sale's link to the day's log.
    const auto saleOnce = [&] {
        const auto order =
            checkOut.processPayment(db.cashier, db.member, db.cart, db.cash, 100000, stores.getCurrent().id());
        if (!order) throw std::runtime_error("the sale was not stored");
        const auto stored = Clock::now();
        activityLogs.logOrder(order->uuidRM.value_or(""), order->posIdRM.value_or(""), stores.getCurrent().id());
        after.push_back(std::chrono::duration<double, std::micro>(Clock::now() - stored).count());
    };
    const auto bareOnce = [&] { db.bareSale(); };
    const auto pipedOnce = [&] { db.pipedSale(); };
    // In turns, each side going first in its turn, so all meet the same
    // moments of a busy machine; compared by their medians.
    const std::function<void()> sides[] = {saleOnce, bareOnce, pipedOnce};
    std::vector<double> times[3];
    int64_t n = 0;
    for (auto _ : state) {
        const int first = static_cast<int>(n++ % 3);
        for (int k = 0; k < 3; ++k) {
            const int side = (first + k) % 3;
            state.PauseTiming();
            db.freeCoupons();
            state.ResumeTiming();
            times[side].push_back(timed(sides[side]));
        }
    }
    const double saleMedian = pos::bench::median(times[0]), bareMedian = pos::bench::median(times[1]),
                 pipedMedian = pos::bench::median(times[2]);
    state.counters["sale_us"] = saleMedian;
    state.counters["after_us"] = pos::bench::median(after);
    state.counters["bare_us"] = bareMedian;
    state.counters["piped_us"] = pipedMedian;
    state.counters["ratio"] = saleMedian / bareMedian;
    state.counters["piped_ratio"] = saleMedian / pipedMedian;
}
// 200 turns of three sales, five times: 3,000 sales on the day by the end, a
// busy store's day rather than a count that grows with the machine's speed.
BENCHMARK(BM_StoreTwentyLineSaleWithThreeCoupons)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
