// A product row's actions over the real checkout holder and a store's
// database, driven by clicks as the cashier taps: the options, the quantity
// and price dialogs (which work on a copy and change the row the cashier saw,
// if it is still there) and the product detail; the focus comes back to the
// scan area after each.
#include "presentation/pages/check_out/cart/product_actions.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "generated/s.h"
#include "presentation/pages/check_out/cart/cart_table.h"
#include "presentation/pages/check_out/cart/cart_table_manager.h"
#include "presentation/pages/check_out/cart/change_price_dialog.h"
#include "presentation/pages/check_out/cart/change_quantity_dialog.h"
#include "presentation/pages/check_out/cart/check_out_cart_view.h"
#include "presentation/pages/check_out/cart/product_action_options.h"
#include "presentation/pages/check_out/cart/product_detail_dialog.h"
#include "presentation/pages/check_out/cart/product_picture.h"
#include "presentation/pages/check_out/purchase_view_fixture.h"
#include "presentation/shared_feature/table2/grid_table_view.h"
#include "support/patience.h"
#include "utils/qt_text.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kSoap = "4900000000001";

// A row as the tests read it: kind, product code, quantity and price change.
std::string describe(const CartItem& row) {
    // A quantity of 1 and a missing discount are left out, so an untouched row reads "plain" and
    // its code, while tea at 100 yen off reads "changed 4901234567894 -100".
    std::string text = row->kind() == CartItemKind::changedPrice ? "changed " : "plain ";
    text += row->product()->code();
    if (row->quantity() != 1) text += " x" + std::to_string(row->quantity());
    if (row->staffDiscount()) text += " -" + std::to_string(row->staffDiscount()->yen());
    return text;
}
std::vector<std::string> describe(const Cart& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(describe(row));
    return texts;
}

// Tea (1,000 yen, 10 %; category "お茶", its maker linked as the store
// server keeps makers, a red front picture, soap recommended with it) under
// rice (10,000 yen, 8 %; no maker link, no picture) in the cart. Soap's
// picture cannot be loaded.
class ProductActionsTest : public test::PurchaseViewTest {
protected:
    // The catalogue is filled before start(), and the two scans come before the view is shown, so
    // it opens on a cart with rice at row 0 and tea at row 1.
    void SetUp() override {
        PurchaseViewTest::SetUp();
        // One flat colour lets a test tell this picture from the missing-picture image by a single
        // pixel; PNG keeps the colour exact.
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString teaPicture = pictures.filePath(QStringLiteral("tea.png"));
        ASSERT_TRUE(red.save(teaPicture));
        product(101, kTea, 1000);
        product(102, kRice, 10000, 8);
        product(103, kSoap, 1980);
        exec(
            "UPDATE products SET category_level_2 = 'C12',"
            " advantage = '香りが良い', size_width = 100.9, size_height = 50,"
            " value_time_ensures_quality = 2.5, quality_assurance_unit = 'MT', is_pharma_self_medication = true"
            " WHERE id = 101");
        // Tea points to its category by the code C12, and the detail dialog is expected to show
        // the name stored here.
        exec("INSERT INTO categories (code, name) VALUES ('C12', 'お茶')");
        // Rice names a maker in its own column only: the dialog shows the linked maker.
        exec(
            "INSERT INTO manufacturers (id, name) VALUES (1, '静岡茶園');"
            "INSERT INTO products_manufacturer_links (product_id, manufacturer_id) VALUES (101, 1);"
            "UPDATE products SET manufacturer_name = '新潟米穀' WHERE id = 102");
        // File 1 is a real file on disk. File 2 points at a local port where no picture is served,
        // so loading it ends in failure.
        sql("INSERT INTO files (id, name, url) VALUES (1, 'tea.png', $1), (2, 'soap.png', $2)",
            {QUrl::fromLocalFile(teaPicture).toString().toStdString(), "http://127.0.0.1:9/soap.png"});
        exec(
            "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES"
            " (1, 101, 'api::product.product', 'frontImage'), (2, 103, 'api::product.product', 'frontImage')");
        // The recommended product stands in product_id and the one it is recommended with in
        // inv_product_id: soap (103) appears in tea's detail (101).
        exec(
            "INSERT INTO products_product_links (id, product_id, inv_product_id, product_order) VALUES (1, 103, 101, "
            "1)");
        start();
        scan(kTea);
        scan(kRice);
        showView();
    }

