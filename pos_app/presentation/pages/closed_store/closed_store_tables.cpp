/*
 * Turns the repositories in a store day scope into ready table widgets, each with its own fixed
 * column list. A derived constructor hands its columns(), its repository and the key of an
 * auto-width column to the DemoTable constructor, which builds the manager and data source and
 * then calls place() to put the grid on screen. While the grid makes its columns,
 * DemoDataGrid::createColumn() measures the one whose key matches. The column lists are static and
 * shared by the instances of a table, so they must not depend on the scope.
 */
#include "presentation/pages/closed_store/closed_store_tables.h"

#include <algorithm>

#include <QFontMetrics>
#include <QVBoxLayout>

#include "generated/s.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Pairs each column key with a config that carries just a title; the other two config parts are
// left empty. Entries keep the order of the braces, so moving a line in a columns() list moves
// that column.
ColumnEntries titled(std::initializer_list<std::pair<const char*, std::string>> columns) {
    ColumnEntries entries;
    for (const auto& [key, title] : columns) entries.emplace_back(key, ColumnConfig{title, {}, {}});
    return entries;
}

}  // namespace

// Starts from the base grid's column and replaces nothing but the width, and that for the
// auto-width key alone. The comparison is exact, so "no" would not match a column keyed "No", and
// that column would then keep the base width.
DefaultGridColumn DemoDataGrid::createColumn(const std::string& key, const ColumnConfig& config) const {
    DefaultGridColumn column = BaseDataGrid::createColumn(key, config);
    if (key != autoColumn_) return column;
    // Sized to fit the header and the cells ("No" in every row).
    const QFontMetrics header(
        column.headerStyle.value_or(TextStyles::textStyles(AppTheme::current()).titleMedium).font());
    // The cells use the grid's own font while the header may have a style of its own, so the two
    // are measured apart and the wider one wins. With a title 40 pixels wide and a "No" of 18, the
    // column becomes 40 + 32 = 72 wide.
    const QFontMetrics cells(font());
    column.width = std::max(header.horizontalAdvance(column.title), cells.horizontalAdvance(QStringLiteral("No"))) + 32;
    return column;
}

// Defined here because the header only forward-declares StoreDayScope, and the constructor
// template there cannot call a member of an incomplete type.
BackgroundCalls DemoTable::callsFor(const StoreDayScope& scope, QObject* context) { return scope.callsFor(context); }

// Runs once, from the constructor; a second call would try to give the widget a second layout. The
// table and its grid must get the same source, or they would follow different rows.
void DemoTable::place(const char* name, const std::shared_ptr<TableSource>& source, const std::string& autoColumn) {
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_ = new BaseDataTable(source, new DemoDataGrid(source, autoColumn));
    // Adding the table to the layout makes this widget its parent, so Qt deletes it together with
    // this widget and table_ needs no delete.
    layout->addWidget(table_);
}

// The column maps take their titles from the catalog once, on first use.

const ColumnEntries& ClosedStoreProcessTable::columns() {
    // The static entries outlive every table, which makes it sound to return them by reference.
    // Since the titles are read once, a change of language after the first use does not reach
    // them.
    static const ColumnEntries entries = [] {
        const S& s = S::current();
        return titled({{"index", s.closed_store_process_no()},
                       {"namePos", s.closed_store_process_pos_machine_name()},
                       {"codeEmployee", s.closed_store_process_employee_code()},
                       {"status", s.closed_store_process_status()},
                       {"counterClosingTime", s.closed_store_process_counter_closing_time()},
                       {"totalCash", s.closed_store_process_cash_revenue()},
                       {"dailyRevenue", s.closed_store_process_revenue()}});
    }();
    return entries;
}

// The cast gives the argument the exact pointer type from which the base constructor deduces
// Record and Query. Deduction does not look through a shared_ptr conversion, and a constructor
// template cannot be given its arguments by hand.
ClosedStoreProcessTable::ClosedStoreProcessTable(const StoreDayScope& scope, QWidget* parent)
    : DemoTable(scope, "ClosedStoreProcessTable", columns(),
                std::static_pointer_cast<TableHandlerMixin<PosInfoDto, PosInfoQuery>>(scope.demo.registers), "",
                parent) {}

const ColumnEntries& ChangedPriceSetByMembersTable::columns() {
    static const ColumnEntries entries = [] {
        const S& s = S::current();
        return titled({{"product", s.closed_store_process_product()},
                       {"discountAmount", s.closed_store_process_discount_amount()},
                       {"normalSellingPrice", s.closed_store_process_normal_selling_price()},
                       {"salesPerson", s.closed_store_process_sales_person()},
                       {"contractTime", s.closed_store_process_contract_time()}});
    }();
    return entries;
}

ChangedPriceSetByMembersTable::ChangedPriceSetByMembersTable(const StoreDayScope& scope, QWidget* parent)
    : DemoTable(scope, "ChangedPriceSetByMembersTable", columns(),
                std::static_pointer_cast<TableHandlerMixin<ChangedPriceSetByMemberDto, ChangedPriceSetByMemberQuery>>(
                    scope.demo.changedPrices),
                "", parent) {}

const ColumnEntries& ContractPriceSetByMembersTable::columns() {
    static const ColumnEntries entries = [] {
        const S& s = S::current();
        return titled({{"memberName", s.closed_store_process_member_name()},
                       {"rank", s.closed_store_process_rank()},
                       {"product", s.closed_store_process_product()},
                       {"contractPrice", s.closed_store_process_contract_price()},
                       {"normalSellingPrice", s.closed_store_process_normal_selling_price()},
                       {"salesPerson", s.closed_store_process_sales_person()},
                       {"contractTime", s.closed_store_process_contract_time()}});
    }();
    return entries;
}

ContractPriceSetByMembersTable::ContractPriceSetByMembersTable(const StoreDayScope& scope, QWidget* parent)
    : DemoTable(scope, "ContractPriceSetByMembersTable", columns(),
                std::static_pointer_cast<TableHandlerMixin<ContractPriceSetByMemberDto, ContractPriceSetByMemberQuery>>(
                    scope.demo.contractPrices),
                "", parent) {}

const ColumnEntries& EventTable::columns() {
    static const ColumnEntries entries = [] {
        const S& s = S::current();
        return titled({{"No", s.closed_store_process_no()}, {"eventName", s.closed_store_process_promotion_name()}});
    }();
    return entries;
}

// The "No" passed last has to stay equal to the key in columns(), because createColumn() finds the
// narrow column by that text and not by its translated title.
EventTable::EventTable(const StoreDayScope& scope, QWidget* parent)
    : DemoTable(scope, "EventTable", columns(),
                std::static_pointer_cast<TableHandlerMixin<EventDto, EventQuery>>(scope.demo.events), "No", parent) {}

const ColumnEntries& UnpaidBillTable::columns() {
    static const ColumnEntries entries = [] {
        const S& s = S::current();
        return titled({{"No", s.closed_store_process_no()},
                       {"invoiceCode", s.closed_store_process_invoice_code()},
                       {"customerName", s.closed_store_process_customer_name()},
                       {"amount", s.closed_store_process_amount()}});
    }();
    return entries;
}

// As in EventTable, the number column is fitted to its text, which leaves the remaining width to
// the code, customer and amount.
UnpaidBillTable::UnpaidBillTable(const StoreDayScope& scope, QWidget* parent)
    : DemoTable(scope, "UnpaidBillTable", columns(),
                std::static_pointer_cast<TableHandlerMixin<UnpaidBillDto, UnpaidBillQuery>>(scope.demo.unpaidBills),
                "No", parent) {}

}  // namespace pos
