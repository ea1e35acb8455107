/*
 * Pins down what three simple repositories do, without a database. The cart repository writes an
 * update to the log and refuses reads and additions with NotImplementedError, the authentication
 * repository hands the given code back as token and user, and the employee repository returns a
 * fixed list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "../../support/log_capture.h"
#include "domain/core/not_implemented_error.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "infrastructure/impl_repositories/cart_repository_impl.h"
#include "infrastructure/impl_repositories/employee_repository_impl.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"

namespace pos {
namespace {

// The row has a product, a quantity and a discount, so that its toString has real content to be
// found in the log.
CartItem cartRow() {
    auto product = std::make_shared<ProductDto>();
    product->codeRM = "4901234567894";
    product->priceRM = 1000;
    return std::make_shared<const ChangedPriceCartItemDto>(
        product, CartItemValues{.idRM = 0, .quantityRM = 2, .staffDiscountRM = StaffDiscountDto::fromYen(-200)});
}

TEST(CartRepositoryImpl, UpdateOnlyLogsTheRow) {
    CartRepositoryImpl repo;
    // The calls go through the CartRepository interface, as a caller that knows no implementation
    // would make them.
    CartRepository& table = repo;
    const CartItem row = cartRow();
    test::LogCapture log;
    EXPECT_NO_THROW(table.update(row));
    EXPECT_NE(log.text().find("update item: " + row->toString()), std::string::npos) << log.text();
    // A null row has to be accepted too, though there is nothing to print.
    EXPECT_NO_THROW(table.update(nullptr));
}

TEST(CartRepositoryImpl, ServesNoRows) {
    CartRepositoryImpl repo;
    CartRepository& table = repo;
    EXPECT_THROW(table.getPaginationData(Pagination{}, BasicQuery{}), NotImplementedError);
    EXPECT_THROW(table.getAllByQuery(BasicQuery{}), NotImplementedError);
    EXPECT_THROW(table.countRecords(BasicQuery{}), NotImplementedError);
    EXPECT_THROW(table.add(cartRow()), NotImplementedError);
}

TEST(LocalAuthRepositoryImpl, TokenAndUserAreTheStaffCode) {
    LocalAuthRepositoryImpl repo;
    // The empty code shows that nothing is checked: it comes back as an empty token.
    for (const std::string code : {"123456789012345", "", "A-1"}) {
        SCOPED_TRACE(code);
        const AuthenticationDto token = repo.generateAccessToken(code);
        EXPECT_EQ(token.authToken(), code);
        EXPECT_EQ(token.userId(), code);
    }
}

TEST(EmployeeRepositoryImpl, FivePlaceholderEmployees) {
    EmployeeRepositoryImpl repo;
    const auto employees = repo.search();
    ASSERT_EQ(employees.size(), 5u);
    // Comparing the JSON text fixes the keys, their order and the id being text.
    for (const auto& e : employees) EXPECT_EQ(e.toJson().dump(), R"({"id":"-1","name":"name"})");
}

}  // namespace
}  // namespace pos