    CheckOutCartView* cartView() const { return purchase->cartView(); }
    // Taps the product row showing `code` and waits for its options.
    ProductActionOptions* tapRow(const std::string& code) {
        // The loop does not stop at the first match, so when a product has several rows the
        // lowest, oldest one is tapped.
        const Cart& rows = cartView()->manager().data();
        int at = -1;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (rows[static_cast<std::size_t>(i)]->product()->code() == code) at = i;
        }
        // An ASSERT cannot be used in a function that returns a value, so callers check the
        // returned pointer themselves.
        EXPECT_GE(at, 0) << code;
        GridTableView* grid = cartView()->table()->tableView();
        // Column 1 is the name cell, well away from the bin, whose tap would ask about deleting
        // instead.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(at, 1)).center());
        ProductActionOptions* options = nullptr;
        // The options open from the event loop after the tap, so they have to be waited for; when
        // the time runs out the result is null.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (options = openDialog<ProductActionOptions>()) != nullptr; },
                                    test::kPatienceMs));
        return options;
    }
    template <typename Dialog>
    Dialog* choose(ProductActionOptions* options, ProductActionOption option) {
        // Passes a missing options dialog on as null, so the caller's own ASSERT_NE stops the test
        // instead of a crash here.
        if (!options) return nullptr;
        click(options->button(option));
        // Looked up without waiting, so the chosen dialog must be open by the time the click
        // returns. Null means that no dialog of this type is showing.
        return openDialog<Dialog>();
    }
    // Hides the base fixture's cart(), which gives the rows themselves; tests that need a row go
    // through checkOut->state().
    std::vector<std::string> cart() const { return describe(checkOut->state().cartItems); }

    // The dialog's pictures once loaded (or not): the product's, then the recommended ones'.
    static std::vector<ProductPicture*> picturesOf(ProductDetailDialog* dialog) {
        // The order of the children is relied on by the detail test, which expects the product's
        // own picture first.
        const auto shown = dialog->findChildren<ProductPicture*>();
        for (ProductPicture* picture : shown) {
            // Failed counts as finished too, so a picture that cannot be loaded ends the wait just
            // as a loaded one does.
            EXPECT_TRUE(
                QTest::qWaitFor([picture] { return picture->status() != ImageSearchView::Status::loading; }, 10000));
        }
        return std::vector<ProductPicture*>(shown.begin(), shown.end());
    }
    // The colour in the middle of a picture as drawn.
    static QColor centreOf(QWidget* picture) {
        const QImage drawn = picture->grab().toImage();
        // The middle is taken from the grabbed image and not from the widget, because on a scaled
        // display the image has more pixels than the widget's size says.
        return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    }

    // The folder is deleted together with this member, so tea.png stays on disk for the whole
    // test.
    QTemporaryDir pictures;
};

TEST_F(ProductActionsTest, AQuantityTypedOnTheKeypadChangesThatRowOnly) {
    ProductActionOptions* options = tapRow(kTea);
    ASSERT_NE(options, nullptr);
    test::saveOverPng(stage.window(), options, QStringLiteral("product_action_options"));
    auto* dialog = choose<ChangeQuantityDialog>(options, ProductActionOption::changeQuantity);
    ASSERT_NE(dialog, nullptr);
    CustomButton* confirm = dialog->buttons()->confirmButton();
    EXPECT_EQ(dialog->field()->controller()->text(), QString()) << "the field starts empty";
    EXPECT_FALSE(confirm->isEnabled()) << "an empty field confirms nothing";

    // Zero is refused with a message, whereas the empty field above just keeps the button
    // disabled.
    keys(dialog->keypad(), {"0"});
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(dialog->field()->errorText(), text(S::current().can_smaller_than_zero()));
    // AC empties the field and Del takes off the last digit, so the field is empty again after
    // these three keys.
    keys(dialog->keypad(), {"AC", "5", "Del"});
    EXPECT_FALSE(confirm->isEnabled()) << "a 5 deleted again is no quantity";
    // Eight digits are the limit: the 9 is dropped, and the separators are added by the field.
    keys(dialog->keypad(), {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    EXPECT_EQ(dialog->field()->controller()->text(), QStringLiteral("12,345,678")) << "a ninth digit is ignored";
    keys(dialog->keypad(), {"AC", "3"});
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(dialog->field()->errorText(), std::nullopt);
    test::saveOverPng(stage.window(), dialog, QStringLiteral("change_quantity_dialog"));
    click(confirm);
    settle();
    // The tea row stays "plain": a new quantity does not make it a changed-price row, and rice
    // above it is untouched.
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea + " x3"}));
    EXPECT_TRUE(scanAreaHasFocus());
}

