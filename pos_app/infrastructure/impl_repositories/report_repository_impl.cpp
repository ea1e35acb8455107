/*
 * Answers the sale report with fixed sample figures. The rows depend only on the page number and
 * the search term, while the count and the revenue are constants. Fetching everything by query,
 * adding and updating throw NotImplementedError.
 */
#include "infrastructure/impl_repositories/report_repository_impl.h"

#include <algorithm>

#include "domain/core/not_implemented_error.h"

namespace pos {

std::vector<ReportDto> ReportRepositoryImpl::getPaginationData(const Pagination& page,
                                                               const std::optional<SaleReportQuery>& query) {
    std::vector<ReportDto> rows;
    if (page.page == 1) {
        rows = {ReportDto::make("ミネラルウォーター 2L", Rank::B), ReportDto::make("緑茶 500ml", Rank::B)};
    } else {
        rows.assign(22, ReportDto::make("name", Rank::A));
    }
    if (query && query->searchTerm) {
        const std::string& term = *query->searchTerm;
        // The match is by bytes and case-sensitive: on page 2 "name" keeps all 22 rows and "Name"
        // keeps none. An empty term is found in every name.
        std::erase_if(rows, [&](const ReportDto& row) { return row.name.find(term) == std::string::npos; });
    }
    return rows;
}

std::vector<ReportDto> ReportRepositoryImpl::getAllByQuery(const SaleReportQuery&) {
    throw NotImplementedError("getAllByQuery");
}

// The count ignores the query, so it stays 100 even when a search term empties the page.
int64_t ReportRepositoryImpl::countRecords(const SaleReportQuery&) { return 100; }

void ReportRepositoryImpl::add(const ReportDto&) { throw NotImplementedError("add"); }

void ReportRepositoryImpl::update(const ReportDto&) { throw NotImplementedError("update"); }

int64_t ReportRepositoryImpl::getRevenue() { return 235000; }

}  // namespace pos
