/*
 * Opens the payment method selection over a window and records each answer it gives, to show that
 * the first tile chooses cash, the other tiles give no answer and a tap beside the tiles closes it
 * with an empty one. open() clears the record and starts a dialog; comparing the whole record
 * afterwards proves both which answer came and that it came once.
 */
#include "presentation/pages/check_out/payment/select_payment_method_dialog.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "design_system_widgets/design_system_fixture.h"

namespace pos {
namespace {

class SelectPaymentMethodDialogTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        stage.show();
    }

    SelectPaymentMethodDialog* open() {
        answers.clear();
        dialog = SelectPaymentMethodDialog::open(
            stage.window(), [this](std::optional<PaymentMethodAction> choice) { answers.push_back(choice); });
        QCoreApplication::processEvents();
        return dialog;
    }
    // The null test must come first: the QPointer turns null once the dialog is deleted, and the
    // other two calls dereference it.
    bool stillOpen() const { return !dialog.isNull() && !dialog->hasEnded() && dialog->isVisible(); }

    test::Stage stage{QSize(1624, 824)};
    QPointer<SelectPaymentMethodDialog> dialog;
    // An empty list means no answer yet, while a list holding nullopt means closed without a
    // choice; the tests rely on telling the two apart.
    std::vector<std::optional<PaymentMethodAction>> answers;
};

TEST_F(SelectPaymentMethodDialogTest, OnlyCashChoosesTheOtherTilesDoNothing) {
    open();
    // Fatal on purpose, as the loops below index tiles and labels together.
    ASSERT_EQ(dialog->tiles().size(), 6u);
    const S& s = S::current();
    const std::vector<std::string> labels = {s.priceNegotiation_paymentMethod_cash(),
                                             s.priceNegotiation_paymentMethod_barCodeScan(),
                                             s.priceNegotiation_paymentMethod_creditCard(),
                                             s.priceNegotiation_paymentMethod_inDept(),
                                             s.priceNegotiation_paymentMethod_transportationIC(),
                                             s.priceNegotiation_paymentMethod_point()};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(dialog->tiles()[i]->text().toStdString(), labels[i]) << i;
    }
    test::saveOverPng(stage.window(), dialog, QStringLiteral("select_payment_method_dialog"));

    // Starts at 1 to leave out the cash tile. The same dialog takes all five presses, so the cash
    // press afterwards also shows that they left it working.
    for (std::size_t i = 1; i < dialog->tiles().size(); ++i) {
        SCOPED_TRACE(labels[i]);
        QTest::mouseClick(dialog->tiles()[i], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(stillOpen());
        EXPECT_TRUE(answers.empty());
    }
    QTest::mouseClick(dialog->tiles().front(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, (std::vector<std::optional<PaymentMethodAction>>{PaymentMethodAction::useCash}));
}

TEST_F(SelectPaymentMethodDialogTest, ATapBesideTheSelectionClosesItWithoutAChoice) {
    open();
    // The point is in the dialog's own coordinates: its top left corner, which belongs to the
    // dialog widget but lies beside the selection.
    QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, (std::vector<std::optional<PaymentMethodAction>>{std::nullopt}));
}

}  // namespace
}  // namespace pos
