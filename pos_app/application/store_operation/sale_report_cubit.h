#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "application/connectivity/base_state.h"
#include "domain/dtos/sale_report_query.h"
#include "platform/state_holder.h"

namespace pos {

// The sale report's criteria: chosen but not yet applied (noFiltered), or
// applied by a search or the first load (filtered). The query is compared as
// an object: two states hold equal criteria only when they hold the same one.
struct SaleReportState {
    enum class Kind { noFiltered, filtered };

    Kind kind = Kind::filtered;
    int64_t numberOfRecords = 0;
    std::shared_ptr<const SaleReportQuery> query = std::make_shared<const SaleReportQuery>();

    static SaleReportState noFiltered(int64_t records, SaleReportQuery query) {
        return {Kind::noFiltered, records, std::make_shared<const SaleReportQuery>(std::move(query))};
    }
    static SaleReportState filtered(int64_t records, std::shared_ptr<const SaleReportQuery> query) {
        return {Kind::filtered, records, std::move(query)};
    }

    bool operator==(const SaleReportState& other) const {
        return kind == other.kind && numberOfRecords == other.numberOfRecords && query == other.query;
    }
    // "SaleReportState.filtered(numberOfRecords: 100, query: SaleReportQuery(...))".
    std::string toString() const;
};

std::ostream& operator<<(std::ostream& out, const SaleReportState& state);

// The sale report's criteria over demonstration rows; each operation writes
// its line to the debug log.
class SaleReportCubit : public BaseCubit<SaleReportState> {
public:
    // The report's fixed number of records.
    static constexpr int64_t kRecords = 100;

    // In progress, then filtered with 100 records and an empty query.
    void initialize();
    // Applies the criteria held (filtered); -1 records and an empty query without data.
    void search();
    // A new query with only the term: the employee and supplier are dropped.
    void addKeyTermFilter(const std::string& term);
    void addEmployeeFilter(const std::string& code);
    void addSupplierFilter(const std::string& supplier);

    // The criteria to build on: none for noFiltered data, a copy of the
    // applied ones for filtered data. std::logic_error without data.
    SaleReportQuery getQuery() const;
    // The data's record count; std::logic_error without data.
    int64_t getPageCount() const;

private:
    const SaleReportState& held() const;
};

}  // namespace pos