TEST_F(ProductActionsTest, APriceAboveTheListPriceIsRefusedALowerOneChangesEveryRowOfTheProduct) {
    // The second tea row makes the cart tea, rice, tea, which shows below whether a price change
    // reaches both.
    scan(kTea);
    auto* dialog = choose<ChangePriceDialog>(tapRow(kTea), ProductActionOption::changePrice);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->barrierDismissible());
    keys(dialog->keypad(), {"1", "0", "0", "1"});
    // Tea is taxed at 10 %, so 1,001 yen comes to 1,101.1 and is shown as 1,101. At one yen over
    // the list price of 1,000 it is the smallest entry to be refused.
    EXPECT_EQ(dialog->newPriceIncludeTaxField()->controller()->text(), QStringLiteral("1,101"));
    click(dialog->buttons()->confirmButton());
    EXPECT_FALSE(dialog->hasEnded()) << "Continue does nothing above the list price";
    EXPECT_EQ(dialog->newPriceField()->errorText(), text(S::current().error_pos_022()));
    test::saveOverPng(stage.window(), dialog, QStringLiteral("change_price_dialog_refused"));

    // 900 yen with 10 % tax is 990. It is below the list price, so the error goes away as soon as
    // it is typed.
    keys(dialog->keypad(), {"AC", "9", "0", "0"});
    EXPECT_EQ(dialog->newPriceIncludeTaxField()->controller()->text(), QStringLiteral("990"));
    EXPECT_EQ(dialog->newPriceField()->errorText(), std::nullopt);
    test::saveOverPng(stage.window(), dialog, QStringLiteral("change_price_dialog"));
    click(dialog->buttons()->confirmButton());
    settle();
    // The change is kept as the difference to the list price, 1,000 - 900 = 100, and lands on both
    // tea rows although just one was tapped.
    EXPECT_EQ(cart(),
              (std::vector<std::string>{"changed " + kTea + " -100", "plain " + kRice, "changed " + kTea + " -100"}));
    EXPECT_TRUE(scanAreaHasFocus());

    // Continue on an empty field takes the price change back.
    dialog = choose<ChangePriceDialog>(tapRow(kRice), ProductActionOption::changePrice);
    ASSERT_NE(dialog, nullptr);
    click(dialog->buttons()->returnButton());
    settle();
    // Rice is the middle of the three rows, hence index 1.
    EXPECT_EQ(cart()[1], "plain " + kRice) << "Return changes nothing";
    dialog = choose<ChangePriceDialog>(tapRow(kTea), ProductActionOption::changePrice);
    ASSERT_NE(dialog, nullptr);
    // Nothing has been typed in this new dialog, so the field is empty although tea has a changed
    // price, and confirming sets both tea rows back to plain.
    click(dialog->buttons()->confirmButton());
    settle();
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kTea, "plain " + kRice, "plain " + kTea}));
}

