// The flyer dialog, opened by the select-flyer button over the real checkout
// holder and a store's database: which templates can be chosen, the order of
// the choice, that applying it leaves the sale exactly as it was (the chosen
// flyers only reach the debug log), and what the cashier sees when the flyers
// cannot be read.
#include "presentation/pages/check_out/flyer/flyer_dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "domain/pricing/cart_item_price.h"
#include "presentation/pages/check_out/cart_ui_fixture.h"
#include "presentation/pages/check_out/flyer/flyer_button.h"
#include "presentation/pages/check_out/page/flyer_button.h"
#include "support/log_capture.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kSoap = "4900000000001";
const std::string kMilk = "4900000000002";
const std::string kNotSold = "4900000000099";

// The cash dialog's total: before tax and coupons, plus both taxes.
int64_t bill(const Cart& rows) {
    return CartItemPrice::getTotalBill(rows) + CartItemPrice::getTax8Value(rows) + CartItemPrice::getTax10Value(rows);
}

std::vector<std::string> codes(const Cart& rows) {
    std::vector<std::string> shown;
    for (const auto& row : rows) shown.push_back(row->isCoupon() ? "coupon" : row->product()->code());
    return shown;
}

// Tea, rice, soap and milk; today (2024-03-01) flyer A lists rice, tea and a
// product no longer sold, flyer C soap and tea; B has a flyer only from
// tomorrow. The select-flyer button's page part sits in a scan area of a
// 1624 x 824 window.
class FlyerDialogTest : public test::CartUiTest {
protected:
    void SetUp() override {
        CartUiTest::SetUp();
        product(101, kTea, 1000);
        product(102, kRice, 10000, 8);
        product(103, kSoap, 1980);
        product(104, kMilk, 250, 8);
        flyer(1, "a", "2024-02-25", "2024-03-05", {kRice, kTea, kNotSold});
        flyer(2, "c", "2024-02-29", "2024-03-02", {kSoap, kTea});
        flyer(3, "b", "2024-03-02", "2024-03-10", {kMilk});
        scopeFromRegistry();
        start();

        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        scanArea = new ScanAreaWidget(
            [this](const QString& code) { checkOut->handleScannedBarcode(code.toStdString()); }, page);
        layout->addWidget(scanArea);
        button = new action_group::FlyerButton(scope, page);
        stage.show();
        scanArea->requestFocus();
    }

    void flyer(int id, const char* flyerTemplate, const char* from, const char* to,
               const std::vector<std::string>& products) {
        sql("INSERT INTO flyers (id, name, start_of_release_date, end_of_release_date, start_of_use_date,"
            " end_of_use_date, description, flyer_template, flyer_type, code, status, applicable_product_codes,"
            " applicable_store_codes) VALUES ($1, $2, '2024-01-01', '2024-12-31', $3, $4, '', $5, 'store', $6,"
            " 'active', $7, '[\"S001\"]')",
            {int64_t{id}, "チラシ" + std::to_string(id), std::string(from), std::string(to), std::string(flyerTemplate),
             "FLY" + std::to_string(id), Json(products).dump()});
    }

    // Presses the select-flyer button and waits until the dialog has read the flyers.
    FlyerDialog* open() {
        button->press();
        FlyerDialog* dialog = button->dialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->showsSpinner(); }, 20000));
        settle();
        return dialog;
    }
    std::vector<bool> enabled(FlyerDialog* dialog) const {
        std::vector<bool> tiles;
        for (auto* tile : dialog->tiles()) tiles.push_back(tile->isEnabled());
        return tiles;
    }
    std::vector<std::string> chosen(FlyerDialog* dialog) const {
        std::vector<std::string> flyers;
        if (const auto* loaded = std::get_if<flyer_state::Loaded>(&dialog->cubit().state())) {
            for (const auto& flyer : loaded->chosenFlyers) flyers.push_back(flyer->codeRM);
        }
        return flyers;
    }
    void tap(FlyerDialog* dialog, FlyerTemplate which) {
        QTest::mouseClick(dialog->tiles().at(static_cast<std::size_t>(which)), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Apply, then the holder's wait and whatever the sale would do with it.
    void applyAndWait(FlyerDialog* dialog) {
        QPointer<FlyerDialog> open(dialog);
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull() || open->hasEnded(); }, 20000));
        settle();
    }

    test::Stage stage{QSize(1624, 824)};
    ScanAreaWidget* scanArea = nullptr;
    action_group::FlyerButton* button = nullptr;
};

