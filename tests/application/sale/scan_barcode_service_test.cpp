/*
 * Tests the choice of look-up alone, with mocked repositories in place of a database. The fixture
 * builds the service over three strict mocks, so a call to the wrong repository, or one call too
 * many, fails the test. The first tests cover codes of no known length, trimming, and exceptions
 * passed on as they are. The last two cover the warm-up calls, which send look-ups in advance and
 * must swallow whatever these meet.
 */
#include "application/sale/scan_barcode_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "application/sale/barcode_format_exception.h"
#include "domain/core/database_error.h"
#include "domain/core/user_exceptions.h"
#include "domain/utils/code_length.h"

namespace pos {
namespace {

using ::testing::Return;
using ::testing::StrictMock;
using ::testing::Throw;

// The service takes whole repositories, so the mocks have to override the full interfaces although
// the tests here expect only the look-ups by code.
class MockCustomers : public LocalCustomerRepository {
public:
    MOCK_METHOD(CustomerDto, getByCode, (const std::string&), (override));
    MOCK_METHOD(CustomerDto, getById, (int64_t), (override));
    MOCK_METHOD(CustomerDto, updatePoint, (const CustomerDto&, int64_t), (override));
    MOCK_METHOD(EnterMoneyCustomerDto, updatePoint, (const EnterMoneyCustomerDto&, int64_t), (override));
};

class MockUsers : public LocalUserRepository {
public:
    MOCK_METHOD(std::optional<UserDto>, getById, (int64_t), (override));
    MOCK_METHOD(UserDto, getUserCode, (const std::string&), (override));
    MOCK_METHOD(UserDto, getUserByBarcode, (const std::string&), (override));
};

class MockProducts : public LocalProductRepository {
public:
    MOCK_METHOD(ProductDto, getByCode, (const std::string&), (override));
    MOCK_METHOD(ProductDto, getById, (int64_t), (override));
    MOCK_METHOD(std::vector<ProductDto>, getAllByIds, (const std::vector<int64_t>&), (override));
    MOCK_METHOD(std::vector<ProductDto>, getPageByCodeAndNegotiable, (const std::string&, int, int), (override));
    MOCK_METHOD(std::vector<ProductDto>, getPageByNameFullSize25AndNegotiable, (const std::string&, int, int),
                (override));
    MOCK_METHOD(std::vector<SearchProductDto>, getPageByCodeJoinToFindUnitAndImageUrl, (const std::string&, int, int),
                (override));
    MOCK_METHOD(std::vector<SearchProductDto>, getPageByNameFullSize25JoinToFindUnitAndImageUrl,
                (const std::string&, int, int), (override));
    MOCK_METHOD(std::string, getProductBackImage, (int64_t), (override));
    MOCK_METHOD(std::vector<ProductDto>, getPaginationData, (const Pagination&, const std::optional<BasicQuery>&),
                (override));
    MOCK_METHOD(std::vector<ProductDto>, getAllByQuery, (const BasicQuery&), (override));
    MOCK_METHOD(int64_t, countRecords, (const BasicQuery&), (override));
    MOCK_METHOD(void, update, (const ProductDto&), (override));
};

// Strict mocks: a lookup nobody expected fails the test.
class ScanDispatchTest : public ::testing::Test {
protected:
    // Declared before scans, because members are built in this order and scans receives the three
    // pointers.
    std::shared_ptr<StrictMock<MockCustomers>> customers = std::make_shared<StrictMock<MockCustomers>>();
    std::shared_ptr<StrictMock<MockUsers>> users = std::make_shared<StrictMock<MockUsers>>();
    std::shared_ptr<StrictMock<MockProducts>> products = std::make_shared<StrictMock<MockProducts>>();
    ScanBarcodeService scans{customers, users, products};
};

// The lengths lie between and around those with a kind. The spaces around one 17-character code
// show that trimming does not turn it into another kind. The last code is 9 half-width katakana,
// which UTF-8 stores in 27 bytes; the test below has 8 of them.
TEST_F(ScanDispatchTest, LengthsOfNoKindFailWithoutAnyLookup) {
    // 17 characters are a coupon's, which never reaches the dispatcher: no kind here either.
    for (const std::string code : {"1", "1234567", "123456789", "1234567890", "12345678901234", "1000000000000010",
                                   "30000000000000001", " 30000000000000001 ", "200000000000000000011", "ｱｲｳｴｵｶｷｸｹ"}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(scans.detectBarCode(code), BarcodeFormatException);
    }
    // Text that is blank after trimming is no format error: it gives the empty result, and the
    // strict mocks show that nothing was looked up.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(scans.detectBarCode("\u3000 \t")));
}

TEST_F(ScanDispatchTest, LooksUpTheTrimmedTextAndPassesFailuresOnUnchanged) {
    UserDto staff;
    staff.idRM = 3;
    // The mock accepts only the bare code, so the tab, space and line end must be gone before the
    // repository is asked.
    EXPECT_CALL(*users, getUserByBarcode("100000000000003")).WillOnce(Return(staff));
    EXPECT_EQ(std::get<UserDto>(scans.detectBarCode("\t100000000000003 \r\n")).id(), 3);

    // Eight characters are a product code whatever they are; the repository decides.
    EXPECT_CALL(*products, getByCode("ｱｲｳｴｵｶｷｸ")).WillOnce(Throw(NotFoundProductException()));
    // Length is counted in characters, not bytes: these 8 take 24 bytes in UTF-8 and still go to
    // the products.
    EXPECT_THROW(scans.detectBarCode("ｱｲｳｴｵｶｷｸ"), NotFoundProductException);

    // Failures of the database must keep their type, so that a caller can tell them from a code
    // that was not found.
    EXPECT_CALL(*products, getByCode("4901234567894")).WillOnce(Throw(DatabaseConnectionLostError("gone")));
    EXPECT_THROW(scans.detectBarCode("4901234567894"), DatabaseConnectionLostError);
    EXPECT_CALL(*customers, getByCode("20000000000000000001")).WillOnce(Throw(DatabaseError("refused", "57014")));
    EXPECT_THROW(scans.detectBarCode("20000000000000000001"), DatabaseError);
}

// Making the look-up ready sends one product look-up of a product code's
// length and nothing else; what it meets stays with it, so the checkout that
// asked for it opens as it would have.
TEST_F(ScanDispatchTest, MakingTheProductLookUpReadyLooksOneProductUpAndKeepsWhatItMeets) {
    ProductDto found;
    found.idRM = 5;
    // The four things a look-up can meet: a product, no product, a lost connection and a refused
    // query. The lambdas that only throw need their return type written out, since it would
    // otherwise be deduced as void and not fit the std::function.
    const std::function<ProductDto()> answers[] = {
        [found] { return found; },
        []() -> ProductDto { throw NotFoundProductException(); },
        []() -> ProductDto { throw DatabaseConnectionLostError("gone"); },
        []() -> ProductDto { throw DatabaseError("refused", "57014"); },
    };
    // Expectations are verified and cleared in each round, so every answer has to be met by
    // exactly one look-up of its own.
    for (const auto& answer : answers) {
        // Only the length is fixed, not the code, so the warm-up is free to send whichever code it
        // likes. SizeIs counts bytes, which equals characters for plain digits.
        EXPECT_CALL(*products, getByCode(::testing::SizeIs(CodeLength::ean13))).WillOnce([answer](const std::string&) {
            return answer();
        });
        // Not even a lost connection may come out here.
        EXPECT_NO_THROW(scans.warmProductLookUp());
        ::testing::Mock::VerifyAndClearExpectations(products.get());
    }
}

// The cards' look-ups are made ready the same way: one member look-up and one
// staff look-up, each of its card's length, whatever each meets.
TEST_F(ScanDispatchTest, MakingTheCardLookUpsReadyLooksOneMemberAndOneStaffCardUpAndKeepsWhatTheyMeet) {
    // The first entry throws nothing, so the mocks below go on to their own not-found exception;
    // the other two replace it with a database failure.
    const std::function<void()> failures[] = {
        [] {},
        [] { throw DatabaseConnectionLostError("gone"); },
        [] { throw DatabaseError("refused", "57014"); },
    };
    for (const auto& fail : failures) {
        // The lambda never returns a customer, so its return type is written out to match the
        // mocked method.
        EXPECT_CALL(*customers, getByCode(::testing::SizeIs(CodeLength::member)))
            .WillOnce([fail](const std::string&) -> CustomerDto {
                fail();
                throw NotFoundCustomerByBarcodeException();
            });
        EXPECT_CALL(*users, getUserByBarcode(::testing::SizeIs(CodeLength::staff)))
            .WillOnce([fail](const std::string&) -> UserDto {
                fail();
                throw NotFoundUserByBarCodeException("err_pos_004");
            });
        // Both look-ups are expected in each round and both throw, so a failure of one must not
        // keep the other from being sent.
        EXPECT_NO_THROW(scans.warmCardLookUps());
        ::testing::Mock::VerifyAndClearExpectations(customers.get());
        ::testing::Mock::VerifyAndClearExpectations(users.get());
    }
}

}  // namespace
}  // namespace pos