TEST_F(ProductActionsTest, AnEditConfirmedAfterItsRowWasRemovedChangesNothing) {
    auto* quantity = choose<ChangeQuantityDialog>(tapRow(kTea), ProductActionOption::changeQuantity);
    ASSERT_NE(quantity, nullptr);
    keys(quantity->keypad(), {"4"});
    // The newest row is at the front, so the older tea row is the last one.
    checkOut->removeCartItem(checkOut->state().cartItems.back());  // the tea row goes meanwhile
    settle();
    click(quantity->buttons()->confirmButton());
    settle();
    // The 4 that was typed must neither bring the tea row back nor land on rice.
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kRice});

    scan(kTea);
    auto* price = choose<ChangePriceDialog>(tapRow(kTea), ProductActionOption::changePrice);
    ASSERT_NE(price, nullptr);
    keys(price->keypad(), {"5", "0", "0"});
    // Tea was scanned after rice this time, so its row is at the front.
    checkOut->removeCartItem(checkOut->state().cartItems.front());
    scan(kTea);  // another tea row, not the one being edited
    click(price->buttons()->confirmButton());
    settle();
    // The new row has the same product code and still stays plain, so the edit is tied to the row
    // it was opened on. Matching by code would give "changed" and "-500" here.
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kTea, "plain " + kRice}));
}

TEST_F(ProductActionsTest, DismissedOptionsAndNegotiationWithoutAMemberChangeNothing) {
    ProductActionOptions* options = tapRow(kRice);
    ASSERT_NE(options, nullptr);
    // Escape closes the options without a choice, and that has to end the highlight just as a
    // finished action does.
    QTest::keyClick(options, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(scanAreaHasFocus());
    EXPECT_FALSE(cartView()->manager().isItemSelected(checkOut->state().cartItems.front())) << "the highlight goes";

    // No member has been scanned in this test, so choosing negotiation brings up a notice in place
    // of a negotiation dialog.
    auto* notice = choose<BaseDialog>(tapRow(kRice), ProductActionOption::negotiation);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->findChildren<QLabel*>().size() > 0);
    bool named = false;
    // The notice's text is looked for in whichever label holds it, so the check does not depend on
    // how the dialog is laid out.
    for (QLabel* label : notice->findChildren<QLabel*>()) named |= label->text() == text(S::current().inf_pos_004());
    EXPECT_TRUE(named);
    click(notice->closeButton());
    EXPECT_TRUE(scanAreaHasFocus());
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea}));
}

