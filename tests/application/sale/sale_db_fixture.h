#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/catalog/product_service.h"
#include "application/connectivity/connection_service.h"
#include "application/register/pos_service.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/reserved_service.h"
#include "application/services_db_fixture.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/payment_method_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/pricing/re_match_id.h"
#include "domain/repositories/local_coupon_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "infrastructure/data_sources/local_schema.h"
#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/local_payment_method_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"
#include "infrastructure/impl_repositories/local_revenue_stat_repository_impl.h"
#include "infrastructure/impl_repositories/remote_order_repository_impl.h"
#include "platform/service_registry.h"
#include "startup/cart_service_registration.h"
#include "startup/data_source_registration.h"
#include "startup/sale_service_registration.h"
#include "support/fake_coupon_server.h"

namespace pos::test {

// The repositories start-up registers for the end of a sale, beside those of
// the register services.
inline void registerSaleRepositories(ServiceRegistry& registry) {
    bindRepository<LocalOrderRepository, LocalOrderRepositoryImpl>(registry);
    bindRepository<LocalOrderProductLinkRepository, LocalOrderProductLinkRepositoryImpl>(registry);
    bindRepository<LocalPaymentMethodRepository, LocalPaymentMethodRepositoryImpl>(registry);
    bindRepository<LocalReservedRepository, LocalReservedRepositoryImpl>(registry);
    bindRepository<LocalReservedProductLinkRepository, LocalReservedProductLinkRepositoryImpl>(registry);
    bindRepository<LocalRevenueStatRepository, LocalRevenueStatRepositoryImpl>(registry);
    registry.registerLazySingleton<RemoteOrderRepository>(
        [](ServiceRegistry&) { return std::make_shared<RemoteOrderRepositoryImpl>(); });
}

// A store (S001, id 1) with this machine's register, a cashier, a member with
// 120 points, products and the store's coupons; the services of a sale as
// start-up registers them, over the store's database, a fake store server and
// a settable connection. Times are those of the stopped clock: 2024-03-01
// 09:00 in Tokyo unless a test moves it.
// The checkout holder's services as the register wires them, from a test's
// registry, with the test's own login service (none where no staff card is
// scanned) and clock.
inline CheckOutCubit::Services checkOutServicesOf(ServiceRegistry& registry, std::shared_ptr<AuthService> auth,
                                                  std::shared_ptr<const Clock> clock) {
    return CheckOutCubit::Services{registry.getShared<CheckOutService>(),
                                   registry.getShared<UserService>(),
                                   registry.getShared<ScanBarcodeService>(),
                                   registry.getShared<PosService>(),
                                   registry.getShared<LocalReservedRepository>(),
                                   registry.getShared<ApplyCouponService>(),
                                   registry.getShared<CartItemsService>(),
                                   registry.getShared<StrategyProductService>(),
                                   std::move(auth),
                                   std::move(clock),
                                   registry.getShared<ReservedService>(),
                                   {},
                                   registry.getShared<ProductService>()};
}

class SaleDbTest : public ServicesDbTest {
protected:
    static constexpr const char* kMember = "20000000000000000001";
    static constexpr const char* kCashierCode = "100000000000001";

    void SetUp() override {
        ServicesDbTest::SetUp();
        registerSaleRepositories(registry);
        registerConnection(registry);
        server.registerClient(registry);
        registry.registerInstance(std::make_shared<UnsettledWrites>());
        CartServiceRegistration::initialize(registry);
        SaleServiceRegistration::initialize(registry);
        LocalSchema(registry).prepareHeldCartTables();

        exec("INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店')");
        exec("INSERT INTO payment_method (id, type, name) VALUES (1, 'cash', '現金')");
        exec(
            "INSERT INTO up_users (id, username, name, name_kana, user_code) VALUES"
            " (5, 'tanaka', '田中', 'タナカ', '100000000000001')");
        exec("INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー')");
        exec("INSERT INTO customers (id, code, name, point) VALUES (7, '20000000000000000001', '山田花子', 120)");
        exec("INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (7, 1)");
        posRow = service<PosService>().configPos("レジ1", 1);
    }

