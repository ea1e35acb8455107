// The first-frame log line the end-to-end scripts wait for before a tap.
#include "design_system_widgets/first_frame_log.h"

#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QWidget>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using FirstFrameLogTest = test::DesignSystemTest;

TEST_F(FirstFrameLogTest, TheLineComesAtTheFirstPaintAfterItIsAskedForAndOnce) {
    test::LogCapture log;
    test::Stage stage(QSize(200, 100));
    auto* shelf = new QWidget(stage.window());
    shelf->resize(100, 50);
    // An explicit hide keeps a child hidden when its window is shown, so the request below is made
    // before any paint of it.
    shelf->hide();
    stage.show();
    logFirstFrame(shelf, "shelf: drawn");
    EXPECT_TRUE(shelf->children().isEmpty()) << "a page's children are its content";
    QCoreApplication::processEvents();
    EXPECT_EQ(log.linesWith({"shelf: drawn"}), 0) << "a hidden widget is not painted";

    shelf->show();
    // A repaint of a visible widget paints before it returns. Two in a row, plus whatever the
    // event loop still delivers, must add one line in all.
    shelf->repaint();
    shelf->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.linesWith({"shelf: drawn"}), 1);

    // Asked again, as when a page is uncovered: the next paint logs again.
    logFirstFrame(shelf, "shelf: drawn");
    // The capture still holds the first line, so one more makes two.
    shelf->repaint();
    EXPECT_EQ(log.linesWith({"shelf: drawn"}), 2);
}

// The name follows the object's own class, with any namespace cut off; a null widget gives an
// empty name, so callers may pass one.
TEST_F(FirstFrameLogTest, AScreenIsNamedByItsClassWithoutNamespaces) {
    test::Stage stage;
    QWidget plain;
    ModalDialog dialog(stage.window());
    EXPECT_EQ(screenName(&plain), "QWidget");
    EXPECT_EQ(screenName(&dialog), "ModalDialog") << "not pos::ModalDialog";
    EXPECT_EQ(screenName(nullptr), "");
}

}  // namespace
}  // namespace pos
