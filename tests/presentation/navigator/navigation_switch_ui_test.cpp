/*
 * Drives the window's content from AuthNavigationState and checks what is built, kept and deleted.
 * A call to show() only announces the state; the window applies it on a later turn of the event
 * loop, puts up the content for the last state announced, and leaves the old content to a deferred
 * delete. The same state again keeps the section with its page stack. A discarded section still
 * exists for a moment, but it refuses pushes and pops and delivers no results. The tests therefore
 * call show(), run the loop and then look.
 */
#include "presentation/navigator/navigation_switch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QPointer>

#include "design_system_widgets/design_system_fixture.h"
#include "presentation/navigator/auth_navigator.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/opening_store_navigator.h"
#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"
#include "support/inline_dispatcher.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

class NavigationSwitchTest : public test::DesignSystemTest {
protected:
    // Transitions only: no service is asked.
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<AuthNavigationCubit> navigation = std::make_shared<AuthNavigationCubit>(
        nullptr, nullptr, BackgroundCalls(worker, std::make_shared<InlineDispatcher>()));
    std::shared_ptr<const ShellScreens> screens = std::make_shared<const ShellScreens>(ShellScreens::placeholders());
    test::Stage stage{QSize(1624, 824)};
    NavigationSwitch* window = nullptr;

    void SetUp() override {
        DesignSystemTest::SetUp();
        window = new NavigationSwitch(navigation, screens, stage.window());
        window->setGeometry(stage.window()->rect());
        stage.show();
    }

    // Two steps in a fixed order: the first applies the queued change, which schedules the
    // deletion of the old content, and the second carries that deletion out. processEvents() alone
    // does not run deferred deletes when no event loop is running around it.
    void runLoop() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Null when the content is not a NavigatorSupport. The result belongs to the content shown
    // now, so ask again after each change of state.
    Navigator* sectionNavigator() {
        auto* section = qobject_cast<NavigatorSupport*>(window->content());
        return section ? section->navigator() : nullptr;
    }
};

TEST_F(NavigationSwitchTest, EachStateShowsItsContent) {
    const struct {
        Nav state;
        const char* png;
        std::function<bool(QWidget*)> isExpected;
    } cases[] = {
        {Nav::setupMode, "window_setup_mode",
         [](QWidget* w) {
             auto* page = qobject_cast<PlaceholderPage*>(w);
             return page && page->routeName() == QStringLiteral("ConfigStoreInfoPage");
         }},
        {Nav::unAuthorized, "window_unauthorized", [](QWidget* w) { return qobject_cast<AuthNavigator*>(w); }},
        {Nav::opening, "window_opening", [](QWidget* w) { return qobject_cast<OpeningStoreNavigator*>(w); }},
        {Nav::authorized, "window_authorized", [](QWidget* w) { return qobject_cast<MainNavigator*>(w); }},
        {Nav::loadConfig, "window_load_config",
         [](QWidget* w) {
             auto* page = qobject_cast<PlaceholderPage*>(w);
             return page && page->routeName() == QStringLiteral("SplashPage");
         }},
    };
    // The window starts in loadConfig, so that case comes last: it is reached from authorized and
    // is a real change, not a repeat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.png);
        navigation->show(c.state);
        runLoop();
        EXPECT_EQ(window->shownState(), c.state);
        EXPECT_TRUE(c.isExpected(window->content()));
        EXPECT_TRUE(window->content()->isVisible());
        const QImage picture = test::savePng(stage.window(), c.png).toImage();
        EXPECT_EQ(picture.pixelColor(800, 10), QColor(Qt::white));
    }
}

TEST_F(NavigationSwitchTest, AChangeIsAppliedAfterTheEmitterReturnsAndTheOldContentGoesLater) {
    // A QPointer turns null when its object is destroyed, which is how the tests see the deletion
    // without touching freed memory.
    QPointer<QWidget> splash = window->content();
    navigation->show(Nav::unAuthorized);
    EXPECT_EQ(window->content(), splash.data()) << "nothing changes under the emitting code";
    EXPECT_EQ(window->shownState(), Nav::loadConfig);

    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<AuthNavigator*>(window->content()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());

    // Several changes in a row: the window follows the last one, building only it.
    QPointer<QWidget> before = window->content();
    navigation->show(Nav::opening);
    navigation->show(Nav::authorized);
    navigation->show(Nav::unAuthorized);
    runLoop();
    EXPECT_EQ(window->content(), before.data()) << "back to the variant shown: nothing rebuilt";
    // Now the last state differs from the one shown, so the main section is built and the old
    // content goes.
    navigation->show(Nav::opening);
    navigation->show(Nav::authorized);
    runLoop();
    EXPECT_NE(qobject_cast<MainNavigator*>(window->content()), nullptr);
    EXPECT_TRUE(before.isNull());
}

TEST_F(NavigationSwitchTest, TheSameVariantAgainKeepsTheSectionAndItsPages) {
    navigation->show(Nav::authorized);
    runLoop();
    QPointer<QWidget> section = window->content();
    sectionNavigator()->push(routes::mainMenuPage);
    sectionNavigator()->push(routes::checkoutPage);

    navigation->show(Nav::authorized);  // a login from the menu while the store is open
    runLoop();
    EXPECT_EQ(window->content(), section.data());
    // Three: the section's first page and the two pushed above.
    EXPECT_EQ(sectionNavigator()->depth(), 3);

    // Leaving and coming back starts the section again from its first page.
    navigation->show(Nav::unAuthorized);
    runLoop();
    navigation->show(Nav::authorized);
    runLoop();
    EXPECT_TRUE(section.isNull());
    EXPECT_EQ(sectionNavigator()->depth(), 1);
    EXPECT_EQ(sectionNavigator()->currentRouteName(), routes::checkInListPage);
}

TEST_F(NavigationSwitchTest, WorkAimedAtADiscardedSectionIsDropped) {
    navigation->show(Nav::unAuthorized);
    runLoop();
    QPointer<Navigator> old = sectionNavigator();
    QPointer<QWidget> menu = old->currentPage();
    std::vector<QVariant> heard;
    old->push(routes::loginPage, 1, [&](const QVariant& result) { heard.push_back(result); });

    // The login moves the window, then its page finishes on the same turn.
    navigation->show(Nav::opening);
    // Both effects wait for the event loop, the window's change first: by the time the result's
    // turn comes the section is discarded, so the callback is not run.
    old->pop(true);
    QCoreApplication::processEvents();

    ASSERT_FALSE(old.isNull()) << "deleted later, not yet";
    EXPECT_TRUE(old->isDiscarded());
    EXPECT_EQ(old->push(routes::loginPage, 1), nullptr);
    EXPECT_FALSE(old->pop());
    EXPECT_TRUE(heard.empty()) << "the pusher is in a section that is gone";

    // A database answer for a page of the old section arrives after it went.
    bool lateResultRan = false;
    // The deferred delete is sent before the ordinary events run, so menu is gone while this call
    // still waits. The other way round, menu would still be there when its turn came.
    QtDispatcher(menu).dispatch([&] { lateResultRan = true; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(menu.isNull());
    EXPECT_FALSE(lateResultRan);
    EXPECT_NE(qobject_cast<OpeningStoreNavigator*>(window->content()), nullptr);
}

}  // namespace
}  // namespace pos