    void registerConnection(ServiceRegistry& target) {
        auto connection = std::make_shared<ConnectionService>(connectivity);
        target.registerInstance(connection);
        target.registerInstance<ConnectionCheck>(connection);
    }

    // Another register of the store on a connection of its own, as another
    // machine would be, with the services of a sale; its connection string,
    // clock and kept writes are the test's when given.
    std::unique_ptr<ServiceRegistry> anotherRegister(const std::string& deviceId, const std::string& name,
                                                     const std::string& conninfo = {},
                                                     const std::shared_ptr<Clock>& ownClock = nullptr,
                                                     std::shared_ptr<UnsettledWrites> kept = nullptr) {
        auto other = std::make_unique<ServiceRegistry>();
        other->registerInstance(std::make_shared<PostgresAccess>(conninfo.empty() ? db.connectionString() : conninfo));
        DataSourceRegistration::schemaFor(*other).initializeLocalDataSource();
        registerRegisterServices(*other, deviceId, ownClock);
        registerSaleRepositories(*other);
        registerConnection(*other);
        other->registerInstance(kept ? std::move(kept) : std::make_shared<UnsettledWrites>());
        SaleServiceRegistration::initialize(*other);
        other->get<PosService>().configPos(name, 1);
        return other;
    }

    UserDto cashier() { return registry.get<LocalUserRepository>().getUserCode(kCashierCode); }
    CustomerDto member() { return registry.get<LocalCustomerRepository>().getById(7); }
    PaymentMethodDto cash() { return registry.get<LocalPaymentMethodRepository>().getCashMethod(); }

    // A product of the store's master with its stock.
    void product(int64_t id, const std::string& code, int64_t price, int64_t tax = 10, int64_t stock = 100) {
        sql("INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {id, code, "商品" + code, "商品 " + code, price, tax, stock});
    }

    // A coupon of the store, active and usable through March 2024.
    void coupon(int64_t id, const std::string& code, CouponType type, double value,
                const std::vector<std::string>& products) {
        sql("INSERT INTO coupons (id, code, name, discount_amount, is_multiple_use, applicable_products,"
            " applicable_stores, coupon_type, status, use_from_date, use_to_date) VALUES"
            " ($1, $2, $3, $4, true, $5, '[\"S001\"]', $6, 1, '2024-02-01 00:00:00', '2024-03-31 23:59:59')",
            {id, code, "クーポン" + code, value, Json(products).dump(), type == CouponType::percentage ? 1 : 2});
    }

    std::shared_ptr<const ProductDto> stocked(const std::string& code) {
        return std::make_shared<const ProductDto>(registry.get<LocalProductRepository>().getByCode(code));
    }
    // A row of a product of the master; `staffYen` is the cashier's price change.
    CartItem row(const std::string& code, int64_t quantity = 1, std::optional<int64_t> staffYen = std::nullopt) {
        CartItemValues values{.quantityRM = quantity};
        if (!staffYen) return std::make_shared<const CartItemDto>(stocked(code), values);
        values.staffDiscountRM = StaffDiscountDto::fromYen(*staffYen);
        return std::make_shared<const ChangedPriceCartItemDto>(stocked(code), values);
    }
    // A coupon row of a stored coupon; the cart's renumbering links it.
    CartItem couponRow(const std::string& code) {
        auto coupon = registry.get<LocalCouponRepository>().getByCode(code);
        if (!coupon) throw std::logic_error("no coupon " + code);
        return std::make_shared<const CouponCartItemDto>(-1, std::make_shared<const CouponDto>(*coupon));
    }
    // Rows top to bottom, each coupon row above the product it discounts.
    static Cart cartOf(std::initializer_list<CartItem> rows) { return ReMatchId::rematchIndexWithId(Cart(rows)); }

    int64_t count(const std::string& table) {
        return committed("SELECT count(*) AS n FROM " + table)[0]["n"].get<int64_t>();
    }
    int64_t memberPoints() { return committed("SELECT point FROM customers WHERE id = 7")[0]["point"].get<int64_t>(); }

    std::shared_ptr<SettableConnectivity> connectivity = std::make_shared<SettableConnectivity>();
    FakeCouponServer server;
    PosDto posRow;
};

}  // namespace pos::test
