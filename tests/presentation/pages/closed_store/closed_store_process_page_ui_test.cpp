/*
 * Opens the closed-store dashboard over in-memory repositories and checks its charts, its register
 * table and its dialogs. useRegisters() fills the scope, show() builds the page from it and open()
 * also waits for the daily figures, so a test that wants other registers must set them before the
 * page exists. The daily figures come through the closing service on a worker thread, while the
 * tables load their rows by themselves and are waited for separately. Dialogs are children of the
 * stage's window and are found there.
 */
#include "presentation/pages/closed_store/closed_store_process_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include "application/store_operation/calculate_percentage.h"
#include "application/store_operation/closed_store_process_service.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/dialog_header_widget.h"
#include "domain/core/database_error.h"
#include "generated/s.h"
#include "infrastructure/impl_repositories/mock_changed_price_set_by_member_repository_impl.h"
#include "infrastructure/impl_repositories/mock_contract_price_set_by_member_repository_impl.h"
#include "infrastructure/impl_repositories/mock_event_repository_impl.h"
#include "infrastructure/impl_repositories/mock_pos_info_repository_impl.h"
#include "infrastructure/impl_repositories/mock_unpaid_bill_repository_impl.h"
#include "platform/store_worker.h"
#include "presentation/pages/closed_store/closed_store_tables.h"
#include "presentation/pages/closed_store/revenue_charts.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "support/manual_clock.h"
#include "support/one_store.h"
#include "support/patience.h"
#include "support/scripted_registers.h"

namespace pos {
namespace {

// Register summaries the test writes.
// The dashboard over the demonstration repositories, in Japanese.
class ClosedStorePageTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        useRegisters(std::make_shared<MockPosInfoRepositoryImpl>());
    }
    void TearDown() override {
        // Ends the dialogs a test left open, with no answer, while the window and the fixture's
        // members are still alive.
        for (ModalDialog* dialog : stage.window()->findChildren<ModalDialog*>()) dialog->finish(std::nullopt);
        DesignSystemTest::TearDown();
    }

    // What the page reads of the store day's scope: the demonstration
    // repositories, `registers` for the registers' summaries, and the
    // closing service over them.
    void useRegisters(const std::shared_ptr<MockPosInfoRepository>& registers) {
        // Starts from an empty scope, so that a second call within one test leaves nothing of the
        // first behind. A page that is already open is not changed by it; the next show() takes
        // the new scope.
        scope = StoreDayScope{};
        scope.worker = worker;
        scope.appBar = test::appBarOver(std::make_shared<test::OneStore>("渋谷店"), std::make_shared<ManualClock>());
        scope.demo.registers = registers;
        scope.demo.changedPrices = std::make_shared<MockChangedPriceSetByMemberRepositoryImpl>();
        scope.demo.contractPrices = std::make_shared<MockContractPriceSetByMemberRepositoryImpl>();
        scope.demo.events = std::make_shared<MockEventRepositoryImpl>();
        scope.demo.unpaidBills = std::make_shared<MockUnpaidBillRepositoryImpl>();
        // The service gets the same registers as scope.demo, so a test can compute its expected
        // figures from scope.demo.registers and compare them with what the page shows.
        scope.closedStoreProcess = std::make_shared<ClosedStoreProcessService>(registers);
    }

    // The page shown, without waiting for its figures.
    ClosedStoreProcessPage* show() {
        // The window is the parent and owns the page. Tests that show a second page delete the
        // first themselves.
        page = new ClosedStoreProcessPage(scope, stage.window());
        // No layout holds the page here, so it gets the window's size by hand.
        page->setGeometry(stage.window()->rect());
        stage.show();
        return page;
    }
    // The page shown with the day's figures read.
    ClosedStoreProcessPage* open() {
        show();
        // Waits until the load is over, whichever way: both "loaded" and "failed" end the wait, so
        // a test that cares has to check which one it was.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return page->dailyCubit().state().load != DailyRevenueState::Load::loading; }, test::kPatienceMs));
        // One more turn of the event loop, for work that was queued when the state changed.
        QCoreApplication::processEvents();
        return page;
    }

    // Skips dialogs that are hidden or have ended, since such a dialog can still be a child of the
    // window. Null means that none is open, which is how the tests check that a dialog was closed.
    ModalDialog* openDialogOf() const {
        for (ModalDialog* dialog : stage.window()->findChildren<ModalDialog*>()) {
            if (dialog->isVisible() && !dialog->hasEnded()) return dialog;
        }
        return nullptr;
    }

