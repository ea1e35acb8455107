/*
 * Drives the app bar with a clock the tests move by hand and a store whose name they choose, then
 * checks the texts, colours, focus and navigation that come out. Each test takes its inputs from
 * sources(), which hands over the fixture's current clock and store. The store's name is read on a
 * worker and comes back through the Qt event loop, so a test has to turn that loop before it can
 * see the name or be sure that none came. The last two tests put a whole bar on a shown stage, to
 * look at its pixels and to click it.
 */
#include "design_system_widgets/app_bar/app_bar_content.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>

#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "design_system_widgets/app_bar/default_trailing.h"
#include "design_system_widgets/buttons/base_button.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/navigator_stub.h"
#include "support/manual_clock.h"
#include "support/one_store.h"
#include "support/patience.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// 2024-03-04 09:05:30 in Tokyo, a Monday.
const TimePoint mondayMorning = std::chrono::sys_days{std::chrono::March / 4 / 2024} + 0h + 5min + 30s;

class AppBarTest : public test::DesignSystemTest {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(mondayMorning);
    std::shared_ptr<test::OneStore> store = std::make_shared<test::OneStore>("渋谷店");

    // Built from the members as they stand at the call, so a test that swaps the store must do so
    // first.
    AppBarSources sources() const { return test::appBarOver(store, clock); }

    // Lets the bar's worker finish what it was given and the loop run what came back.
    static void drain(const AppBarSources& s) {
        bool drained = false;
        // The empty job stands behind the bar's own read, and its answer behind the bar's answer;
        // once the flag is set, the earlier ones are through. This rests on the worker and the
        // loop keeping their order.
        s.worker->submit([] {}, std::make_shared<QtDispatcher>(qApp), [&] { drained = true; },
                         [](std::exception_ptr) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return drained; }, test::kPatienceMs));
    }
};

TEST_F(AppBarTest, TheClockShowsTheInjectedTimeWithTheJapaneseWeekdayAndTicksEverySecond) {
    test::Stage stage(QSize(400, 60));
    auto* trailing = new DefaultTrailing(sources(), stage.window());
    stage.show();
    EXPECT_EQ(trailing->clockLine(), "2024/03/04 (月) 09:05");

    // 09:05:30 and 30 s make 09:06:00, yet the line keeps 09:05 until refreshClock() reads the
    // clock. Calling that directly spares the test a wait for the one-second ticker.
    clock->advance(30s);
    EXPECT_EQ(trailing->clockLine(), "2024/03/04 (月) 09:05") << "only a tick reads the clock";
    EXPECT_TRUE(trailing->ticker().isActive());
    EXPECT_EQ(trailing->ticker().interval(), 1000);
    trailing->refreshClock();
    EXPECT_EQ(trailing->clockLine(), "2024/03/04 (月) 09:06");

    clock->advance(15h);  // past midnight: Tuesday
    trailing->refreshClock();
    EXPECT_EQ(trailing->clockLine(), "2024/03/05 (火) 00:06");

    trailing->hide();
    EXPECT_FALSE(trailing->ticker().isActive()) << "the clock stops while the bar is not shown";
}

TEST_F(AppBarTest, TheStoreLineShowsTheStoresNameReadOnTheWorkerAndAFailureLeavesItEmpty) {
    const AppBarSources named = sources();
    DefaultTrailing trailing(named);
    // The loop has not turned since the constructor ran, so even a finished read cannot have
    // delivered its name.
    EXPECT_EQ(trailing.storeLine(), "") << "the name comes back through the loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return trailing.storeLine() == "渋谷店"; }, test::kPatienceMs));
    ASSERT_EQ(store->readers().size(), 1u) << "read once, when the bar was made";
    EXPECT_NE(store->readers()[0], std::this_thread::get_id()) << "on the worker, not the UI thread";

    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool fails;
    };
    // Both cases must end with an empty line: a store without a name, and one that holds a name
    // but fails when read.
    for (const Case& c : {Case{"no name", std::nullopt, false}, Case{"the database lost", "新宿店", true}}) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<test::OneStore>(c.stored);
        // The constructor starts the read, so the store must be told to fail before the bar
        // exists.
        if (c.fails) store->fail();
        const AppBarSources s = sources();
        DefaultTrailing unnamed(s);
        // Without this wait the empty line would prove nothing, since it is empty before the
        // answer as well.
        drain(s);
        EXPECT_EQ(store->readers().size(), 1u);
        EXPECT_EQ(unnamed.storeLine(), "");
    }
}

