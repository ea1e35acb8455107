/*
 * Scans codes through the real service and a database filled with demonstration data, checking
 * which kind of record comes back. The service trims the text, picks staff, member or product by
 * its length and returns a variant, with std::monostate for blank input. Codes that find nothing
 * end in an exception of their kind. A last test reads the captured log to see that staff card
 * codes stay out of it.
 */
#include "application/sale/scan_barcode_service.h"

#include <functional>
#include <string>

#include "application/services_db_fixture.h"
#include "support/log_capture.h"

namespace pos {
namespace {

class ScanBarcodeServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        loadDemonstrationData();
        // Runs after the demonstration data is loaded and uses ids from 900 up for its own rows.
        exec(
            // A member without a rank link, a product with a 12-digit code and a deleted one.
            "INSERT INTO customers (id, code, name) VALUES (900, '29999999999999999999', '無ランク');"
            "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage) VALUES"
            "  (900, '490000000001', '十二桁', 120, 8);"
            "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage, deleted_at) VALUES"
            "  (901, '4900000000028', '削除済み', 100, 10, '2024-01-01');");
    }

    ScanBarcodeService& scans() { return service<ScanBarcodeService>(); }
};

TEST_F(ScanBarcodeServiceTest, TellsTheKindOfCodeByItsLengthAfterTrimming) {
    struct Case {
        const char* scanned;
        std::function<void(const ScannedRecord&)> check;
    };
    // std::get throws when the variant holds another type, so these checks cover the kind of the
    // record as well as its content.
    const auto user = [](const char* name) {
        return [name](const ScannedRecord& r) { EXPECT_EQ(std::get<UserDto>(r).nameRM, name); };
    };
    const auto member = [](int64_t id) {
        return [id](const ScannedRecord& r) { EXPECT_EQ(std::get<CustomerDto>(r).id(), id); };
    };
    const auto product = [](int64_t id) {
        return [id](const ScannedRecord& r) { EXPECT_EQ(std::get<ProductDto>(r).id(), id); };
    };
    const auto nothing = [](const ScannedRecord& r) { EXPECT_TRUE(std::holds_alternative<std::monostate>(r)); };
    const Case cases[] = {
        {"", nothing},
        {" \t\r\n", nothing},
        {"100000000000001", user("山田 太郎")},
        {"  100000000000002\n", user("佐藤 花子")},
        {"20000000000000000001", member(1)},
        {"\u300020000000000000000007\u3000", member(7)},
        {"49120011", product(1)},
        {"490000000001", product(900)},
        {"4901234000612", product(61)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        c.check(scans().detectBarCode(c.scanned));
    }
    // The demonstration product 61 carries its manufacturer's name.
    EXPECT_EQ(std::get<ProductDto>(scans().detectBarCode("4901234000612")).manufacturerNameRM, "さくら製薬");
}

TEST_F(ScanBarcodeServiceTest, CodesThatFindNothingFailWithTheirKindsException) {
    for (const auto* locale : {"en", "ja"}) {
        SCOPED_TRACE(locale);
        // Loads the language for the whole process, so the order of the loop matters: ja comes
        // last and is still current for the check of the Japanese text after it.
        S::load(Locale{locale, {}, {}});
        try {
            scans().detectBarCode("999999999999999");
            // Without this, a scan that throws nothing would pass unnoticed.
            ADD_FAILURE() << "an unknown staff card was found";
        } catch (const NotFoundUserByBarCodeException& e) {
            EXPECT_EQ(e.message, S::current().err_pos_004());
        }
    }
    EXPECT_EQ(S::current().err_pos_004(), "バーコードが存在していません");

    // The first code belongs to nobody; the second exists but has no row in customers_rank_links,
    // and both fail alike.
    EXPECT_THROW(scans().detectBarCode("29999999999999999990"), NotFoundCustomerByBarcodeException);
    // A member without a rank is not a member the register can serve.
    EXPECT_THROW(scans().detectBarCode("29999999999999999999"), NotFoundCustomerByBarcodeException);
    EXPECT_THROW(scans().detectBarCode("49999999"), NotFoundProductException);
    EXPECT_THROW(scans().detectBarCode("4900000000028"), NotFoundProductException) << "deleted";
}

TEST_F(ScanBarcodeServiceTest, StaffCardsNeverReachTheLog) {
    test::LogCapture log;
    scans().detectBarCode("100000000000003");
    // A failed look-up is included because its error path could write the code as well.
    EXPECT_THROW(scans().detectBarCode("100000000000099"), NotFoundUserByBarCodeException);
    const auto text = log.text();
    // Shows that the look-ups did reach the log; on an empty log the two checks below would pass
    // without proving anything.
    EXPECT_NE(text.find("up_users"), std::string::npos) << "the lookups are logged";
    EXPECT_EQ(text.find("100000000000003"), std::string::npos);
    EXPECT_EQ(text.find("100000000000099"), std::string::npos);
}

}  // namespace
}  // namespace pos
