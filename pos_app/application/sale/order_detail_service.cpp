/*
 * Rebuilds a paid cart from three stored parts: the order, its product lines and its coupon links.
 * Each line or link becomes a cart row carrying its stored index, rebuild puts the rows into their
 * slots and then links the coupons, and the table functions reverse and cut that result. Nothing
 * is cached, so a page or a count reads the sale again. The remaining functions look up what
 * belongs to the order, such as its cashier, register or payment method.
 */
#include "application/sale/order_detail_service.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "domain/core/not_implemented_error.h"
#include "domain/core/null_value_error.h"
#include "domain/core/stored_cart_exceptions.h"
#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/order_detail_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_dto.h"
#include "domain/dtos/order_detail_strategy_cart_item_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/re_match_id.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Builds the product from what the line itself stored, not from the catalog, so later catalog
// changes do not alter an old sale. A missing quantity or list price becomes -1.
CartItem lineRow(const OrderDto& order, const OrderProductLinkDto& line) {
    DetailProductDto::Values product;
    product.code = line.productCodeRM.value_or("");
    product.name14 = line.productName14RM;
    product.name25 = line.productName25RM;
    product.isPharmacy = line.isPharmacyRM;
    product.taxPercentage = line.taxPercentageRM;
    product.quantity = line.quantityRM.value_or(-1);
    product.sellPrice = line.sellPriceRM;
    product.price = line.productPriceRM.value_or(-1);
    auto detail = std::make_shared<const DetailProductDto>(product);

    CartItemValues values{.idRM = line.cartIndexRM, .quantityRM = line.quantityRM.value_or(-1)};
    // The cashier's price change is what the line was sold below its list price.
    if (line.newPriceRM) values.staffDiscountRM = StaffDiscountDto::fromYen(product.price - *line.newPriceRM);
    const auto orderUuid = order.uuidRM.value_or("");

    // The strategy uuid alone decides the kind of row; a strategy price without it is ignored.
    if (!line.strategyProductUuidRM) {
        return std::make_shared<const OrderDetailCartItemDto>(detail, orderUuid, values);
    }
    if (!line.strategyPriceRM) throw NullValueError("a negotiated line without its negotiated price");
    auto negotiated = std::make_shared<StrategyProductDto>();
    // Only product, member and price are filled in; the other fields of this negotiation keep
    // their defaults and should not be relied on.
    negotiated->productCodeRM = product.code.value_or("");
    negotiated->customerCodeRM = order.customerCodeRM.value_or("");
    negotiated->newPriceRM = *line.strategyPriceRM;
    return std::make_shared<const OrderDetailStrategyCartItemDto>(negotiated, detail, orderUuid, values);
}

// The link's cart index becomes the row's id, which rebuild uses as its slot, just as for product
// lines.
CartItem couponRow(const OrderDto& order, const CouponOrderLinkDto& link) {
    return std::make_shared<const OrderDetailCouponCartItemDto>(
        -1, std::make_shared<const OrderDetailCouponDto>(link, order.uuidRM.value_or("")),
        CartItemValues{.idRM = link.cartIndex()});
}

}  // namespace

Cart OrderDetailService::getListCartItemByOrderId(const std::string& orderUuid) {
    const auto order = repositories_.orders->getByUuid(orderUuid);
    const auto lines = repositories_.lines->getByOrderId(orderUuid);
    const auto links = repositories_.couponLinks->findByOrderId(orderUuid);
    return rebuild(order, lines, links);
}

