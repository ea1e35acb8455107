#pragma once

#include <memory>
#include <string_view>
#include <variant>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/repositories/local_customer_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "domain/repositories/local_user_repository.h"

namespace pos {

// What a scan turned out to be: nothing, a staff member, a member or a product.
using ScannedRecord = std::variant<std::monostate, UserDto, CustomerDto, ProductDto>;

// Tells a scanned code's kind by its length alone (CodeLength) and looks the
// record up. Coupons (CodeLength::coupon) are the coupon engine's and never
// reach here.
class ScanBarcodeService {
public:
    ScanBarcodeService(std::shared_ptr<LocalCustomerRepository> customers, std::shared_ptr<LocalUserRepository> users,
                       std::shared_ptr<LocalProductRepository> products)
        : customers_(std::move(customers)), users_(std::move(users)), products_(std::move(products)) {}

    // The text is trimmed first; by the characters left:
    //   0            nothing
    //   15           the staff user (NotFoundUserByBarCodeException with err_pos_004)
    //   20           the ranked member (NotFoundCustomerByBarcodeException)
    //   8, 12, 13    the live product (NotFoundProductException)
    //   any other    BarcodeFormatException, without a lookup
    // A database failure reaches the caller unchanged.
    ScannedRecord detectBarCode(std::string_view scanned);

    // Looks a product up once, found or not, on the caller's connection: the
    // first look-up of a connection reads the tables' descriptions and
    // prepares the statement (tens of milliseconds), which a checkout opened
    // afresh would otherwise make its first scan wait for. A failure is
    // logged, never thrown: the scan that follows meets it again.
    void warmProductLookUp();
    // The same for the member's and the staff card's look-ups, which a
    // cashier's first member or staff card would otherwise wait for.
    void warmCardLookUps();

private:
    std::shared_ptr<LocalCustomerRepository> customers_;
    std::shared_ptr<LocalUserRepository> users_;
    std::shared_ptr<LocalProductRepository> products_;
};

}  // namespace pos
