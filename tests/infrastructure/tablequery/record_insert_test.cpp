/*
 * Compares the parameter texts that RecordInsert takes directly from a record with those reached
 * through the record's field map. One template does the comparison for any record type and its
 * table declaration, walking the fields and matching them to insert columns by key. The tests feed
 * it an order header and an order line with full, absent and default values and with awkward real
 * numbers.
 */
#include "infrastructure/tablequery/record_insert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/order_dto.h"
#include "domain/dtos/order_product_link_dto.h"
#include "infrastructure/data_sources/local_tables.h"

namespace pos {
namespace {

// The values a record's insert binds, column by column, against what each
// field's map entry gives (the codec's JSON read back as a parameter): the
// texts written straight from the record must mean the same to the server.
template <typename R>
void expectValuesAsTheMapGives(const R& record, const TableDeclaration& table) {
    const RecordInsert<R> insert(table);
    // Only one record is passed, so a column's position in columns is also the position of its
    // value in this list.
    const auto values = insert.values({record});
    const auto& columns = insert.columns();
    forEachField<R>([&](const auto& f) {
        const std::string key(f.key);
        const auto place = std::find(columns.begin(), columns.end(), key);
        // A field the insert does not bind has no value to compare.
        if (place == columns.end()) return;
        std::optional<ColumnType> type;
        for (const auto& column : table.columns) {
            if (column.name == key) type = column.type;
        }
        const auto expected = detail::mapEntryText(f.codec.write(record.*(f.member)), type);
        const auto& actual = values[static_cast<std::size_t>(place - columns.begin())];
        SCOPED_TRACE(key);
        // Both sides must agree on NULL before either is dereferenced. A failed ASSERT returns
        // from the lambda only, so it ends the check of this field and not of the others.
        ASSERT_EQ(actual.has_value(), expected.has_value());
        if (!expected) return;
        if (type == ColumnType::float_ || type == ColumnType::doublePrecision) {
            // "2" and "2.0" are one real to the server.
            EXPECT_EQ(std::stod(*actual), std::stod(*expected));
        } else {
            EXPECT_EQ(*actual, *expected);
        }
    });
}

TEST(RecordInsert, ASalesHeaderBindsWhatItsMapWould) {
    struct Case {
        const char* what;
        OrderDto order;
    };
    // Sets a time with milliseconds, texts, numbers and a status, so that each kind of conversion
    // is compared.
    OrderDto full;
    full.orderTimeRM = DateTime::local(2024, 3, 1, 9, 5, 7, 120);
    full.userCodeRM = "U01";
    full.posIdRM = "0e1f5b2a-7c3d-4e5f-8a9b-0c1d2e3f4a5b";
    full.codeRM = "20240301000012";
    full.finalBillRM = 1280;
    full.totalQuantityRM = 3;
    full.statusRM = OrderStatus::complete;
    OrderDto blank;
    blank.posIdRM = "";  // no register: NULL, never the empty text
    blank.statusRM = OrderStatus::initial;
    const Case cases[] = {{"every kind of value", full}, {"absent values", blank}, {"as made", OrderDto{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectValuesAsTheMapGives(c.order, local_tables::orders());
    }
}

TEST(RecordInsert, ASalesLineBindsWhatItsMapWould) {
    // Whole numbers, fractions, a negative and 1e20, which is beyond a 64-bit integer, are values
    // whose texts may differ in form between the two ways.
    const double taxes[] = {0.0, 2.0, 0.1, 72.72727272727273, -0.5, 1e20};
    for (const double tax : taxes) {
        SCOPED_TRACE(tax);
        OrderProductLinkDto line;
        line.orderUuidRM = "5b1f0e2a-7c3d-4e5f-8a9b-0c1d2e3f4a5b";
        line.productCodeRM = "4900000000012";
        line.quantityRM = 2;
        line.sellPriceRM = 108;
        line.isPharmacyRM = true;
        line.productName14RM = "お茶";
        line.taxPercentageRM = 8;
        line.taxValueRM = tax;
        expectValuesAsTheMapGives(line, local_tables::orderProductLinks());
    }
}

}  // namespace
}  // namespace pos
