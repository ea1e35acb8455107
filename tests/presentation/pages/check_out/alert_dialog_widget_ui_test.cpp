/*
 * Opens the alert dialog over a shown stage window and checks its look by geometry and by the
 * pixels of a saved picture, then how it ends. open() builds the dialog, hands it a callback that
 * stores the result in `ended`, and processes pending events before anything is measured. Panel
 * positions are mapped to the window, the coordinates the picture is read in.
 */
#include "presentation/pages/check_out/page/alert_dialog_widget.h"

#include <gtest/gtest.h>

#include <optional>

#include <QImage>
#include <QPointer>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "generated/s.h"

namespace pos {
namespace {

class AlertDialogWidgetTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        stage.show();
    }

    AlertDialogWidget* open(const QString& message) {
        auto* dialog = new AlertDialogWidget(stage.window(), message);
        dialog->openWith([this](ModalDialog::Result result) { ended = result; });
        QCoreApplication::processEvents();
        return dialog;
    }

    test::Stage stage{QSize(1624, 824)};
    // There are two levels of emptiness: an unset `ended` means the callback has not run, a set
    // one holding std::nullopt means the dialog ended without a result.
    std::optional<ModalDialog::Result> ended;
};

TEST_F(AlertDialogWidgetTest, ShowsTheMessageUnderATealBandAndCloseEndsIt) {
    const QString message = QString::fromStdString(S::current().err_pos_007());
    QPointer<AlertDialogWidget> dialog = open(message);
    EXPECT_EQ(dialog->message(), message);
    EXPECT_EQ(dialog->closeButton()->text(), QString::fromStdString(S::current().close()));

    const QImage picture = test::saveOverPng(stage.window(), dialog, QStringLiteral("alert_dialog_widget")).toImage();
    const QRect panel(dialog->panel()->mapTo(stage.window(), QPoint(0, 0)), dialog->panel()->size());
    // The band: teal from the panel's top edge, 64 high; white below it.
    EXPECT_EQ(picture.pixelColor(panel.left() + 4, panel.top() + 4), QColor::fromRgba(AlertDialogWidget::kTitleColor));
    EXPECT_EQ(picture.pixelColor(panel.left() + 4, panel.top() + AlertDialogWidget::kTitleHeight - 2),
              QColor::fromRgba(AlertDialogWidget::kTitleColor));
    EXPECT_EQ(picture.pixelColor(panel.left() + 4, panel.top() + AlertDialogWidget::kTitleHeight + 4),
              QColor(Qt::white));
    // The 300 is both side insets of 150 together; the width of a short text in the dialog's font
    // is added as a lower bound for the message.
    EXPECT_GE(panel.width(), 300 + dialog->fontMetrics().horizontalAdvance(QStringLiteral("商品")))
        << "the message keeps its side insets of 150";

    dialog->closeButton()->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, std::nullopt) << "Close ends the dialog without a result";
}

// A message longer than the window wraps inside it, never past its edges.
TEST_F(AlertDialogWidgetTest, ALongMessageStaysInsideTheWindow) {
    QString message;
    for (int i = 0; i < 12; ++i) message += QString::fromStdString(S::current().general_error_message());
    AlertDialogWidget* dialog = open(message);
    const QRect panel(dialog->panel()->mapTo(stage.window(), QPoint(0, 0)), dialog->panel()->size());
    // With the stage 1624 wide, the panel must lie between x 40 and x 1584.
    EXPECT_GE(panel.left(), 40);
    EXPECT_LE(panel.right(), stage.window()->width() - 40);
    test::saveOverPng(stage.window(), dialog, QStringLiteral("alert_dialog_widget_long_message"));
    dialog->finish(std::nullopt);
}

}  // namespace
}  // namespace pos
