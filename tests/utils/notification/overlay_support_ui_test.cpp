/*
 * Exercises overlays end to end on a real widget tree: a wrapper around the content, a navigator
 * inside it, and a button deep in the page that serves as the context for showing and looking up
 * overlays. Each test places its content once, shows overlays through the free function, then
 * compares the returned handle with what the lookup and the wrapper's entry count say. The cases
 * cover dismissal, stacking, loss of the navigator, and contexts that have no navigator or no
 * wrapper.
 */
#include "utils/notification/overlay_support.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/navigator_stub.h"

namespace pos {
namespace {

class OverlaySupportTest : public test::DesignSystemTest {
protected:
    test::Stage stage{QSize(800, 500)};
    OverlaySupportWrapper* wrapper = nullptr;
    test::NavigatorStub* navigator = nullptr;
    QPushButton* pay = nullptr;

    // The application's content: a section navigator showing a page with a button.
    void showSection() {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        pay = new QPushButton(QStringLiteral("精算"));
        layout->addWidget(pay);
        navigator = new test::NavigatorStub(page);
        place(navigator);
    }
    // Only the splash page: no navigator.
    void showSplash() { place(new QLabel(QStringLiteral("起動中"))); }

    // Call once per test: a widget holds a single layout, so a second one on the same window would
    // be refused. The wrapper becomes a child of the stage's window through the layout.
    void place(QWidget* content) {
        wrapper = new OverlaySupportWrapper(content);
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(wrapper);
        stage.show();
    }

    // Returns a builder, not a widget, so overlays shown one after another each get their own
    // indicator.
    static std::function<QWidget*()> loading() {
        return [] { return new LoadingIndicator; };
    }
};

TEST_F(OverlaySupportTest, AShownOverlayCoversTheSectionUntilItIsDismissed) {
    showSection();
    const OverlaySupport handle = showOverlay(loading(), pay);
    QCoreApplication::processEvents();
    ASSERT_TRUE(handle.isShown());
    EXPECT_EQ(handle.entry()->geometry(), navigator->rect());
    test::savePng(stage.window(), QStringLiteral("overlay_loading_indicator"));

    // A press where the button is lands on the overlay.
    QWidget* pressed = stage.window()->childAt(pay->mapTo(stage.window(), pay->rect().center()));
    ASSERT_NE(pressed, nullptr);
    // childAt answers the deepest widget at the point, which may be a child of the overlay entry,
    // so an ancestor match counts too.
    EXPECT_TRUE(pressed == handle.entry() || handle.entry()->isAncestorOf(pressed));

    navigator->resize(600, 300);
    // No events are processed after the resize, so the entry has to follow within the resize
    // itself.
    EXPECT_EQ(handle.entry()->geometry(), navigator->rect()) << "it follows the navigator's size";

    const std::optional<OverlaySupport> found = OverlaySupport::of(pay);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, handle);
    QPointer<QWidget> entry = handle.entry();
    found->dismiss();
    // Runs pending deleteLater calls without an event loop, so that the QPointer can show the
    // widget is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(entry.isNull());
    EXPECT_EQ(wrapper->entryCount(), 0);
    EXPECT_FALSE(OverlaySupport::of(pay)) << "nothing shown: no handle";
    handle.dismiss();  // a second dismiss does nothing
    EXPECT_EQ(wrapper->entryCount(), 0);
}

TEST_F(OverlaySupportTest, TheLookupAnswersTheMostRecentOverlayStillShown) {
    showSection();
    const OverlaySupport first = showOverlay(loading(), pay);
    const OverlaySupport second = showOverlay(loading(), pay);
    const OverlaySupport third = showOverlay(loading(), pay);
    EXPECT_EQ(*OverlaySupport::of(pay), third);
    third.dismiss();
    EXPECT_EQ(*OverlaySupport::of(pay), second);
    // Dismissed out of order: of first and second, the older goes, and the lookup must stay on
    // second.
    first.dismiss();
    EXPECT_EQ(*OverlaySupport::of(pay), second);
    EXPECT_EQ(wrapper->getEntry(second.key()), second);
    EXPECT_FALSE(wrapper->getEntry(first.key()));
}

TEST_F(OverlaySupportTest, OverlaysOfADiscardedNavigatorGoWithIt) {
    showSection();
    // The handle is discarded at once, yet the overlay stays: the count below is still 2.
    showOverlay(loading(), pay);
    showOverlay(loading(), pay);
    EXPECT_EQ(wrapper->entryCount(), 2);
    delete navigator;  // the section changes
    EXPECT_EQ(wrapper->entryCount(), 0);
    // The lookup starts from the wrapper because it outlives the navigator.
    EXPECT_FALSE(OverlaySupport::of(wrapper));
}

TEST_F(OverlaySupportTest, WhileOnlyTheSplashShowsAnOverlayIsRegisteredButNotShown) {
    showSplash();
    const OverlaySupport handle = showOverlay(loading(), wrapper->child());
    EXPECT_FALSE(handle.isShown());
    EXPECT_EQ(wrapper->entryCount(), 1);
    EXPECT_EQ(*OverlaySupport::of(wrapper->child()), handle);
    handle.dismiss();
    EXPECT_EQ(wrapper->entryCount(), 0);
}

TEST_F(OverlaySupportTest, WithoutAWrapperNothingIsShown) {
    QWidget lonely;
    const OverlaySupport handle = showOverlay(loading(), &lonely);
    EXPECT_FALSE(handle.isShown());
    EXPECT_FALSE(OverlaySupport::of(&lonely));
    // A handle for an overlay that was never shown can still be dismissed without checking first.
    handle.dismiss();
}

}  // namespace
}  // namespace pos
