/*
 * Exercises the page stacks of the three sections and the Navigator under them. taggedScreens()
 * gives builders whose pages carry a name, makeSection() builds a section from them, and
 * pageKind() reads the name back, so a test can tell which builder a route led to. A push adds a
 * page on top; a pop or a replacement takes one off, hands its result to the pusher on a later
 * turn of the event loop and leaves the page to a deferred delete. The first page is never popped:
 * a back request there goes to the enclosing navigator, if there is one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include "design_system_widgets/design_system_fixture.h"
#include "presentation/navigator/auth_navigator.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/opening_store_navigator.h"
#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"
#include "presentation/navigator/shell_screens.h"

namespace pos {
namespace {

// Screens that say which builder made them: "page:<screen>", the login page
// with its option number.
std::shared_ptr<const ShellScreens> taggedScreens() {
    auto tagged = [](const char* tag) {
        // Captures the pointer and not the text, which is enough because every tag is a string
        // literal and lives as long as the program.
        return [tag] {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("page:") + tag);
            return page;
        };
    };
    auto screens = std::make_shared<ShellScreens>();
    screens->splash = tagged("Splash");
    screens->configStoreInfo = tagged("ConfigStoreInfo");
    screens->mainMenuUnAuth = tagged("MainMenuUnAuth");
    // The number goes into the name, so option 6 gives page:Login:6 and a lost or altered argument
    // shows.
    screens->login = [](int option) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page:Login:%1").arg(option));
        return page;
    };
    screens->openingProcessStore = tagged("OpeningProcessStore");
    screens->checkInList = tagged("CheckInList");
    screens->checkPeripherals = tagged("CheckPeripherals");
    screens->closingProcess = tagged("ClosingProcess");
    screens->home = tagged("Home");
    screens->mainMenu = tagged("MainMenu");
    screens->roleScanner = tagged("RoleScanner");
    screens->storeInformation = tagged("StoreInformation");
    screens->checkout = tagged("Checkout");
    screens->openingProcess = tagged("OpeningProcess");
    screens->closedStore = tagged("ClosedStoreProcess");
    screens->sellingReport = tagged("SellingReport");
    return screens;
}

enum class Section { auth, opening, main };

// The caller takes ownership: the tests put the result in a unique_ptr, push it as a page or give
// it a parent widget.
NavigatorSupport* makeSection(Section section, std::shared_ptr<const ShellScreens> screens) {
    switch (section) {
        case Section::auth:
            return new AuthNavigator(std::move(screens));
        case Section::opening:
            return new OpeningStoreNavigator(std::move(screens));
        case Section::main:
            return new MainNavigator(std::move(screens));
    }
    return nullptr;
}

// What a pushed page is: the builder's tag, or "blank" for an empty page.
QString pageKind(QWidget* page) {
    if (!page) return QStringLiteral("none");
    // A page with children but no name is not blank: it yields an empty text, which matches no
    // expected kind.
    if (page->objectName().isEmpty() && page->children().isEmpty()) return QStringLiteral("blank");
    return page->objectName();
}

class NavigatorsTest : public test::DesignSystemTest {
protected:
    // Needed apart from processEvents(), which leaves deferred deletes alone while no event loop
    // is running.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(NavigatorsTest, EachSectionStartsAtItsInitialRoute) {
    const struct {
        Section section;
        const char* route;
        const char* page;
    } cases[] = {
        {Section::auth, routes::mainMenuUnAuth, "page:MainMenuUnAuth"},
        {Section::opening, routes::openingProcessStorePage, "page:OpeningProcessStore"},
        {Section::main, routes::checkInListPage, "page:CheckInList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        std::unique_ptr<NavigatorSupport> section(makeSection(c.section, taggedScreens()));
        EXPECT_EQ(section->navigator()->depth(), 1);
        EXPECT_EQ(section->navigator()->currentRouteName(), c.route);
        EXPECT_EQ(pageKind(section->navigator()->currentPage()), c.page);
    }
}

TEST_F(NavigatorsTest, EachRouteNameOpensItsPageWithItsArgument) {
    // What an unlisted name gives depends on the section: auth and main open a blank page, while
    // opening falls back to its first page, as MainMenuPage and LoginPage show. Letter case
    // counts: in main, CheckoutPage opens the checkout and checkoutpage a blank page.
    const struct {
        Section section;
        const char* route;
        QVariant argument;
        const char* page;
    } cases[] = {
        {Section::auth, "MainMenuUnAuth", {}, "page:MainMenuUnAuth"},
        {Section::auth, "LoginPage", 1, "page:Login:1"},
        {Section::auth, "CheckoutPage", {}, "blank"},
        {Section::auth, "", {}, "blank"},
        {Section::opening, "OpeningProcessStorePage", {}, "page:OpeningProcessStore"},
        {Section::opening, "CheckInListPage", {}, "page:CheckInList"},
        {Section::opening, "MainMenuPage", {}, "page:OpeningProcessStore"},
        {Section::opening, "LoginPage", {}, "page:OpeningProcessStore"},
        {Section::main, "CheckPeripheralsPage", {}, "page:CheckPeripherals"},
        {Section::main, "ClosingProcessPage", {}, "page:ClosingProcess"},
        {Section::main, "HomePage", {}, "page:Home"},
        {Section::main, "MainMenuPage", {}, "page:MainMenu"},
        {Section::main, "RoleScanner", {}, "page:RoleScanner"},
        {Section::main, "StoreInformation", {}, "page:StoreInformation"},
        {Section::main, "CheckoutPage", {}, "page:Checkout"},
        {Section::main, "OpeningProcessPage", {}, "page:OpeningProcess"},
        {Section::main, "ClosedStorePage", {}, "page:ClosedStoreProcess"},
        {Section::main, "SellingReportPage", {}, "page:SellingReport"},
        {Section::main, "LoginPage", 6, "page:Login:6"},
        {Section::main, "CheckInListPage", {}, "page:CheckInList"},
        // What RoleScanner pushes: not in this table.
        {Section::main, "OpeningProcessStorePage", {}, "blank"},
        {Section::main, "MainMenuUnAuth", {}, "blank"},
        {Section::main, "checkoutpage", {}, "blank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " in section " + std::to_string(static_cast<int>(c.section)));
        // A new section for each route, so that depth 2 below means exactly one page over the
        // initial one.
        std::unique_ptr<NavigatorSupport> section(makeSection(c.section, taggedScreens()));
        Navigator* navigator = section->navigator();
        QWidget* page = navigator->push(c.route, c.argument);
        EXPECT_EQ(pageKind(page), c.page);
        EXPECT_EQ(navigator->currentPage(), page);
        // Asked relative to the navigator, because the section itself is never shown in this test
        // and isVisible() would be false.
        EXPECT_TRUE(page->isVisibleTo(navigator));
        EXPECT_EQ(navigator->depth(), 2);
        // The route keeps the name that was asked for, even where a blank or fallback page stands
        // in.
        EXPECT_EQ(navigator->currentRouteName(), c.route);
    }
}

TEST_F(NavigatorsTest, ALoginPageWithoutAnOptionNumberIsRefusedAndTheStackKept) {
    // The last three would convert to an int through QVariant, so the refusal goes by the type
    // held and not by whether a conversion works.
    const QVariant refused[] = {QVariant(), QVariant(QStringLiteral("2")), QVariant(2.5), QVariant(true)};
    for (Section s : {Section::auth, Section::main}) {
        std::unique_ptr<NavigatorSupport> section(makeSection(s, taggedScreens()));
        for (const auto& argument : refused) {
            // typeName() is null for an empty QVariant, and a null pointer is no text for the
            // trace.
            SCOPED_TRACE(argument.typeName() ? argument.typeName() : "none");
            EXPECT_THROW(section->navigator()->push(routes::loginPage, argument), std::invalid_argument);
            // A refused push leaves nothing behind: the depth stays 1 through all four refusals,
            // made on one and the same section.
            EXPECT_EQ(section->navigator()->depth(), 1);
        }
        // A whole number of another width is accepted, so qlonglong 3 opens option 3 just as int 1
        // opens option 1 in the table above.
        EXPECT_EQ(pageKind(section->navigator()->push(routes::loginPage, qlonglong{3})), "page:Login:3");
    }
}

TEST_F(NavigatorsTest, PopsHandTheResultToThePusherAfterThePopAndDeleteThePageLater) {
    std::unique_ptr<NavigatorSupport> section(makeSection(Section::main, taggedScreens()));
    Navigator* navigator = section->navigator();
    std::vector<QVariant> results;
    // The callback belongs to the pushed page: it hears the result when that page is popped or
    // replaced. It refers to results, which must therefore outlive the calls still pending.
    QPointer<QWidget> menu =
        navigator->push(routes::mainMenuPage, {}, [&](const QVariant& result) { results.push_back(result); });
    QPointer<QWidget> checkout =
        navigator->push(routes::checkoutPage, {}, [&](const QVariant& result) { results.push_back(result); });

    EXPECT_TRUE(navigator->pop(QStringLiteral("paid")));
    EXPECT_TRUE(results.empty()) << "told after the popping code has returned";
    EXPECT_FALSE(checkout.isNull()) << "not deleted under the code that popped it";
    EXPECT_EQ(navigator->currentPage(), menu.data());
    QCoreApplication::processEvents();
    flushDeletes();
    EXPECT_EQ(results, std::vector<QVariant>{QStringLiteral("paid")});
    EXPECT_TRUE(checkout.isNull());

    // A replacement ends the replaced route too.
    QPointer<QWidget> home = navigator->pushReplacement(routes::homePage);
    QCoreApplication::processEvents();
    flushDeletes();
    // The home page took the menu's place, so the depth stays 2, and the menu's pusher was told as
    // well: one result from the pop and one from the replacement.
    EXPECT_EQ(results.size(), 2u);
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_EQ(navigator->currentRouteName(), routes::homePage);

    // Back to the first page; it is never popped.
    EXPECT_TRUE(navigator->maybePop());
    // The call above went from depth 2 to 1; this one finds only the first page left and changes
    // nothing.
    EXPECT_FALSE(navigator->maybePop());
    EXPECT_EQ(navigator->currentRouteName(), routes::checkInListPage);
    EXPECT_TRUE(navigator->currentPage()->isVisibleTo(navigator));
}

TEST_F(NavigatorsTest, AnonymousPagesStackLikeNamedOnes) {
    std::unique_ptr<NavigatorSupport> section(makeSection(Section::main, taggedScreens()));
    auto* withdrawal = new QWidget;
    EXPECT_EQ(section->navigator()->pushPage(withdrawal), withdrawal);
    EXPECT_EQ(section->navigator()->currentRouteName(), QString());
    EXPECT_EQ(section->navigator()->currentPage(), withdrawal);
    EXPECT_EQ(Navigator::of(withdrawal), section->navigator());
    EXPECT_TRUE(section->navigator()->pop());
}

TEST_F(NavigatorsTest, ABackRequestPopsTheSectionFirstThenPassesOn) {
    // A section shown as the second page of an enclosing navigator.
    Navigator outer([](const RouteSettings&) { return new QWidget; }, QStringLiteral("root"));
    auto* section = static_cast<NavigatorSupport*>(outer.pushPage(makeSection(Section::main, taggedScreens())));
    section->navigator()->push(routes::mainMenuPage);
    QWidget* menu = section->navigator()->currentPage();

    // The back key reaches the section from the page that has it.
    QTest::keyClick(menu, Qt::Key_Back);
    // The menu is a plain QWidget that ignores the key, so Qt offers it to the parent widgets
    // until the section takes it.
    EXPECT_EQ(section->navigator()->depth(), 1) << "the section popped its own page";
    EXPECT_EQ(outer.depth(), 2);

    // Takes the section itself off the outer stack. The object lives until flushDeletes(), so
    // section must not be used after that.
    EXPECT_TRUE(section->handleBackRequest()) << "nothing left to pop: the enclosing navigator pops";
    EXPECT_EQ(outer.depth(), 1);
    flushDeletes();

    std::unique_ptr<NavigatorSupport> alone(makeSection(Section::auth, taggedScreens()));
    EXPECT_FALSE(alone->handleBackRequest()) << "nobody above takes it";
    EXPECT_EQ(alone->navigator()->depth(), 1);
}

TEST_F(NavigatorsTest, TheFirstPagesAndAPlaceholderRender) {
    auto screens = std::make_shared<const ShellScreens>(ShellScreens::placeholders());
    const struct {
        Section section;
        const char* png;
        const char* route;
    } cases[] = {
        {Section::auth, "navigator_auth", routes::mainMenuUnAuth},
        {Section::opening, "navigator_opening_store", routes::openingProcessStorePage},
        {Section::main, "navigator_main", routes::checkInListPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.png);
        test::Stage stage(QSize(1624, 824));
        NavigatorSupport* section = makeSection(c.section, screens);
        // The section gets its parent before the window is shown, since a child added to a visible
        // window stays hidden until shown itself. The parent also deletes the section, so no
        // unique_ptr holds it here.
        section->setParent(stage.window());
        section->setGeometry(stage.window()->rect());
        stage.show();
        auto* placeholder = qobject_cast<PlaceholderPage*>(section->navigator()->currentPage());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->routeName(), c.route);
        const QImage picture = test::savePng(stage.window(), c.png).toImage();
        EXPECT_EQ(picture.size(), QSize(1624, 824));
        EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::white));
        if (c.section == Section::main) {
            section->navigator()->push(routes::loginPage, 2);
            auto* login = qobject_cast<PlaceholderPage*>(section->navigator()->currentPage());
            ASSERT_NE(login, nullptr);
            EXPECT_EQ(login->routeName(), routes::loginPage);
            test::savePng(stage.window(), "navigator_placeholder_login");
        }
    }
}

}  // namespace
}  // namespace pos
