#include "application/sale/check_out_service.h"

#include <cstdio>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>

#include "domain/core/coupon_exceptions.h"
#include "domain/core/database_error.h"
#include "domain/core/date_time_format.h"
#include "domain/core/payment_exceptions.h"
#include "domain/dtos/coupon_terms.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/cart_json.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"
#include "domain/repositories/add_list_order_product_link_exception.h"
#include "domain/repositories/customer_exceptions.h"
#include "platform/debug_log.h"

namespace pos {
std::optional<OrderDto> CheckOutService::processPayment(const UserDto& cashier,
                                                        const std::optional<CustomerDto>& member, const Cart& cart,
                                                        const PaymentMethodDto& paymentMethod, int64_t receivedMoney,
                                                        int64_t storeId) {
    try {
        return storeSale(cashier, member, cart, paymentMethod, receivedMoney, storeId);
    } catch (const CouponIsUsedException& e) {
        debugLog()->warn("processPayment: {}; nothing was stored", e.what());
        throw;
    } catch (const PaymentOutcomeUnknownException& e) {
        debugLog()->error("processPayment: order {}: {}", e.orderCode(), e.what());
        unsettled_->keep({kUnsettledSaleKind, e.orderCode(), keptSaleForm(e.order, cashier, member, cart)});
        forgetRows();
        throw;
    } catch (const std::exception& e) {
        debugLog()->error("processPayment: {}; nothing was stored", e.what());
        // The register may have changed under its kept row.
        forgetRows();
        // The database's own failures keep their kind, so the cashier is
        // told the database failed; the payment's named failures answer none.
        if (dynamic_cast<const DatabaseError*>(&e)) throw;
        if (connectionWent(e)) throw DatabaseConnectionLostError(e.what());
        return std::nullopt;
    }
}

std::optional<OrderDto> CheckOutService::storeSale(const UserDto& cashier, const std::optional<CustomerDto>& member,
                                                   const Cart& cart, const PaymentMethodDto& paymentMethod,
                                                   int64_t receivedMoney, int64_t storeId) {
    try {
        repositories_.remoteOrders->createNewOrder();
    } catch (const std::exception& e) {
        debugLog()->error("createNewOrder: {}", e.what());
        throw SendRemoteOrderRequestFailure();
    }
    const auto posRow = kept_ ? kept_->current() : repositories_.registers->getByDeviceId(device_->deviceId());
    if (!posRow) throw std::runtime_error("Not found current pos");

    // One moment for the order's time, its code's day, the day whose codes
    // are counted and the day's lock: two reads of the clock could straddle
    // midnight and draw a code of one day with the count of the next.
    const auto time = DateTime::fromTimePoint(clock_->now());
    // The store's part of the header waits for its row, read in the sale.
    OrderDto order = newOrder(cashier, member, cart, paymentMethod, receivedMoney, *posRow, StoreDto{}, time);

    OrderDto stored;
    try {
        repositories_.transactions->run([&] { stored = storeOrder(order, storeId, member, cart, time); });
    } catch (const DatabaseOutcomeUnknownError& e) {
        debugLog()->warn("processPayment: {}; looking order {} up", e.what(), order.codeRM.value_or(""));
        auto settled = lookUpAfterLostCommit(order, time);
        if (!settled) {
            debugLog()->warn("processPayment: order {} was not stored", order.codeRM.value_or(""));
            return std::nullopt;
        }
        debugLog()->warn("processPayment: order {} was stored", order.codeRM.value_or(""));
        stored = std::move(*settled);
    }
    stored.cartItemsRM = cart;
    debugLog()->debug("processPayment: stored order {}", stored.codeRM.value_or(""));
    return stored;
}

OrderDto CheckOutService::storeOrder(OrderDto& order, int64_t storeId, const std::optional<CustomerDto>& member,
                                     const Cart& cart, const DateTime& time) {
    // The store's row as the store server left it, never a copy of an earlier
    // sale's: it goes out with the day's lock and count, in their round trip.
    std::optional<StoreDto> shop;
    repositories_.stores->getByIdLater(storeId, [&](std::optional<StoreDto> row) { shop = std::move(row); });
    // The day's count first: its lock orders the sales of the day before
    // any of them locks a coupon, a price or a member.
    order.codeRM = orderCode(time, repositories_.orders->countToday(time));
    if (!shop) throw PaymentFailureException();
    placeAt(order, *shop);

    std::vector<StrategyProductDto> used;
    for (const auto& row : cart) {
        if (const auto* price = row->strategyProduct()) used.push_back(*price);
    }
    if (!used.empty()) repositories_.negotiatedPrices->updateIncreaseCount(used);

    if (member) {
        // Relative to the stored balance, which another register may have
        // changed since the member was read; the order keeps the balance
        // as the update left it.
        const int64_t earned = order.returnPoint() - order.usedPoint();
        const auto updated = repositories_.customers->updatePoint(*member, member->pointRM.value_or(0) + earned);
        order.currentPointRM = updated.pointRM.value_or(0);
    }

    auto stored = repositories_.orders->add(order);
    // Nothing here reads the lines' ids nor the link's: they go out with the
    // coupons' statements (or before the COMMIT), in one round trip.
    repositories_.lines->addAllWithoutIds(orderLines(stored, cart));
    // The login opens the register's log before a sale can be rung up; the
    // link finds the log itself, so the day's lock waits for no read of it.
    if (repositories_.activityLogOrders) {
        repositories_.activityLogOrders->linkToCurrentLog(stored.uuidRM.value_or(""), stored.posIdRM.value_or(""),
                                                          stored.storeId());
    }
    recordCoupons(stored, cart);
    return stored;
}

std::optional<OrderDto> CheckOutService::settlePayment(const OrderDto& unsettled, const Cart& cart) {
    const auto code = unsettled.codeRM.value_or("");
    if (!unsettled.orderTimeRM) throw PaymentOutcomeUnknownException(unsettled);
    debugLog()->info("settlePayment: looking order {} up", code);
    auto stored = lookUpAfterLostCommit(unsettled, *unsettled.orderTimeRM);
    unsettled_->settle(code);
    if (!stored) {
        debugLog()->warn("settlePayment: order {} was not stored", code);
        return std::nullopt;
    }
    debugLog()->warn("settlePayment: order {} was stored", code);
    stored->cartItemsRM = cart;
    return stored;
}

Json CheckOutService::keptSaleForm(OrderDto order, const UserDto& cashier, const std::optional<CustomerDto>& member,
                                   const Cart& cart) {
    // The staff code stays out: the preferences hold none in plain.
    order.userCodeRM.reset();
    Json kept{{"order", toJson(order)},
              {"rows", cartToJson(cart)},
              {"cashier", {{"id", cashier.id()}, {"name", cashier.nameRM.value_or("")}}},
              {"member", nullptr}};
    if (member) {
        kept["member"] =
            Json{{"id", member->id()}, {"code", member->codeRM.value_or("")}, {"name", member->nameRM.value_or("")}};
    }
    return kept;
}

std::optional<CheckOutService::KeptSale> CheckOutService::keptSale() const {
    const auto kept = unsettled_->of(kUnsettledSaleKind);
    if (!kept) return std::nullopt;
    // Kept by an older register: the order alone.
    if (!kept->data.contains("order")) return KeptSale{fromJson<OrderDto>(kept->data), std::nullopt, std::nullopt};
    KeptSale sale{fromJson<OrderDto>(kept->data.at("order")), std::nullopt, std::nullopt};
    std::optional<CustomerDto> member;
    try {
        sale.order.cartItemsRM = cartFromJson(kept->data.at("rows"));
        const Json& cashier = kept->data.at("cashier");
        sale.cashier = UserDto{};
        sale.cashier->idRM = cashier.at("id").get<int64_t>();
        sale.cashier->nameRM = cashier.at("name").get<std::string>();
        if (const Json& m = kept->data.at("member"); !m.is_null()) {
            member = CustomerDto{};
            member->idRM = m.at("id").get<int64_t>();
            member->codeRM = m.at("code").get<std::string>();
            member->nameRM = m.at("name").get<std::string>();
        }
    } catch (const std::exception& e) {
        // Still settled by its look-up, only without its cart on the page.
        debugLog()->error("keptSale: the cart of order {} does not read: {}", kept->key, e.what());
        sale.order.cartItemsRM.reset();
        return KeptSale{std::move(sale.order), std::nullopt, std::nullopt};
    }
    if (member) {
        try {
            sale.member = repositories_.customers->getById(member->id());
        } catch (const NotFoundCustomerException&) {
            debugLog()->info("keptSale: the member {} of order {} is gone", member->id(), kept->key);
        } catch (const std::exception& e) {
            debugLog()->warn("keptSale: the member {} of order {} could not be read: {}", member->id(), kept->key,
                             e.what());
            sale.member = std::move(member);
        }
    }
    return sale;
}

void CheckOutService::forgetRows() {
    if (kept_) kept_->forget();
}

std::optional<OrderDto> CheckOutService::lookUpAfterLostCommit(const OrderDto& order, const DateTime& time) {
    const auto code = order.codeRM.value_or("");
    std::optional<OrderDto> found;
    try {
        repositories_.transactions->run([&] {
            // The lost session holds the day's lock until the server has ended
            // its transaction, committed or not: only then does the look tell.
            repositories_.orders->lockDay(time);
            found = repositories_.orders->getByCode(code, order.posIdRM.value_or(""));
        });
    } catch (const std::exception& e) {
        debugLog()->error("processPayment: order {} could not be looked up: {}", code, e.what());
        throw PaymentOutcomeUnknownException(order);
    }
    return found;
}

void CheckOutService::recordCoupons(const OrderDto& order, const Cart& cart) {
    const auto links = couponLinks(order, cart);
    if (links.empty()) return;
    std::set<std::string> codes;
    for (const auto& link : links) codes.insert(link.couponCode());
    const std::vector<std::string> used(codes.begin(), codes.end());
    std::vector<std::string> changed, elsewhere;
    try {
        repositories_.couponLinks->rawAddAll(links);
        // A coupon that another sale links is used, as the scan finds it,
        // whatever status that sale left it with. The check rides in the
        // update's round trip, just before it: a sale of this day stored
        // since is kept out by the day's lock, one of another day by the
        // update, which waits for the coupon's row and finds it used.
        repositories_.couponLinks->linkedElsewhereLater(
            used, order.uuidRM.value_or(""), [&](std::vector<std::string> linked) { elsewhere = std::move(linked); });
        changed = repositories_.coupons->updateStatusByCodes(used, CouponStatus::deActive);
    } catch (const AddListOrderProductLinkException&) {
        throw;  // the lines, sent with the links, failed first
    } catch (const std::exception& e) {
        debugLog()->error("the sale's coupons were not recorded: {}", e.what());
        std::throw_with_nested(UpdateStatusAndAddOrderCouponLinksException());
    }
    if (!elsewhere.empty()) throw CouponIsUsedException();
    for (const auto& code : changed) codes.erase(code);
    // A coupon that was already used (or switched off) changed nothing: this
    // sale must not use it too.
    if (!codes.empty()) throw CouponIsUsedException();
}

OrderDto CheckOutService::newOrder(const UserDto& cashier, const std::optional<CustomerDto>& member, const Cart& cart,
                                   const PaymentMethodDto& paymentMethod, int64_t receivedMoney, const PosDto& pos,
                                   const StoreDto& store, const DateTime& time) {
    OrderDto order;
    order.orderTimeRM = time;
    order.userCodeRM = cashier.userCodeRM.value_or("");
    order.userNameRM = cashier.nameKanaRM.value_or("");
    if (member) {
        order.customerCodeRM = member->codeRM.value_or("");
        order.customerNameRM = member->nameRM.value_or("");
    }
    order.paymentMethodIdRM = paymentMethod.idRM.value_or(-1);
    order.paymentMethodNameRM = paymentMethod.nameRM.value_or("");
    order.receivedMoneyRM = receivedMoney;
    order.posIdRM = pos.idRM;
    order.posNameRM = pos.nameRM.value_or("");
    placeAt(order, store);

    const int64_t totalBill = CartItemPrice::getTotalBill(cart);
    const int64_t tax8 = CartItemPrice::getTax8Value(cart);
    const int64_t tax10 = CartItemPrice::getTax10Value(cart);
    const int64_t coupons = getTotalCouponValue(cart);
    const int64_t earned = getTotalPoint(cart);
    order.totalBillRM = totalBill;
    order.tax8ValueRM = tax8;
    order.tax10ValueRM = tax10;
    order.billForProductsWithTax8RM = CartItemPrice::getBillForProductsWithTax8Value(cart);
    order.billForProductsWithTax10RM = CartItemPrice::getBillForProductsWithTax10Value(cart);
    order.totalCouponDiscountRM = coupons;
    order.finalBillRM = totalBill + tax8 + tax10 - coupons;
    order.totalFlyerDiscountRM = 0;
    order.totalQuantityRM = CartItemPrice::getTotalQuantity(cart);
    order.returnPointRM = earned;
    order.usedPointRM = 0;
    order.currentPointRM = earned + (member ? member->pointRM.value_or(0) : 0);
    order.debitCreditCardSerialRM = "";
    order.statusRM = OrderStatus::complete;
    return order;
}

void CheckOutService::placeAt(OrderDto& order, const StoreDto& store) {
    order.storeIdRM = store.id();
    order.storeCodeRM = store.storeCodeRM.value_or("");
}

std::string CheckOutService::orderCode(const DateTime& time, int64_t countToday) {
    std::string count = std::to_string(countToday);
    if (count.size() < 6) count.insert(0, 6 - count.size(), '0');
    return DateTimeFormat::format(time.toLocal(), "yyyyMMdd") + count;
}

std::vector<OrderProductLinkDto> CheckOutService::orderLines(const OrderDto& order, const Cart& cart) {
    std::vector<OrderProductLinkDto> lines;
    for (const auto& row : cart) {
        if (row->isCoupon()) continue;
        lines.push_back(row->strategyProduct() ? OrderProductLinkDto::strategyPrice(order, *row)
                                               : OrderProductLinkDto::newPrice(order, cart, *row));
    }
    return lines;
}

std::vector<CouponOrderLinkDto> CheckOutService::couponLinks(const OrderDto& order, const Cart& cart) {
    std::vector<CouponOrderLinkDto> links;
    for (const auto& product : cart) {
        if (product->isCoupon()) continue;
        for (const auto& row : CartItemPrice::getAllCouponCartItemByProductItemInCart(cart, *product)) {
            const auto& coupon = *row->asCouponCartItem()->coupon();
            CouponOrderLinkDto link;
            link.orderIdRM = order.uuidRM.value_or("");
            writeCouponTerms(coupon, link);
            link.productCodeRM = product->product()->code();
            link.storeIdRM = order.storeId();
            link.cartIndexRM = row->id();
            link.couponValueRM = getDiscountValueWithCouponCartItem2(*row, cart);
            links.push_back(std::move(link));
        }
    }
    return links;
}

int64_t CheckOutService::getProfitPercentage(const Cart& cart) const {
    double cost = 0;
    double sales = 0;
    for (const auto& row : cart) {
        if (row->isCoupon()) continue;
        const auto& product = *row->product();
        int64_t unitCost = product.price();
        for (const auto& candidate : {product.finalPriceRM, product.afterDiscountPriceRM, product.standardPriceRM}) {
            if (candidate && *candidate > 0) {
                unitCost = *candidate;
                break;
            }
        }
        const auto quantity = static_cast<double>(row->quantity());
        cost += quantity * static_cast<double>(unitCost);
        sales += quantity * CartItemPrice::getPriceAfterCouponDiscountAndStaffDiscount(cart, *row);
    }
    if (sales == 0) return 0;
    return MoneyRounding::halfUp((sales - cost) / sales * 100);
}

}  // namespace pos