Cart OrderDetailService::rebuild(const OrderDto& order, const std::vector<OrderProductLinkDto>& lines,
                                 const std::vector<CouponOrderLinkDto>& links) {
    const auto size = static_cast<int64_t>(lines.size() + links.size());
    // The slots start out null, and that is how a second row for the same index is noticed.
    Cart cart(static_cast<size_t>(size));
    auto place = [&](CartItem row) {
        const int64_t index = row->id();
        // There are as many rows as slots, so if no index is out of range or used twice, every
        // slot ends up filled and no null row is returned. Two lines and one coupon must use 0, 1
        // and 2; an index of 3 or a second 1 throws. The range tests come first because the last
        // test reads the slot.
        if (index < 0 || index >= size || cart[static_cast<size_t>(index)]) {
            throw InvalidStoredCartIndexException(index, size);
        }
        cart[static_cast<size_t>(index)] = std::move(row);
    };
    for (const auto& line : lines) place(lineRow(order, line));
    for (const auto& link : links) place(couponRow(order, link));
    // Linking looks at neighbouring rows, so it has to wait until both loops have filled the cart.
    return ReMatchId::rematchIndexWithId(cart);
}

// For callers that can go on without the coupons. An empty list may mean none were issued or that
// the read failed; use findCouponsReceivedByOrder where that matters.
std::vector<CouponDto> OrderDetailService::getCouponsReceivedByOrder(const std::string& orderUuid) {
    try {
        return findCouponsReceivedByOrder(orderUuid);
    } catch (const std::exception& e) {
        debugLog()->error("the coupons issued for order {} could not be read: {}", orderUuid, e.what());
        return {};
    }
}

std::vector<CouponDto> OrderDetailService::findCouponsReceivedByOrder(const std::string& orderUuid) {
    return repositories_.coupons->findByInvoiceUuid(orderUuid);
}

int64_t OrderDetailService::getTotalTax(const Cart& rows) {
    return CartItemPrice::getTax8Value(rows) + CartItemPrice::getTax10Value(rows);
}

PaymentMethodDto OrderDetailService::getPaymentMethod(const OrderDto& order) {
    return repositories_.paymentMethods->getById(order.paymentMethodId());
}

UserDto OrderDetailService::getCashier(const OrderDto& order) {
    // An order without a user code is looked up with an empty one, while getPos refuses a missing
    // register id before any lookup.
    return repositories_.users->getUserCode(order.userCodeRM.value_or(""));
}

PosDto OrderDetailService::getPos(const OrderDto& order) {
    if (!order.posIdRM) throw NullValueError("the order names no register");
    return repositories_.registers->getById(*order.posIdRM);
}

std::vector<CartItem> OrderDetailService::getPaginationData(const Pagination& page,
                                                            const std::optional<OrderDetailQuery>& query) {
    if (!query) throw std::invalid_argument("the order-detail table names no sale");
    // Checked before the casts below, where a negative number would turn into a huge unsigned one.
    if (page.page < 0 || page.pageSize < 1) {
        throw std::invalid_argument("no page " + std::to_string(page.page) + " of " + std::to_string(page.pageSize) +
                                    " rows");
    }
    const auto rows = getAllByQuery(*query);
    // Pages count from 0. With 45 rows and a page size of 20, page 2 starts at row 40 and ends at
    // 45, the smaller of 45 and 60, so it holds 5 rows; page 3 starts at 60 and is empty.
    const auto first = static_cast<size_t>(page.page) * static_cast<size_t>(page.pageSize);
    if (first >= rows.size()) return {};
    const auto last = std::min(rows.size(), first + static_cast<size_t>(page.pageSize));
    return {rows.begin() + static_cast<std::ptrdiff_t>(first), rows.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::vector<CartItem> OrderDetailService::getAllByQuery(const OrderDetailQuery& query) {
    auto rows = getListCartItemByOrderId(query.orderUuid);
    // Reversed before any page is cut, so pages follow the table's order and not the cart's.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

int64_t OrderDetailService::countRecords(const OrderDetailQuery& query) {
    // Counts by rebuilding the whole cart, so coupon rows are included and a damaged sale throws
    // here just as it does when its rows are read.
    return static_cast<int64_t>(getListCartItemByOrderId(query.orderUuid).size());
}

void OrderDetailService::update(const CartItem&) { throw NotImplementedError("update"); }

}  // namespace pos
