#pragma once

#include "domain/repositories/report_repository.h"

namespace pos {

// The sale report's sample rows. Each answer is shown a second after it was
// asked for, as a real report would take a while.
class ReportRepositoryImpl final : public ReportRepository {
public:
    // Page 1 holds two rows of rank B, every other page 22 rows "name" of
    // rank A; a search term keeps the rows of that page whose name holds it.
    std::vector<ReportDto> getPaginationData(const Pagination& page,
                                             const std::optional<SaleReportQuery>& query) override;
    std::vector<ReportDto> getAllByQuery(const SaleReportQuery& query) override;
    int64_t countRecords(const SaleReportQuery& query) override;
    void add(const ReportDto& row) override;
    void update(const ReportDto& row) override;

    int64_t getRevenue() override;
    std::chrono::milliseconds answerDelay() const override { return std::chrono::seconds(1); }
};

}  // namespace pos