TEST_F(ProductActionsTest, TheDetailShowsTheProductAndWhatIsReadForIt) {
    auto* dialog = choose<ProductDetailDialog>(tapRow(kTea), ProductActionOption::detail);
    ASSERT_NE(dialog, nullptr);
    // The category, the maker and the recommended products come from the store's database through
    // the worker, so the dialog fills in after it has opened.
    settle();
    EXPECT_EQ(dialog->valueOf(QStringLiteral("code")), text(kTea));
    EXPECT_EQ(dialog->valueOf(QStringLiteral("category")), QStringLiteral("お茶"));
    EXPECT_EQ(dialog->valueOf(QStringLiteral("manufacturer")), QStringLiteral("静岡茶園"));
    // The stored shelf life is 2.5 with the unit MT; it is shown in whole months, with the half
    // going up to 3.
    EXPECT_EQ(dialog->valueOf(QStringLiteral("expiry")), QStringLiteral("3月"));
    // The stored width is 100.9 and the height 50, with no third measure set in SetUp. These two
    // checks look for parts of the text only, so they do not pin its full layout.
    EXPECT_TRUE(dialog->valueOf(QStringLiteral("size")).contains(QStringLiteral("100")));
    EXPECT_TRUE(dialog->valueOf(QStringLiteral("size")).contains(QStringLiteral("-1")));
    const auto* mark = dialog->findChild<QLabel*>(QStringLiteral("selfMedication"));
    ASSERT_NE(mark, nullptr);
    // Its lines are whole: neither is broken inside its word.
    EXPECT_FALSE(mark->wordWrap());
    for (const QString& part : mark->text().split(QLatin1Char('\n'))) {
        // With word wrap off, a line wider than the label would be cut, so the drawn width of each
        // line is measured against the room inside it.
        EXPECT_LE(mark->fontMetrics().horizontalAdvance(part), mark->contentsRect().width()) << part.toStdString();
    }
    EXPECT_EQ(dialog->recommendedCount(), 1);
    // Tea's own picture is loaded; soap's card shows the missing-picture image.
    std::vector<ProductPicture*> shown = picturesOf(dialog);
    // Tea's own picture comes first at 170 x 160, then soap's on its recommendation card at 120 x
    // 100.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->size(), QSize(170, 160));
    EXPECT_EQ(shown[0]->status(), ImageSearchView::Status::loaded);
    EXPECT_EQ(centreOf(shown[0]), QColor(Qt::red));
    EXPECT_EQ(shown[1]->size(), QSize(120, 100));
    EXPECT_EQ(shown[1]->status(), ImageSearchView::Status::failed);
    EXPECT_NE(centreOf(shown[1]), QColor(Qt::red));
    test::saveOverPng(stage.window(), dialog, QStringLiteral("product_detail_dialog"));
    click(dialog->closeButton());
    EXPECT_TRUE(scanAreaHasFocus());
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea}));

    // Rice: no category, no maker, no picture, nothing recommended.
    dialog = choose<ProductDetailDialog>(tapRow(kRice), ProductActionOption::detail);
    ASSERT_NE(dialog, nullptr);
    settle();
    EXPECT_EQ(dialog->valueOf(QStringLiteral("category")), QString());
    // The maker's name in rice's own column is passed over, because no link row ties rice to a
    // maker.
    EXPECT_EQ(dialog->valueOf(QStringLiteral("manufacturer")), QString());
    EXPECT_EQ(dialog->valueOf(QStringLiteral("expiry")), QString()) << "no shelf life, no 0";
    EXPECT_EQ(dialog->recommendedCount(), 0);
    // The mark is not created at all for a product without the flag, rather than being hidden.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("selfMedication")), nullptr);
    shown = picturesOf(dialog);
    ASSERT_EQ(shown.size(), 1u);
    // A product with no picture file ends as failed, the same as an address that cannot be loaded,
    // so it does not stay in loading.
    EXPECT_EQ(shown[0]->status(), ImageSearchView::Status::failed);
    test::saveOverPng(stage.window(), dialog, QStringLiteral("product_detail_dialog_without_maker"));
    click(dialog->closeButton());
}

// A picture hears its product's address from the detail's state, and only
// while it lives: one gone before its answer misses nothing, one made once the
// address is known shows it at once.
TEST_F(ProductActionsTest, APictureReadsItsAddressFromTheDetailWhileItLives) {
    QWidget host;
    // The cubit is used here without a dialog around it, and its background calls are tied to the
    // host widget.
    ProductDetailCubit detail(nullptr, scope.productDetailServices, scope.callsFor(&host));
    // Creating the picture asks for the address of product 103, and deleting it at once means the
    // answer arrives with no picture left to take it.
    delete new ProductPicture(detail, 103, QSize(120, 100), &host);
    auto* tea = new ProductPicture(detail, 101, QSize(170, 160), &host);
    // The image widget is made only when the address arrives, and no events have run since the
    // constructor.
    EXPECT_EQ(tea->findChild<ImageSearchView*>(), nullptr) << "the address is not known yet";
    settle();
    EXPECT_EQ(detail.state().pictures.count(103), 1u) << "the gone picture's answer still lands in the state";
    ASSERT_TRUE(QTest::qWaitFor([tea] { return tea->status() != ImageSearchView::Status::loading; }, 10000));
    EXPECT_EQ(tea->status(), ImageSearchView::Status::loaded);

    // The address of 101 is already in the state, so the image widget exists right after
    // construction, without a settle() in between, even though this picture has another size.
    auto* again = new ProductPicture(detail, 101, QSize(120, 100), &host);
    EXPECT_NE(again->findChild<ImageSearchView*>(), nullptr) << "known: shown without asking";
    ASSERT_TRUE(QTest::qWaitFor([again] { return again->status() != ImageSearchView::Status::loading; }, 10000));
    EXPECT_EQ(again->status(), ImageSearchView::Status::loaded);
}

}  // namespace
}  // namespace pos
