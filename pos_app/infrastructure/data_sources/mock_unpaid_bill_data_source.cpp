/*
 * Makes random unpaid bills one at a time, and a list of them that getAll() builds by calling
 * generate() and adding up as it goes.
 */
#include "infrastructure/data_sources/mock_unpaid_bill_data_source.h"

namespace pos {

UnpaidBillDto MockUnpaidBillDataSource::generate() {
    UnpaidBillDto row;
    row.idRM = faker().integer(0, 999);
    row.amountRM = faker().digits(6);
    row.customerNameRM = faker().currencyName();
    row.invoiceCodeRM = faker().currencyCode();
    return row;
}

std::vector<UnpaidBillDto> MockUnpaidBillDataSource::getAll() {
    std::vector<UnpaidBillDto> bills;
    UnpaidBillDto total;
    total.idRM = 0;
    total.customerNameRM = "Total";
    total.invoiceCodeRM = "Total";
    for (int i = 0; i < 5; ++i) {
        bills.push_back(generate());
        // back() is the bill just added, so the sum covers exactly the rows returned.
        total.amountRM += bills.back().amountRM;
    }
    bills.push_back(total);
    return bills;
}

}  // namespace pos