TEST_F(AppBarTest, ANameThatComesAfterTheBarClosedReachesNobody) {
    const AppBarSources s = sources();
    auto trailing = std::make_unique<DefaultTrailing>(s);
    // The bar is gone before the loop has turned, so the answer finds no bar when it arrives.
    trailing.reset();
    drain(s);
    EXPECT_EQ(store->readers().size(), 1u) << "the read ran, and its answer was dropped";
}

TEST_F(AppBarTest, ABarWithoutItsSourcesIsRefused) {
    AppBarSources s = sources();
    s.clock = nullptr;
    EXPECT_THROW(DefaultTrailing{s}, std::invalid_argument);
    // A full set again, so each throw can come only from the one member taken out.
    s = sources();
    s.storeName.stores = nullptr;
    EXPECT_THROW(DefaultTrailing{s}, std::invalid_argument);
    s = sources();
    s.worker = nullptr;
    EXPECT_THROW(DefaultTrailing{s}, std::invalid_argument);
}

TEST_F(AppBarTest, TheBarShowsReturnBesideTheArrowOnlyWithATitleAndNeverTheTitle) {
    const QString title = QStringLiteral("出金");
    AppBarContent untitled(
        test::make<AppBarContent::Params>([&](AppBarContent::Params& p) { p.trailing = new QWidget; }));
    EXPECT_EQ(untitled.homeTitle(), "");
    AppBarContent titled(test::make<AppBarContent::Params>([&](AppBarContent::Params& p) {
        p.title = title;
        p.trailing = new QWidget;
    }));
    EXPECT_EQ(titled.homeTitle(), "戻る");
    for (const QLabel* label : titled.findChildren<QLabel*>()) EXPECT_NE(label->text(), title);

    auto* action = new CustomButton(test::make<CustomButtonParams>([&](CustomButtonParams& p) {
        p.label = QStringLiteral("保留");
        p.padding = QMargins(8, 4, 8, 4);
    }));
    test::Stage stage(QSize(1024, TovixAppBar::defaultHeight));
    auto* bar = new TovixAppBar(new AppBarContent(test::make<AppBarContent::Params>([&](AppBarContent::Params& p) {
                                    p.title = title;
                                    p.actions = {action};
                                    p.trailing = new DefaultTrailing(sources());
                                })),
                                std::nullopt, std::nullopt, stage.window());
    bar->setGeometry(0, 0, 1024, TovixAppBar::defaultHeight);
    auto* trailing = qobject_cast<DefaultTrailing*>(qobject_cast<AppBarContent*>(bar->child())->trailing());
    // The name arrives later than the bar, and has to be there before the picture is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trailing->storeLine() == "渋谷店"; }, test::kPatienceMs));
    stage.show();
    EXPECT_EQ(bar->height(), 56);
    // "Return" is drawn in white on the black back button, not in the button's text colour.
    const QImage back = bar->findChild<BaseButton*>()->grab().toImage();
    // Counting starts at column 32, so white in the strip left of it adds nothing. Pixels of pure
    // white count and the softened edges of letters do not.
    int white = 0;
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 32; x < back.width(); ++x) white += back.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(white, 20);
    EXPECT_EQ(bar->color(), QColor::fromRgba(0xFF4FAAAF));
    test::savePng(bar, QStringLiteral("app_bar"));
}

TEST_F(AppBarTest, TheBackButtonPopsTheNearestNavigatorAndTakesTheFirstFocus) {
    test::Stage stage(QSize(800, 200));
    auto* content = new AppBarContent(test::make<AppBarContent::Params>([&](AppBarContent::Params& p) {
        p.title = QStringLiteral("x");
        p.trailing = new QWidget;
    }));
    auto* navigator = new test::NavigatorStub(new TovixAppBar(content), stage.window());
    navigator->setGeometry(0, 0, 800, 56);
    stage.show();
    EXPECT_TRUE(content->backButton()->hasFocus()) << "the back button takes the focus when nothing else has it";
    // This press goes to the button near its corner, the next one to the middle of the arrow. Each
    // must add exactly one pop: 1, then 2.
    QTest::mouseClick(content->backButton(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(navigator->pops, 1);
    auto* arrow = content->findChild<HomeIcon*>();
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(navigator->pops, 2) << "the arrow pops once, not also through the button around it";
}

}  // namespace
}  // namespace pos
