#pragma once

#include <cstdint>

#include "domain/dtos/report_dto.h"
#include "domain/dtos/sale_report_query.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The rows of the sale report and the figure of the dashboard's revenue card.
class ReportRepository : public TableHandlerMixin<ReportDto, SaleReportQuery> {
public:
    // Yen.
    virtual int64_t getRevenue() = 0;
};

}  // namespace pos
