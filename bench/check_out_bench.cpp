// Storing a paid sale: CheckOutService.processPayment with a 20-line cart and
// 3 coupons, for a member, beside a bare libpq transaction that writes the
// same rows with prepared statements (the day's lock and count, the member's
// points, the header, the 20 lines in one insert, the 3 coupon links, the
// coupons marked used). Between two sales the coupons are freed again,
// untimed. Run by `make bench`, which starts the server and exports PG*; the
// program makes its own database and drops it at exit.
//
// Counters: sale_us and bare_us are the mean times of one sale in
// microseconds, ratio is sale_us / bare_us.
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/register/pos_service.h"
#include "application/sale/check_out_service.h"
#include "bench_connection.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/pricing/re_match_id.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/local_payment_method_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_store_info_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "infrastructure/impl_repositories/remote_order_repository_impl.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "startup/repository_registration.h"
#include "startup/sale_service_registration.h"
#include "startup/service_registration.h"

namespace {

constexpr int kLines = 20;
constexpr int kCoupons = 3;

using pos::bench::Connection;
using pos::bench::sqlFile;

class BenchDevice : public pos::DeviceInfo {
public:
    std::string deviceId() const override { return "check-out-bench"; }
    std::string productId() const override { return "bench"; }
};

std::string productCode(int n) { return "49" + std::string(11 - std::to_string(n).size(), '0') + std::to_string(n); }
std::string couponCode(int n) { return "3" + std::string(16 - std::to_string(n).size(), '0') + std::to_string(n); }

template <typename Interface, typename Impl>
void bind(pos::ServiceRegistry& registry) {
    registry.registerLazySingleton<Interface>([](pos::ServiceRegistry& r) { return std::make_shared<Impl>(r); });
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

        pos::RepositoryRegistration::initialize(registry);
        bind<pos::LocalUserRepository, pos::LocalUserRepositoryImpl>(registry);
        bind<pos::LocalProductRepository, pos::LocalProductRepositoryImpl>(registry);
        bind<pos::LocalCustomerRepository, pos::LocalCustomerRepositoryImpl>(registry);
        bind<pos::LocalStoreInfoRepository, pos::LocalStoreInfoRepositoryImpl>(registry);
        bind<pos::LocalOrderRepository, pos::LocalOrderRepositoryImpl>(registry);
        bind<pos::LocalOrderProductLinkRepository, pos::LocalOrderProductLinkRepositoryImpl>(registry);
        bind<pos::LocalPaymentMethodRepository, pos::LocalPaymentMethodRepositoryImpl>(registry);
        registry.registerLazySingleton<pos::RemoteOrderRepository>(
            [](pos::ServiceRegistry&) { return std::make_shared<pos::RemoteOrderRepositoryImpl>(); });
        registry.registerInstance<pos::DeviceInfo>(std::make_shared<BenchDevice>());
        pos::ServiceRegistration::initialize(registry);
        pos::SaleServiceRegistration::initialize(registry);
        registry.get<pos::PosService>().configPos("レジ1", 1);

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

    // The same writes as a sale, by hand.
    void bareSale() {
        auto& c = *bare_;
        c.execute("begin", {});
        c.execute("lock", {"1330795602", "20240301"});
        c.execute("count", {"2024-03-01 00:00:00", "2024-03-02 00:00:00"});
        c.execute("points", {"41", "7"});
        const std::string id = PQgetvalue(c.execute("order", {"2024-03-01 09:00:00"}).get(), 0, 0);
        c.execute("lines", {id});
        c.execute("links", {id});
        c.execute("used", {couponList_});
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

    void prepareBare() {
        auto& c = *bare_;
        c.prepare("begin", "BEGIN");
        c.prepare("commit", "COMMIT");
        c.prepare("lock", "SELECT pg_advisory_xact_lock($1::int, $2::int)");
        c.prepare("count",
                  "SELECT count(*) FROM orders WHERE order_time >= $1::timestamp AND order_time < $2::timestamp");
        c.prepare("points", "UPDATE customers SET point = COALESCE(point, 0) + $1::int WHERE id = $2 RETURNING point");
        c.prepare("order",
                  "INSERT INTO orders (order_time, user_code, customer_code, payment_method_id, received_money,"
                  " pos_id, code, return_point, current_point, used_point, final_bill, total_bill, tax_8_value,"
                  " tax_10_value, total_coupon_discount, store_id, debit_credit_card_serial, payment_method_name,"
                  " user_name, customer_name, store_code, total_quantity, status, bill_for_products_with_tax_8,"
                  " bill_for_products_with_tax_10, pos_name, total_flyer_discount) VALUES ($1::timestamp,"
                  " '100000000000001', '20000000000000000001', 1, 100000, (SELECT id FROM pos LIMIT 1),"
                  " '20240301000000', 41, 41, 0, 4500, 4100, 150, 250, 0, 1, '', '現金', 'タナカ', '山田花子',"
                  " 'S001', 40, 'complete', 2000, 2500, 'レジ1', 0) RETURNING id");
        std::string lines =
            "INSERT INTO order_product_links (order_id, product_code, quantity, coupon_value, new_price, sell_price,"
            " store_id, cart_index, product_price, is_pharmacy, product_name_14, product_name_25, tax_percentage,"
            " tax_value) VALUES ";
        for (int n = 1; n <= kLines; ++n) {
            if (n > 1) lines += ", ";
            lines += "($1::uuid, '" + productCode(n) + "', 2, 5, 400, 400, 1, " + std::to_string(n) +
                     ", 400, false, '商品', '商品', 10, 80.0)";
        }
        c.prepare("lines", lines);
        std::string links =
            "INSERT INTO order_coupon_links (coupon_code, order_id, product_code, store_id, cart_index, coupon_type,"
            " discount_amount, name, sub_name, use_from_date, use_to_date, coupon_value, is_multiple_use,"
            " applicable_products, applicable_stores) VALUES ";
        for (int n = 1; n <= kCoupons; ++n) {
            if (n > 1) links += ", ";
            links += "('" + couponCode(n) + "', $1::uuid, '" + productCode(n) + "', 1, " + std::to_string(n) +
                     ", 2, 5, 'クーポン', '', NULL, NULL, 5, true, '[]', '[\"S001\"]')";
        }
        c.prepare("links", links);
        c.prepare("used",
                  "UPDATE coupons SET status = 2 WHERE code = ANY($1::text[]) AND status IS DISTINCT FROM 2 RETURNING "
                  "code");
        couponList_ = "{";
        for (int n = 1; n <= kCoupons; ++n) couponList_ += (n > 1 ? "," : "") + couponCode(n);
        couponList_ += "}";
    }

    std::string name_;
    Connection admin_;
    std::unique_ptr<Connection> bare_;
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
    Clock::duration sales{}, bare{};
    for (auto _ : state) {
        state.PauseTiming();
        db.freeCoupons();
        state.ResumeTiming();
        const auto start = Clock::now();
        const auto order = checkOut.processPayment(db.cashier, db.member, db.cart, db.cash, 100000, 1);
        sales += Clock::now() - start;
        if (!order) {
            state.SkipWithError("the sale was not stored");
            return;
        }
    }
    const auto iterations = state.iterations();
    for (int64_t n = 0; n < iterations; ++n) {
        db.freeCoupons();
        const auto start = Clock::now();
        db.bareSale();
        bare += Clock::now() - start;
    }
    const double saleMean = std::chrono::duration<double, std::micro>(sales).count() / static_cast<double>(iterations);
    const double bareMean = std::chrono::duration<double, std::micro>(bare).count() / static_cast<double>(iterations);
    state.counters["sale_us"] = saleMean;
    state.counters["bare_us"] = bareMean;
    state.counters["ratio"] = saleMean / bareMean;
}
BENCHMARK(BM_StoreTwentyLineSaleWithThreeCoupons)->Unit(benchmark::kMicrosecond);

}  // namespace