    // The table has its rows.
    static bool loaded(BaseDataTable* table) {
        // Returns false when patience runs out instead of failing here, so that the caller's
        // ASSERT stops the test before it reads an empty grid.
        return QTest::qWaitFor([table] { return table->source().status() == TableLoadStatus::ready; },
                               test::kPatienceMs);
    }

    // Takes the display texts from the grid's model and not from painted cells, so rows scrolled
    // out of sight are included.
    static QStringList column(BaseDataTable* table, int index) {
        QStringList cells;
        TableGridModel* model = table->grid()->gridModel();
        for (int row = 0; row < model->rowCount(); ++row) cells << model->index(row, index).data().toString();
        return cells;
    }

    // The labels come in slice order, which the tests match against the order of the registers.
    static QStringList sliceLabels(DailyRevenueChart* chart) {
        QStringList labels;
        for (QPieSlice* slice : chart->series()->slices()) labels << slice->label();
        return labels;
    }

    // Declared ahead of the scope and the stage: members are destroyed in reverse order, so the
    // stage goes first and the worker outlasts it.
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    StoreDayScope scope;
    test::Stage stage{QSize(1624, 900)};
    // Becomes null when a test deletes the page, so the fixture holds no dangling pointer between
    // two pages.
    QPointer<ClosedStoreProcessPage> page;
};

TEST_F(ClosedStorePageTest, ShowsTheChartsAndTheRegisterTableAndOverviewOrExitChangeNothing) {
    open();
    DailyRevenueChart* daily = page->dailyChart();
    ASSERT_EQ(daily->series()->count(), 6);
    // The expected total and shares are computed from the repository the page reads, so this test
    // checks the wiring. Fixed figures and the rounding are checked by the next test.
    const auto rows = scope.demo.registers->getAll();
    int64_t total = 0;
    for (const auto& row : rows) total += row.dailyRevenueRM;
    EXPECT_EQ(daily->chart()->title(), QStringLiteral("Total Revenue Per Day %1").arg(total));
    QStringList expectedLabels;
    QStringList legend;
    for (const auto& row : rows)
        expectedLabels << QString::fromStdString(calculatePercentage(row.dailyRevenueRM, total));
    EXPECT_EQ(sliceLabels(daily), expectedLabels);
    for (QLegendMarker* marker : daily->chart()->legend()->markers()) legend << marker->label();
    EXPECT_EQ(legend.first(), QString::fromStdString(rows.front().namePosRM)) << "the legend names the registers";

    WeekRevenueChart* week = page->weekChart();
    // The week chart has no figures to show: its total is 0, its bar set is empty and its line has
    // no points.
    EXPECT_TRUE(week->chart()->title().endsWith(QStringLiteral(" 0")));
    EXPECT_EQ(week->columns()->barSets().front()->count(), 0);
    EXPECT_EQ(week->orders()->count(), 0);
    EXPECT_EQ(week->orders()->color(), QColor::fromRgba(0xFF4FAAAF));
    QValueAxis* secondAxis = nullptr;
    // The chart can have more than one vertical axis, so the one wanted is picked by its object
    // name.
    for (QAbstractAxis* axis : week->chart()->axes(Qt::Vertical)) {
        if (axis->objectName() == QStringLiteral("yAxis1")) secondAxis = qobject_cast<QValueAxis*>(axis);
    }
    ASSERT_NE(secondAxis, nullptr);
    EXPECT_EQ(secondAxis->alignment(), Qt::AlignRight);
    EXPECT_FALSE(secondAxis->isGridLineVisible());

    BaseDataTable* registers = page->registerTable()->table();
    // open() waits for the daily chart alone; the table loads by itself and needs its own wait.
    ASSERT_TRUE(loaded(registers));
    ASSERT_EQ(registers->grid()->gridModel()->rowCount(), 6);
    // The first column holds the word "No" in all six rows, not a running number.
    EXPECT_EQ(column(registers, 0), QStringList(6, QStringLiteral("No")));
    // The cells go under the headers by position, whatever their keys.
    EXPECT_EQ(column(registers, 1).front(), QString::fromStdString(rows.front().namePosRM));
    EXPECT_TRUE(column(registers, 3).front().startsWith(QStringLiteral("PosStatus.")));
    EXPECT_EQ(column(registers, 6).front(), QString::number(rows.front().dailyRevenueRM));
    test::savePng(stage.window(), QStringLiteral("closed_store_process_page"));

    // The first option and the exit button must open no dialog. The casts give both pointers one
    // type, which the braced list needs for the loop.
    for (QAbstractButton* idle :
         {static_cast<QAbstractButton*>(page->options()[0]), static_cast<QAbstractButton*>(page->exitButton())}) {
        idle->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(openDialogOf(), nullptr);
    }
    EXPECT_EQ(daily->series()->count(), 6);
}

