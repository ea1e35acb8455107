#pragma once

#include <chrono>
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

    // How long after asking the screens show each answer (pages, the count,
    // the revenue), on a timer of their own: the reads themselves answer at
    // once and hold no worker while the screen waits.
    virtual std::chrono::milliseconds answerDelay() const = 0;
};

}  // namespace pos
