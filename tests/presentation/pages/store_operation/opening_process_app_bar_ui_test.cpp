/*
 * Builds the opening section's app bar on a bar-sized stage and checks its store, user and clock
 * texts. What a test puts into the database or into scope has to be there before build(), which
 * hands the session's services to the bar and then settles, so the texts can be read as soon as it
 * returns. Time comes from the fixture's clock, moved by hand. With a HomeCubit the bar also
 * follows its states and replaces its content, which is why tests ask the bar for its content
 * again after a change.
 */
#include "presentation/pages/store_operation/opening_process_app_bar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>

#include "application/home/home_cubit.h"
#include "application/register/store_service.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/repositories/local_store_info_repository.h"
#include "presentation/pages/shell_ui_fixture.h"

namespace pos {
namespace {

class OpeningProcessAppBarTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        stage.window()->resize(1624, 56);
    }

    // A null home stands for a bar outside the menu. The bar is a child of the stage's window, and
    // settleUi() lets the reads made on the worker come back before the texts are compared.
    OpeningProcessAppBar* build(HomeCubit* home, bool showUserName) {
        bar = new OpeningProcessAppBar(scope.session.appBarServices, scope.session.worker, scope.session.clock, home,
                                       showUserName, stage.window());
        bar->setGeometry(stage.window()->rect());
        bar->show();
        stage.show();
        settleUi();
        return bar;
    }

    OpeningProcessAppBar* bar = nullptr;
};

// The cases build on each other: a register row or session from one case is still there in the
// next, so the case without a row has to come first. The store text is code, two spaces, name;
// without a row both parts are empty and the two spaces remain.
TEST_F(OpeningProcessAppBarTest, ShowsTheRegistersStoreAndUserReadOnce) {
    struct Case {
        const char* name;
        bool registerRow;
        bool loggedIn;
        bool showUserName;
        QString store;
        QString user;
    };
    const Case cases[] = {
        {"no register row", false, false, true, QStringLiteral("  "), QString()},
        {"a store, nobody logged in", true, false, true, QStringLiteral("S001  本店"), QString()},
        {"a store and its cashier", true, true, true, QStringLiteral("S001  本店"), QStringLiteral("レジ係")},
        {"the name not asked for", true, true, false, QStringLiteral("S001  本店"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.registerRow) configureRegister();
        if (c.loggedIn) openSession();
        build(nullptr, c.showUserName);
        OpeningProcessAppContent* content = bar->content();
        EXPECT_EQ(content->storeText(), c.store);
        EXPECT_EQ(content->clockText(), QStringLiteral("2024/03/01 (金) 09:00"));
        // Whether the name label exists depends on showUserName alone; with nobody logged in it is
        // there with an empty text.
        EXPECT_EQ(content->userName() != nullptr, c.showUserName);
        if (content->userName()) {
            EXPECT_EQ(content->userName()->text(), c.user);
        }
        if (c.loggedIn && c.showUserName) test::savePng(stage.window(), QStringLiteral("opening_process_app_bar"));
        // The bar goes before the next case builds its own, so two never share the window; content
        // is invalid from here on.
        delete bar;
    }
}

// The clock starts at 09:00:00, so 59 seconds on it still reads 09:00 and one more second makes it
// 09:01. Calling tick() directly spares the test a real wait; of the timer itself only its being
// active is checked.
TEST_F(OpeningProcessAppBarTest, TheClockTextChangesOnlyWithTheMinute) {
    build(nullptr, false);
    OpeningProcessAppContent* content = bar->content();
    EXPECT_TRUE(content->ticker().isActive());
    clock->advance(std::chrono::seconds(59));
    content->tick();
    EXPECT_EQ(content->clockText(), QStringLiteral("2024/03/01 (金) 09:00"));
    clock->advance(std::chrono::seconds(1));
    content->tick();
    EXPECT_EQ(content->clockText(), QStringLiteral("2024/03/01 (金) 09:01"));
}

TEST_F(OpeningProcessAppBarTest, OnTheMenuEveryHomeStateBuildsANewClockWithoutReadingAgain) {
    // The stores as the program reads them, each read of the register's store counted.
    class CountedStores final : public LocalStoreInfoRepository {
    public:
        explicit CountedStores(std::shared_ptr<LocalStoreInfoRepository> stores) : stores_(std::move(stores)) {}
        // Atomic, since the count may be raised on the store worker while the test reads it on its
        // own thread.
        std::atomic<int> reads = 0;
        StoreDto getCurrent() override { return stores_->getCurrent(); }
        StoreDto getCurrentById(int64_t id) override {
            ++reads;
            return stores_->getCurrentById(id);
        }
        std::optional<StoreDto> getById(int64_t id) override { return stores_->getById(id); }
        std::vector<StoreDto> getByKeyword(const std::string& keyword, int offset) override {
            return stores_->getByKeyword(keyword, offset);
        }
        std::vector<StoreDto> getPage(int offset, int pageSize) override { return stores_->getPage(offset, pageSize); }

    private:
        std::shared_ptr<LocalStoreInfoRepository> stores_;
    };
    configureRegister();
    auto stores = std::make_shared<CountedStores>(registry.getShared<LocalStoreInfoRepository>());
    // Replaced before build(), which passes these services on to the bar. The registers stay the
    // same, so only the store reads go through the counter.
    scope.session.appBarServices.stores =
        std::make_shared<StoreService>(stores, scope.session.appBarServices.registers);
    HomeCubit home;
    build(&home, false);
    // A QPointer turns null when its widget is destroyed, so the test can ask whether the old
    // content is gone without touching freed memory.
    QPointer<OpeningProcessAppContent> first = bar->content();
    home.reloadUser();
    settleUi();
    ASSERT_NE(bar->content(), nullptr);
    EXPECT_NE(bar->content(), first.data());
    EXPECT_TRUE(first.isNull()) << "the old clock is gone";
    EXPECT_EQ(bar->content()->storeText(), QStringLiteral("S001  本店"));
    // The one read belongs to the first content; the second shows the same store text without
    // adding to the count.
    EXPECT_EQ(stores->reads, 1);
}

}  // namespace
}  // namespace pos