TEST_F(FlyerDialogTest, TodaysFlyersAreChosenInTheOrderPressedAndLeaveTheSaleAsItWas) {
    scan(kMilk);
    scan(kRice);
    FlyerDialog* dialog = open();
    std::vector<QString> letters;
    for (auto* tile : dialog->tiles()) letters.push_back(tile->text());
    EXPECT_EQ(letters, (std::vector<QString>{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(enabled(dialog), (std::vector<bool>{true, false, true, false, false, false}))
        << "B's flyer starts tomorrow";

    tap(dialog, FlyerTemplate::c);
    tap(dialog, FlyerTemplate::a);
    EXPECT_EQ(chosen(dialog), (std::vector<std::string>{"FLY2", "FLY1"}));
    tap(dialog, FlyerTemplate::c);
    tap(dialog, FlyerTemplate::b);
    EXPECT_EQ(chosen(dialog), (std::vector<std::string>{"FLY1"})) << "C off again; B cannot be chosen";
    tap(dialog, FlyerTemplate::c);
    EXPECT_EQ(chosen(dialog), (std::vector<std::string>{"FLY1", "FLY2"}));
    EXPECT_TRUE(dialog->tiles()[0]->chosen());
    EXPECT_FALSE(dialog->tiles()[1]->chosen());
    test::saveOverPng(stage.window(), dialog, QStringLiteral("flyer_dialog"));

    const Cart before = cart();
    const int64_t billBefore = bill(before);
    ASSERT_EQ(codes(before), (std::vector<std::string>{kRice, kMilk}));
    test::LogCapture log;
    // A second press during the wait does nothing; the choice is applied once.
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->showsSpinner());
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    applyAndWait(dialog);

    // The flyers' products (tea, rice, soap) stay out of the sale: the very
    // same rows, so no price or total moved either.
    const Cart after = cart();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << "row " << i;
    EXPECT_EQ(bill(after), billBefore);
    EXPECT_EQ(log.linesWith({"flyers applied: [FLY1, FLY2]"}), 1) << log.text();
    EXPECT_TRUE(scanArea->holdsFocus()) << "the next scan lands without a click";
}

TEST_F(FlyerDialogTest, WithoutAFlyerTodayNothingCanBeChosenAndNeitherButtonChangesTheSale) {
    const struct {
        const char* name;
        std::string today;
        bool apply;
    } cases[] = {
        {"no flyer in use today; apply", "DELETE FROM flyers WHERE id <> 3", true},
        {"every flyer ended yesterday; close", "UPDATE flyers SET end_of_use_date = '2024-02-29'", false},
    };
    scan(kMilk);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.today);
        FlyerDialog* dialog = open();
        EXPECT_EQ(enabled(dialog), std::vector<bool>(6, false));
        tap(dialog, FlyerTemplate::a);
        EXPECT_EQ(chosen(dialog), std::vector<std::string>{});
        if (c.apply) {
            applyAndWait(dialog);
        } else {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            settle();
        }
        EXPECT_EQ(button->dialog(), nullptr);
        EXPECT_EQ(codes(cart()), std::vector<std::string>{kMilk});
        EXPECT_TRUE(scanArea->holdsFocus());
    }
}

// Whatever stops the flyers being read, the dialog says so from the catalogs,
// never with the database's text, and Close still closes it.
TEST_F(FlyerDialogTest, FlyersThatCannotBeReadShowTheServersMessage) {
    const struct {
        const char* name;
        std::string breakIt;
        std::string mendIt;
    } cases[] = {
        {"the flyers' table is gone", "ALTER TABLE flyers RENAME TO flyers_gone",
         "ALTER TABLE flyers_gone RENAME TO flyers"},
        {"a flyer of today has no template",
         "ALTER TABLE flyers ALTER COLUMN flyer_template DROP NOT NULL; UPDATE flyers SET flyer_template = NULL"
         " WHERE id = 2",
         "UPDATE flyers SET flyer_template = 'c' WHERE id = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.breakIt);
        FlyerDialog* dialog = open();
        EXPECT_EQ(dialog->failureText(), QString::fromStdString(S::current().err_com_007()));
        EXPECT_TRUE(std::holds_alternative<flyer_state::Failure>(dialog->cubit().state()));
        EXPECT_EQ(enabled(dialog), std::vector<bool>(6, false));
        if (std::string(c.name) == "the flyers' table is gone") {
            test::saveOverPng(stage.window(), dialog, QStringLiteral("flyer_dialog_failed"));
        }
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(dialog->hasEnded()) << "apply does nothing without flyers";
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(button->dialog(), nullptr);
        EXPECT_TRUE(scanArea->holdsFocus());

        exec(c.mendIt);
        dialog = open();
        EXPECT_EQ(enabled(dialog), (std::vector<bool>{true, false, true, false, false, false})) << "mended";
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
    }
}

// Applying flyers reads no product: with the products' table unreadable the
// choice still goes through, nothing is shown and the sale stays.
TEST_F(FlyerDialogTest, ApplyingReadsNoProductAndShowsNothing) {
    scan(kMilk);
    FlyerDialog* dialog = open();
    tap(dialog, FlyerTemplate::a);
    exec("ALTER TABLE products RENAME TO products_gone");
    applyAndWait(dialog);
    EXPECT_EQ(button->dialog(), nullptr);
    EXPECT_EQ(codes(cart()), std::vector<std::string>{kMilk});
    EXPECT_EQ(qobject_cast<ModalDialog*>(QApplication::activeModalWidget()), nullptr);
    for (auto* shown : stage.window()->findChildren<ModalDialog*>()) {
        EXPECT_TRUE(shown->hasEnded() || !shown->isVisible()) << "no dialog after apply";
    }
    EXPECT_TRUE(scanArea->holdsFocus());
    exec("ALTER TABLE products_gone RENAME TO products");
}

}  // namespace
}  // namespace pos
