/*
 * Keeps the sale report's criteria as a state of record count and query; it reads no records
 * itself. The add methods publish a new query as noFiltered, and search republishes the held one
 * as filtered. The employee and supplier filters build on the held state and throw when there is
 * none, so initialize comes first; search and the key term filter manage without it.
 */
#include "application/store_operation/sale_report_cubit.h"

#include <stdexcept>

#include "platform/debug_log.h"

namespace pos {
namespace {

// An absent criterion prints as null, which tells it apart from an empty one.
std::string textOf(const std::optional<std::string>& value) { return value ? *value : "null"; }

}  // namespace

std::string SaleReportState::toString() const {
    return std::string("SaleReportState.") + (kind == Kind::filtered ? "filtered" : "noFiltered") +
           "(numberOfRecords: " + std::to_string(numberOfRecords) +
           ", query: SaleReportQuery(searchTerm: " + textOf(query->searchTerm) +
           ", employeeCode: " + textOf(query->employeeCode) + ", supplier: " + textOf(query->supplier) + "))";
}

std::ostream& operator<<(std::ostream& out, const SaleReportState& state) { return out << state.toString(); }

void SaleReportCubit::initialize() {
    emit(BaseState<SaleReportState>::inProgress());
    emit(BaseState<SaleReportState>::next(
        SaleReportState::filtered(kRecords, std::make_shared<const SaleReportQuery>())));
}

const SaleReportState& SaleReportCubit::held() const {
    // Turns a call made too early into a clear error instead of reading an empty state.
    if (!state().data()) throw std::logic_error("the sale report holds no criteria yet");
    return *state().data();
}

void SaleReportCubit::search() {
    debugLog()->debug("search");
    const auto& data = state().data();
    // With nothing held, the count is -1 and the query empty. The new state is complete before
    // emit replaces the old one.
    emit(BaseState<SaleReportState>::next(SaleReportState::filtered(
        data ? data->numberOfRecords : -1, data ? data->query : std::make_shared<const SaleReportQuery>())));
}

void SaleReportCubit::addKeyTermFilter(const std::string& term) {
    debugLog()->debug("addKeyTermFilter {}", term);
    const auto& data = state().data();
    // Starts from an empty query, so a new term drops the employee and supplier criteria.
    SaleReportQuery query;
    query.searchTerm = term;
    emit(BaseState<SaleReportState>::next(SaleReportState::noFiltered(data ? data->numberOfRecords : -1, query)));
}

void SaleReportCubit::addEmployeeFilter(const std::string& code) {
    debugLog()->debug("addEmployeeFilter {}", code);
    emit(BaseState<SaleReportState>::next(
        SaleReportState::noFiltered(getPageCount(), getQuery().copyWith(std::nullopt, code))));
}

void SaleReportCubit::addSupplierFilter(const std::string& supplier) {
    debugLog()->debug("addSupplierFilter {}", supplier);
    emit(BaseState<SaleReportState>::next(
        SaleReportState::noFiltered(getPageCount(), getQuery().copyWith(std::nullopt, std::nullopt, supplier))));
}

SaleReportQuery SaleReportCubit::getQuery() const {
    const SaleReportState& data = held();
    // Criteria not yet searched count as none: after addKeyTermFilter this returns an empty query,
    // and after a following search it returns the term.
    if (data.kind == SaleReportState::Kind::noFiltered) return SaleReportQuery();
    return SaleReportQuery(data.query->searchTerm, data.query->employeeCode, data.query->supplier);
}

int64_t SaleReportCubit::getPageCount() const { return held().numberOfRecords; }

}  // namespace pos