TEST_F(ClosedStorePageTest, TheDailyChartForADayWithSalesWithNoneAndWithOneRegister) {
    struct Case {
        const char* name;
        std::vector<PosInfoDto> rows;
        QString title;
        QStringList labels;
    };
    // The shares are rounded one by one: 1,000 of 8,000 is 12.5% and shows as 13%, 5,000 is 62.5%
    // and shows as 63%, so the labels add up to 101%. A day without sales gives 0% for each
    // register instead of a division by zero.
    const Case cases[] = {
        {"sales",
         {test::registerWith("POS-1", 1000), test::registerWith("POS-2", 2000), test::registerWith("POS-3", 5000)},
         QStringLiteral("Total Revenue Per Day 8000"),
         {QStringLiteral("13%"), QStringLiteral("25%"), QStringLiteral("63%")}},
        {"no_sales",
         {test::registerWith("POS-1", 0), test::registerWith("POS-2", 0)},
         QStringLiteral("Total Revenue Per Day 0"),
         {QStringLiteral("0%"), QStringLiteral("0%")}},
        {"one_register",
         {test::registerWith("POS-1", 4321)},
         QStringLiteral("Total Revenue Per Day 4321"),
         {QStringLiteral("100%")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto registers = std::make_shared<test::ScriptedRegisters>();
        // Set before the page opens, because the page reads its figures on opening.
        registers->rows = c.rows;
        useRegisters(registers);
        open();
        EXPECT_EQ(page->dailyChart()->chart()->title(), c.title);
        EXPECT_EQ(sliceLabels(page->dailyChart()), c.labels);
        test::savePng(page->dailyChart(), QStringLiteral("daily_revenue_chart_%1").arg(QLatin1String(c.name)));
        // Removes this round's page, so that the next one does not share the window with it.
        delete page;
    }
}

// The day's figures are read away from the window: while the database does
// not answer, the window keeps turning and shows that it waits; a failed read
// says why in the card and keeps the page usable.
TEST_F(ClosedStorePageTest, TheDailyFiguresAreReadWhileTheWindowStaysFree) {
    auto registers = std::make_shared<test::ScriptedRegisters>();
    registers->rows = {test::registerWith("POS-1", 1000), test::registerWith("POS-2", 3000)};
    // Holds the reads back before the page exists, so that its very first read is caught.
    registers->hold();
    useRegisters(registers);
    // show() and not open(): open() waits for the load to end, which cannot happen while the read
    // is held.
    show();
    // From here on the read is known to be under way, so the checks below really run during it and
    // not before it.
    ASSERT_TRUE(registers->waitForReads(1));
    bool turned = false;
    // A timer of 0 ms fires as soon as the event loop turns. If the window's thread were stuck in
    // the read, the flag would stay false.
    QTimer::singleShot(0, stage.window(), [&] { turned = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return turned; }, 30'000)) << "the window's loop waits for the database";
    // The test runs on the window's thread, so a different id shows that the read took place
    // elsewhere.
    EXPECT_NE(registers->readOn(), std::this_thread::get_id());
    auto* spinner = page->findChild<QWidget*>(QStringLiteral("dailyRevenueLoading"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    test::savePng(page->dailyChart(), QStringLiteral("daily_revenue_chart_loading"));

    // Lets the held read finish; the title then sums both registers, 1,000 + 3,000 = 4,000.
    registers->release();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return page->dailyCubit().state().load == DailyRevenueState::Load::loaded; }, 30'000));
    EXPECT_FALSE(page->dailyChart()->showsLoading());
    EXPECT_EQ(page->dailyChart()->chart()->title(), QStringLiteral("Total Revenue Per Day 4000"));
    delete page;

    // The same registers serve the second page, now with a failure. It is kept as an exception_ptr
    // because it is made on this thread and read on another.
    registers->failure = std::make_exception_ptr(DatabaseError("canceling statement due to statement timeout"));
    open();
    EXPECT_EQ(page->dailyCubit().state().load, DailyRevenueState::Load::failed);
    EXPECT_FALSE(page->dailyChart()->showsLoading());
    // The card shows the general message and not the text of the database error.
    EXPECT_EQ(page->dailyChart()->failureText(), QString::fromStdString(S::current().err_com_007()));
    EXPECT_EQ(page->dailyChart()->series()->count(), 0);
    test::savePng(page->dailyChart(), QStringLiteral("daily_revenue_chart_failed"));
    page->options()[1]->click();
    QCoreApplication::processEvents();
    EXPECT_NE(openDialogOf(), nullptr) << "the page stays usable";
}

TEST_F(ClosedStorePageTest, EachOptionOpensItsDialogAndEveryWayOutClosesIt) {
    open();
    test::savePng(page->weekChart(), QStringLiteral("week_revenue_chart"));
    using Closer = std::function<void(ModalDialog*)>;
    // Makes a closer that presses the button with the given object name. The ASSERT ends the
    // closer and not the test, but the dialog then stays open and the check after it fails too.
    // The name is captured as a bare pointer, which is enough for the string literals passed here.
    auto button = [](const char* name) -> Closer {
        return [name](ModalDialog* dialog) {
            auto* found = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(found, nullptr) << name;
            found->click();
        };
    };
    const Closer closeIcon = [](ModalDialog* dialog) {
        auto* icon = qobject_cast<QAbstractButton*>(dialog->findChild<DialogHeaderWidget*>()->closeIcon());
        ASSERT_NE(icon, nullptr);
        icon->click();
    };
    // The point (3, 3) lies in the top left corner of the dialog's widget, away from its content,
    // so the click counts as one outside.
    const Closer outside = [](ModalDialog* dialog) { QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3)); };
    struct Case {
        int option;
        const char* table;
        int rows;
        Closer close;
        const char* png;
    };
    // The four options are paired with four different ways out, so each way is tried once. Option
    // 0 is left out because it opens nothing.
    const Case cases[] = {
        {1, "UnpaidBillTable", 6, button("print"), "closed_store_unpaid_dialog"},
        {2, "ChangedPriceSetByMembersTable", 10, button("back"), "closed_store_changed_price_dialog"},
        {3, "ContractPriceSetByMembersTable", 10, closeIcon, "closed_store_contract_price_dialog"},
        {4, "EventTable", 10, outside, "closed_store_event_dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The second round shows that a closed dialog can be opened again; the picture is taken in
        // the first.
        for (int round = 0; round < 2; ++round) {
            page->options()[c.option]->click();
            QCoreApplication::processEvents();
            ModalDialog* dialog = openDialogOf();
            ASSERT_NE(dialog, nullptr);
            // Searched by object name as a list, because the event dialog has two tables of the
            // same name, one for each tab.
            const auto tables = dialog->findChildren<DemoTable*>(QString::fromLatin1(c.table));
            ASSERT_FALSE(tables.isEmpty());
            BaseDataTable* table = tables.front()->table();
            // All of them are waited for, since the event case compares the rows of both tabs.
            for (DemoTable* each : tables) ASSERT_TRUE(loaded(each->table()));
            ASSERT_EQ(table->grid()->gridModel()->rowCount(), c.rows);
            if (c.option == 1) {
                auto* revenue = dialog->findChild<QLabel*>(QStringLiteral("revenueValue"));
                ASSERT_NE(revenue, nullptr);
                EXPECT_EQ(revenue->text(), QStringLiteral("1009900"));
                const QStringList amounts = column(table, 3);
                int64_t sum = 0;
                // Of the six rows the first five are bills and the sixth is the total, so the loop
                // stops before the last row.
                for (int i = 0; i < 5; ++i) sum += amounts[i].toLongLong();
                EXPECT_EQ(column(table, 1).last(), QStringLiteral("Total"));
                EXPECT_EQ(amounts.last().toLongLong(), sum) << "the total row sums the bills above it";
                EXPECT_LT(table->grid()->tableView()->columnWidth(0), table->grid()->tableView()->columnWidth(1))
                    << "only No fits its content";
            }
            if (c.option == 4) {
                ASSERT_EQ(tables.size(), 2);
                EXPECT_EQ(dialog->findChild<QTabWidget*>()->currentIndex(), 0);
                // Compares the second column of the two tabs cell by cell, order included.
                EXPECT_EQ(column(tables[0]->table(), 1), column(tables[1]->table(), 1)) << "both tabs list the same";
            }
            if (round == 0) test::saveOverPng(stage.window(), dialog, QString::fromLatin1(c.png));
            c.close(dialog);
            QCoreApplication::processEvents();
            EXPECT_EQ(openDialogOf(), nullptr);
        }
    }
}

}  // namespace
}  // namespace pos
