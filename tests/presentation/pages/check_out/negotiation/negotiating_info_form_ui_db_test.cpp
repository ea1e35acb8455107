/*
 * Drives the price-negotiation form over a real database: a product is searched, scanned or given,
 * a price is typed on the keypad, and the save is followed into strategy_products, the result
 * callback and the next scan. openForm() clears `closed` and `outcome` and the form's callback
 * sets them, so the tests read there how the form ended. Reads, searches and saves pass through
 * the store worker and the Qt loop, so their results are checked after settleAll(). Failures are
 * made by renaming a table, a slow save by holding up the worker. The last test covers the tab
 * that lists a member's contract prices.
 */
#include "presentation/pages/check_out/negotiation/negotiating_info_form.h"

#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "application/sale/contract_unit_price_cubit.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/elided_text.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "presentation/pages/check_out/cart_ui_fixture.h"
#include "presentation/pages/check_out/negotiation/contract_unit_price_view.h"
#include "presentation/pages/check_out/negotiation/member_info_card.h"
#include "presentation/pages/check_out/negotiation/price_table.h"
#include "presentation/pages/check_out/negotiation/search_product_negotiation.h"
#include "support/past_timers.h"

namespace pos {
namespace {

constexpr const char* kRice = "49120011";
constexpr const char* kOtherMember = "20000000000000000002";

// The negotiation form over a store's database, in Japanese: rice at 1,000
// yen (strategic 880, negotiable), green tea at 150 yen, a not negotiable
// soap; the member of rank "1" (3 % off) and rank "2" (5 % off); the
// cashier (user 5) without the licensed-seller right.
class NegotiatingInfoFormTest : public test::CartUiTest {
public:
    // The rows are written before the scope is built and the checkout started, so that whatever
    // these read already finds them.
    void SetUp() override {
        CartUiTest::SetUp();
        product(101, kRice, 1000);
        product(102, "49120012", 150);
        product(103, "49120013", 500);
        // Soap, product 103, is left out here, which makes it the one that cannot be negotiated.
        exec("UPDATE products SET price_info_is_negotiation = true WHERE id IN (101, 102)");
        // Despite the column's name the value is used as a price in yen, not as a rate: the form
        // lists it as 戦略売価 880 円.
        exec("UPDATE products SET max_discount_rate = 880 WHERE id = 101");
        exec("UPDATE ranks SET name = '1', discount_value = 3 WHERE id = 1");
        exec("INSERT INTO ranks (id, discount_value, key, name) VALUES (2, 5, 2, '2')");
        exec("UPDATE customers SET rank = 1 WHERE id = 7");
        exec(
            "INSERT INTO customers (id, code, name, point, rank) VALUES (8, '20000000000000000002', '佐藤一郎', 0, 2)");
        // The member's rank stands in two places, the customer's own column and this link table;
        // both name rank 2.
        exec("INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (8, 2)");

        scopeFromRegistry();
        stage.show();
        start();
    }

    // Opens the form and returns once its first reads are done. Without a product the form starts
    // empty. `context` is the widget it is opened from, which matters to the test where a scan
    // goes on to the screen below.
    NegotiatingInfoForm* openForm(const CustomerDto& member, std::shared_ptr<const ProductDto> product = nullptr,
                                  QWidget* context = nullptr) {
        // Cleared on each opening, so that a test which opens several forms does not take an
        // earlier result for the new one.
        outcome.reset();
        closed = false;
        auto* form = NegotiatingInfoForm::open(context ? context : stage.window(), member, std::move(product), scope,
                                               [this](std::optional<NegotiatingInfoForm::Negotiated> result) {
                                                   closed = true;
                                                   outcome = std::move(result);
                                               });
        settleAll();
        return form;
    }

    // The worker, the loop and the popups' debounce: every pause begun so far
    // has ended and its search has been answered.
    void settleAll() {
        // The first settle() delivers work that may begin a pause, the wait lets the pause run
        // out, and the second settle() brings the answer to the search it sent.
        settle();
        // A failed ASSERT leaves this helper only; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(test::waitPastTimers(std::chrono::milliseconds(ListSearchProductResult::kDebounceMs)));
        settle();
    }

    void searchFor(ListSearchProductResult* popup, const QString& term) {
        QTest::keyClicks(popup->list()->searchField()->editor(), term);
        // The list may be counted or tapped only after this, once the pause has ended and the
        // search has been answered.
        settleAll();
    }

    static void press(NegotiatingInfoForm* form, const QString& keys) {
        // Each character is one key of the keypad, looked up by its label. A key with a longer
        // label, such as "AC", cannot be pressed this way and is clicked directly.
        for (const QChar key : keys) form->keypad()->key(QString(key))->click();
    }

    // Label and price of each row, from the top. A null table gives an empty list, as the form has
    // no table for a product that cannot be negotiated.
    static std::vector<std::pair<QString, QString>> rows(PriceTable* table) {
        std::vector<std::pair<QString, QString>> result;
        for (int i = 0; table && i < table->rowCount(); ++i) result.emplace_back(table->labelAt(i), table->priceAt(i));
        return result;
    }

    // The popup is a window of its own: drawn where it stands over the form.
    void savePopupPng(ListSearchProductResult* popup, const QString& name) {
        QCoreApplication::processEvents();
        QPixmap picture = stage.window()->grab();
        QPainter painter(&picture);
        // The difference of the two global positions is the popup's place within the window's
        // picture.
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - stage.window()->mapToGlobal(QPoint(0, 0)), popup->grab());
        // The painter has to release the pixmap before it is saved.
        painter.end();
        EXPECT_TRUE(picture.save(test::pngFolder() + QStringLiteral("/") + name + QStringLiteral(".png")));
    }

    CustomerDto otherMember() { return registry.get<LocalCustomerRepository>().getById(8); }

    // The window is too short for the whole column in the keypad step: the
    // column's top edge cuts no text of the member's card; `lineShown`: the
    // member's line stands whole in view.
    static void expectMemberCardUncut(NegotiatingInfoForm* form, bool lineShown) {
        const auto* card = form->findChild<MemberInfoCard*>();
        ASSERT_NE(card, nullptr);
        const QScrollArea* column = nullptr;
        // Climbs from the card to the nearest scroll area around it, whose viewport decides what
        // can be seen.
        for (const QWidget* up = card; up && !column; up = up->parentWidget()) {
            column = qobject_cast<const QScrollArea*>(up);
        }
        ASSERT_NE(column, nullptr);
        const QRect view = column->viewport()->rect();
        for (const auto* text : card->findChildren<QWidget*>()) {
            const QRect shown(text->mapTo(column->viewport(), QPoint(0, 0)), text->size());
            // A text may stand wholly inside the view or wholly outside it. One 20 high whose top
            // is at -10 meets the view without being contained in it, and fails.
            EXPECT_TRUE(view.contains(shown) || !view.intersects(shown))
                << text->metaObject()->className() << " cut at " << shown.top();
            if (lineShown && qobject_cast<const ElidedText*>(text)) {
                EXPECT_TRUE(view.contains(shown)) << shown.top();
            }
        }
    }

    // The register's window.
    test::Stage stage{QSize(1624, 824)};
    // Holds a value only when a price was stored; closing the form without one leaves it empty.
    std::optional<NegotiatingInfoForm::Negotiated> outcome;
    // Tells a form closed without a price from one that is still open, since `outcome` is empty in
    // both cases.
    bool closed = false;
};

TEST_F(NegotiatingInfoFormTest, NegotiatedByClicksAndTheNextScanOfTheMemberUsesIt) {
    // Gives the checkout the same member as the form, so that the later scan of rice is priced for
    // this member.
    scan(kMember);
    NegotiatingInfoForm* form = openForm(member());
    ASSERT_NE(form, nullptr);
    // Without a product: zeros, and nothing to negotiate yet. Ranks come highest key first.
    const QString yen = QStringLiteral(" 円");
    EXPECT_EQ(rows(form->priceTable()),
              (std::vector<std::pair<QString, QString>>{{QStringLiteral("通常売価"), "0" + yen},
                                                        {QStringLiteral("戦略売価"), "0" + yen},
                                                        {QStringLiteral("ランク 2"), "0" + yen},
                                                        {QStringLiteral("ランク 1"), "0" + yen}}));
    EXPECT_FALSE(form->actionButton()->isEnabled());

    // The product field opens the search; the typed code lists the product.
    QTest::mouseClick(form->productSearch()->field(), Qt::LeftButton);
    ListSearchProductResult* popup = form->productSearch()->popup();
    ASSERT_NE(popup, nullptr);
    searchFor(popup, QString::fromLatin1(kRice));
    ASSERT_EQ(popup->list()->rowCount(), 1);
    savePopupPng(popup, QStringLiteral("negotiation_product_search"));
    QTest::mouseClick(popup->list()->rowAt(0), Qt::LeftButton);
    settleAll();
    // Choosing a row closes the search, so `popup` must not be used from here on.
    EXPECT_EQ(form->productSearch()->popup(), nullptr);

    // 950 is 1,000 less rank 2's 5 %, and 970 is 1,000 less rank 1's 3 %; 880 is the stored
    // strategic price.
    EXPECT_EQ(rows(form->priceTable()),
              (std::vector<std::pair<QString, QString>>{{QStringLiteral("通常売価"), "1,000" + yen},
                                                        {QStringLiteral("戦略売価"), "880" + yen},
                                                        {QStringLiteral("ランク 2"), "950" + yen},
                                                        {QStringLiteral("ランク 1"), "970" + yen}}));
    ASSERT_TRUE(form->actionButton()->isEnabled());
    test::saveOverPng(stage.window(), form, QStringLiteral("negotiation_form_overview"));

    // One button serves both steps: this press opens the keypad, and a press with a valid price
    // typed saves it.
    form->actionButton()->click();
    ASSERT_TRUE(form->keypadShown());
    EXPECT_FALSE(form->productSearch()->binButton()->isVisible()) << "the product stays in the entry step";
    // In the entry step the other ranks drop out and only the member's own rank, 1, remains.
    EXPECT_EQ(rows(form->priceTable()),
              (std::vector<std::pair<QString, QString>>{{QStringLiteral("通常売価"), "1,000" + yen},
                                                        {QStringLiteral("戦略売価"), "880" + yen},
                                                        {QStringLiteral("ランク 1"), "970" + yen}}));
    // 980 lies between the member's rank price of 970 and the list price of 1,000, so no message
    // is due.
    press(form, QStringLiteral("980"));
    EXPECT_EQ(form->price()->text(), QStringLiteral("980"));
    EXPECT_TRUE(form->priceMessage().isEmpty());
    // The typed price is whole in the column's view, not cut at its edge.
    QCoreApplication::processEvents();
    const auto* view = form->priceBox()->parentWidget();
    while (view && !qobject_cast<const QScrollArea*>(view)) view = view->parentWidget();
    ASSERT_NE(view, nullptr);
    const QWidget* viewport = static_cast<const QScrollArea*>(view)->viewport();
    const QRect box(form->priceBox()->mapTo(viewport, QPoint(0, 0)), form->priceBox()->size());
    EXPECT_TRUE(viewport->rect().contains(box)) << box.bottom() << " below " << viewport->rect().bottom();
    expectMemberCardUncut(form, true);
    test::saveOverPng(stage.window(), form, QStringLiteral("negotiation_form_entry"));

    // Both presses come before the loop runs again, so the second one meets a save that is still
    // under way; the single row counted below shows it was ignored.
    form->actionButton()->click();
    form->actionButton()->click();  // a second press stores nothing more
    settleAll();
    ASSERT_TRUE(closed);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->price.newPrice(), 980);
    EXPECT_EQ(outcome->productShortName, "商品49120011");
    EXPECT_EQ(count("strategy_products"), 1);
    // The form has already closed here; the notice of the save is a dialog of its own that
    // outlasts it.
    auto* saved = openDialog<BaseDialog>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->objectName(), QStringLiteral("negotiationSaved"));
    test::saveOverPng(stage.window(), saved, QStringLiteral("negotiation_saved"));
    saved->closeButton()->click();

    // The page hands it to the sale; the next scan of rice for this member is negotiated.
    checkOut->updatePriceNegotiation(outcome->price, outcome->productShortName);
    settle();
    // Empties the list of notices first, so that the single one counted below belongs to the row
    // scanned next.
    checkOut->clearStrategyItem();
    scan(kRice);
    ASSERT_FALSE(cart().empty());
    EXPECT_EQ(cart().front()->kind(), CartItemKind::strategy);
    EXPECT_EQ(cart().front()->priceNoTax(), 980);
    ASSERT_TRUE(checkOut->state().strategyItems);
    EXPECT_EQ(checkOut->state().strategyItems->size(), 1u) << "one notice for the new row";

    // Another member pays the list price.
    checkOut->clearCheckOutInfo();
    settle();
    scan(kOtherMember);
    scan(kRice);
    ASSERT_FALSE(cart().empty());
    EXPECT_EQ(cart().front()->kind(), CartItemKind::plain);
    // The stored negotiation names the first member. Nor does rank 2's 5 % lower the price by
    // itself: it is 1,000, not 950.
    EXPECT_EQ(cart().front()->priceNoTax(), 1000);
    EXPECT_FALSE(checkOut->state().strategyItems);
}

TEST_F(NegotiatingInfoFormTest, PriceOutsideTheRangeIsRefusedAndAFailedSaveKeepsTheForm) {
    NegotiatingInfoForm* form = openForm(otherMember(), stocked("49120012"));
    form->actionButton()->click();
    // 150 at 5 %: 142.5 is 143, so 142 is refused and 143 is taken.
    EXPECT_EQ(rows(form->priceTable()).back(), std::make_pair(QStringLiteral("ランク 2"), QStringLiteral("143 円")));
    // One yen beyond each end and both ends themselves: 142 and 151 are refused, each with its own
    // message, while 143 and 150 are taken. The cashier has no licence here, so 151 is not even
    // offered for confirmation.
    const struct {
        const char* keys;
        std::string message;
    } cases[] = {
        {"142", S::current().error_pos_023()},
        {"151", S::current().error_pos_022()},
        {"143", ""},
        {"150", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Clears the price of the case before; otherwise the new digits would be added to the old
        // ones.
        form->keypad()->key(QStringLiteral("AC"))->click();
        press(form, QString::fromLatin1(c.keys));
        EXPECT_EQ(form->priceMessage().toStdString(), c.message);
        // Only the refused prices are sent on. A press with 143 or 150 would save and close the
        // form that the later steps still need.
        if (!c.message.empty()) {
            form->actionButton()->click();
            settleAll();
            EXPECT_FALSE(closed);
            EXPECT_EQ(count("strategy_products"), 0);
            // The red message stands whole in the column, not cut at its foot.
            auto* message = form->findChild<QLabel*>(QStringLiteral("priceMessage"));
            ASSERT_NE(message, nullptr);
            QScrollArea* column = nullptr;
            for (QWidget* up = message; up && !column; up = up->parentWidget()) {
                column = qobject_cast<QScrollArea*>(up);
            }
            ASSERT_NE(column, nullptr);
            const QRect shown(message->mapTo(column->viewport(), QPoint(0, 0)), message->size());
            EXPECT_TRUE(column->viewport()->rect().contains(shown)) << c.keys;
            // The member's line need not be in view here, as the message needs room in the column
            // too; it still must not be cut.
            expectMemberCardUncut(form, false);
            test::saveOverPng(stage.window(), form, QStringLiteral("negotiation_form_refused"));
        }
    }
    // Empty: the required message on Continue.
    form->keypad()->key(QStringLiteral("AC"))->click();
    form->actionButton()->click();
    // An empty price is no range error; the press on Continue is what brings up this message.
    EXPECT_EQ(form->priceMessage().toStdString(), S::current().err_com_001());

    // 145 lies within 143 to 150, so the form lets it through and the failure comes from the
    // renamed table.
    press(form, QStringLiteral("145"));
    exec("ALTER TABLE strategy_products RENAME TO strategy_products_gone");
    form->actionButton()->click();
    settleAll();
    EXPECT_FALSE(closed);
    auto* failed = openDialog<BaseDialog>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->objectName(), QStringLiteral("negotiationFailed"));
    test::saveOverPng(stage.window(), failed, QStringLiteral("negotiation_save_failed"));
    failed->closeButton()->click();
    EXPECT_EQ(form->price()->text(), QStringLiteral("145")) << "the form keeps the price";

    exec("ALTER TABLE strategy_products_gone RENAME TO strategy_products");
    // The same press is the retry, with the price still in place. The single row counted below
    // shows that the failed attempt left nothing behind.
    form->actionButton()->click();
    settleAll();
    EXPECT_TRUE(closed);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->price.newPrice(), 145);
    EXPECT_EQ(count("strategy_products"), 1);
}

TEST_F(NegotiatingInfoFormTest, LicensedSellerConfirmsAPriceAboveTheList) {
    // Set before the form opens, because the form reads the seller's rights on opening.
    exec("UPDATE up_users SET licenced_seller = true WHERE id = 5");
    NegotiatingInfoForm* form = openForm(member(), stocked(kRice));
    form->actionButton()->click();
    press(form, QStringLiteral("1200"));
    // The same step above the list price that gives an unlicensed seller a message gives none
    // here; the question comes with the press instead.
    EXPECT_TRUE(form->priceMessage().isEmpty());
    form->actionButton()->click();
    settleAll();
    auto* confirm = openDialog<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // Retype only closes the question.
    confirm->buttons()->returnButton()->click();
    settleAll();
    EXPECT_EQ(count("strategy_products"), 0);
    form->actionButton()->click();
    settleAll();
    // Looked up again, because the first question has been closed and the old pointer may no
    // longer be valid.
    confirm = openDialog<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->buttons()->confirmButton()->click();
    settleAll();
    EXPECT_TRUE(closed);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->price.newPrice(), 1200);
}

// A price typed before the seller's read has ended is checked again once it
// has: the range message depends on who negotiates.
TEST_F(NegotiatingInfoFormTest, APriceTypedBeforeTheSellerIsReadIsCheckedWhenItIs) {
    // Opened directly and not through openForm(), which would run the loop until the seller had
    // been read.
    auto* form = NegotiatingInfoForm::open(stage.window(), otherMember(), stocked("49120012"), scope, {});
    form->actionButton()->click();
    press(form, QStringLiteral("142"));
    // The clicks above act at once and no loop has run since the opening, so the seller's answer
    // cannot have been delivered yet.
    EXPECT_EQ(form->cubit().state().sellerRead, SellerRead::notRead);
    EXPECT_TRUE(form->priceMessage().isEmpty()) << "no seller yet, no range";
    settleAll();
    EXPECT_EQ(form->cubit().state().sellerRead, SellerRead::loaded);
    // No key was pressed in between: the arrival of the seller alone makes the form check 142
    // again, which is below rank 2's 143.
    EXPECT_EQ(form->priceMessage().toStdString(), S::current().error_pos_023());
    EXPECT_EQ(openDialog<BaseDialog>(), nullptr);
}

TEST_F(NegotiatingInfoFormTest, ProductThatCannotBeNegotiatedShowsItsPriceAndTheNote) {
    NegotiatingInfoForm* form = openForm(member(), stocked("49120013"));
    // The price table is missing altogether, not filled with zeros as it is when no product is
    // chosen.
    EXPECT_EQ(form->priceTable(), nullptr);
    EXPECT_EQ(form->priceAreaText(),
              QStringLiteral("※") + QString::fromStdString(S::current().product_cant_negotiation()));
    EXPECT_FALSE(form->actionButton()->isEnabled());
    test::saveOverPng(stage.window(), form, QStringLiteral("negotiation_form_not_negotiable"));
    // A press on the disabled button must not lead into the entry step.
    form->actionButton()->click();
    EXPECT_FALSE(form->keypadShown());
}

TEST_F(NegotiatingInfoFormTest, ScanWhileOpenSearchesForTheCode) {
    NegotiatingInfoForm* form = openForm(member(), stocked(kRice));
    form->scanArea()->requestFocus();
    QCoreApplication::processEvents();
    // Keys go to the widget that holds the focus, as a scanner's would; without one they go to the
    // scan area itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form->scanArea();
    QTest::keyClicks(target, QStringLiteral("49120012"));
    // Return ends the code; until then the digits are only typed characters.
    QTest::keyClick(target, Qt::Key_Return);
    settleAll();
    ListSearchProductResult* popup = form->productSearch()->popup();
    ASSERT_NE(popup, nullptr) << "the scan opened the search, also over a chosen product";
    EXPECT_EQ(popup->list()->currentTerm(), QStringLiteral("49120012"));
    ASSERT_EQ(popup->list()->rowCount(), 1);
    QTest::mouseClick(popup->list()->rowAt(0), Qt::LeftButton);
    settleAll();
    ASSERT_TRUE(form->cubit().state().selectedProduct);
    EXPECT_EQ(form->cubit().state().selectedProduct->code(), "49120012");
}

// A code scanned while the save waits under its loading dialog is handed on
// once the save has ended: to the form when the save failed (after its
// notice), to the screen below when the form closed.
TEST_F(NegotiatingInfoFormTest, AScanWhileTheSaveWaitsIsHandedOnAfterIt) {
    const struct {
        const char* name;
        bool saveFails;
    } cases[] = {{"the save fails", true}, {"the save succeeds", false}};
    // The failing case runs first and stores nothing, so the succeeding one can expect exactly one
    // row in the same table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen below the form: its own scan area.
        std::vector<QString> scannedBelow;
        auto* below = new QWidget;
        auto* area = new ScanAreaWidget([&scannedBelow](const QString& code) { scannedBelow.push_back(code); }, below,
                                        stage.window());
        area->setGeometry(stage.window()->rect());
        area->show();
        // Opened from `below`, inside the outer scan area, so that a code the form leaves over has
        // a screen to go to.
        NegotiatingInfoForm* form = openForm(otherMember(), stocked("49120012"), below);
        form->actionButton()->click();
        press(form, QStringLiteral("145"));
        if (c.saveFails) exec("ALTER TABLE strategy_products RENAME TO strategy_products_gone");

        // The store worker is held up, so the save waits under its loading dialog.
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        // The future is shared so that the job can hold its own copy. The worker stays blocked in
        // it until the gate is set, and what is posted later queues up behind.
        worker->post([opened] { opened.wait(); });
        // Also when an assertion ends the case early.
        const std::unique_ptr<std::promise<void>, void (*)(std::promise<void>*)> release(
            &gate, [](std::promise<void>* g) {
                // On the normal way the gate is already set and a second set_value() throws, which
                // is swallowed here. After an early return this is what frees the worker, and it
                // runs before `gate` is destroyed.
                try {
                    g->set_value();
                } catch (const std::future_error&) {}
            });
        form->actionButton()->click();
        // settleAll() cannot be used while the gate is closed, as it waits for the very worker
        // that is held up.
        QCoreApplication::processEvents();
        ASSERT_TRUE(AppDialogLoading::isShown());
        // The keys go to whatever holds the focus under the loading dialog, as those of a real
        // scanner would.
        QWidget* typedInto = QApplication::focusWidget();
        ASSERT_NE(typedInto, nullptr);
        QTest::keyClicks(typedInto, QString::fromLatin1(kRice));
        QTest::keyClick(typedInto, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->productSearch()->popup(), nullptr) << "nothing is searched while the save waits";
        EXPECT_TRUE(scannedBelow.empty());
        gate.set_value();
        settleAll();
        EXPECT_FALSE(AppDialogLoading::isShown());

        if (c.saveFails) {
            EXPECT_FALSE(closed);
            auto* failed = openDialog<BaseDialog>();
            ASSERT_NE(failed, nullptr);
            // The code is kept back until this notice is closed; only then does the form search
            // for it.
            failed->closeButton()->click();
            settleAll();
            ListSearchProductResult* popup = form->productSearch()->popup();
            ASSERT_NE(popup, nullptr) << "the form searches for the code once its notice has gone";
            EXPECT_EQ(popup->list()->currentTerm(), QString::fromLatin1(kRice));
            popup->close();
            form->closeButton()->click();
            settleAll();
            // The name is restored after the form has closed, in time for the next case to save.
            exec("ALTER TABLE strategy_products_gone RENAME TO strategy_products");
            // The form has used the code itself, so it must not reach the screen below as well.
            EXPECT_TRUE(scannedBelow.empty());
        } else {
            EXPECT_TRUE(closed);
            EXPECT_EQ(count("strategy_products"), 1);
            // Exactly one entry: the code arrives whole and is handed on only once.
            EXPECT_EQ(scannedBelow, std::vector<QString>{QString::fromLatin1(kRice)}) << "the screen below has it";
            if (auto* saved = openDialog<BaseDialog>()) saved->closeButton()->click();
            settleAll();
        }
        // Deleted within the round, since its callback refers to `scannedBelow`, which ends with
        // the round.
        delete area;
    }
}

TEST_F(NegotiatingInfoFormTest, BinDropsTheProductAndSearchesAgain) {
    NegotiatingInfoForm* form = openForm(member(), stocked(kRice));
    ASSERT_EQ(rows(form->priceTable()).front().second, QStringLiteral("1,000 円"));
    ASSERT_TRUE(form->productSearch()->binButton()->isVisible());
    form->productSearch()->binButton()->click();
    settleAll();
    EXPECT_FALSE(form->cubit().state().selectedProduct);
    EXPECT_NE(form->productSearch()->popup(), nullptr) << "the search opens at once";
    // Dropping the product also takes back the price range and the rows, so the old product's
    // limits cannot apply to the next one.
    EXPECT_EQ(form->cubit().state().maxPrice, 0);
    EXPECT_EQ(rows(form->priceTable()).front().second, QStringLiteral("0 円"));
    EXPECT_FALSE(form->actionButton()->isEnabled());
    // A tap beside the popup leaves the product as it is (none).
    form->productSearch()->popup()->close();
    settleAll();
    EXPECT_FALSE(form->cubit().state().selectedProduct);
    form->closeButton()->click();
    EXPECT_TRUE(closed);
    // Closing by the button still calls back, but with no price.
    EXPECT_FALSE(outcome);
}

TEST_F(NegotiatingInfoFormTest, SearchListScrollsAcrossPagesOfEqualCodesAndNamesOnce) {
    for (int i = 0; i < 12; ++i) {
        // 7 and 12 share no factor, so (i * 7) % 12 meets each number from 0 to 11 once: the ids
        // come as 300, 307, 302, 309 and so on. With codes and names all equal, only the id can
        // keep the order steady from page to page.
        sql("INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity,"
            " price_info_is_negotiation) VALUES ($1, '49129999', '同じ', '同じ名前', 100, 10, 1, true)",
            {300 + (i * 7) % 12});
    }
    NegotiatingInfoForm* form = openForm(member());
    QTest::mouseClick(form->productSearch()->field(), Qt::LeftButton);
    ListSearchProductResult* popup = form->productSearch()->popup();
    ASSERT_NE(popup, nullptr);
    searchFor(popup, QStringLiteral("49129999"));
    QScrollBar* bar = popup->list()->scrollArea()->verticalScrollBar();
    // Scrolling to the end asks for the next page. The limit of six rounds stops a list that goes
    // on reporting more pages, and the check below then fails instead of the test hanging.
    for (int round = 0; round < 6 && popup->list()->hasMorePages(); ++round) {
        bar->setValue(bar->maximum());
        settleAll();
    }
    EXPECT_FALSE(popup->list()->hasMorePages());
    std::set<int64_t> ids;
    for (const auto& product : popup->list()->items()) ids.insert(product.id());
    // Twelve items with twelve different ids: no product was lost between two pages and none came
    // twice.
    EXPECT_EQ(popup->list()->items().size(), 12u);
    EXPECT_EQ(ids.size(), 12u);
}

TEST_F(NegotiatingInfoFormTest, FailedSearchPageShowsItsErrorAndCanBeRetried) {
    NegotiatingInfoForm* form = openForm(member());
    QTest::mouseClick(form->productSearch()->field(), Qt::LeftButton);
    ListSearchProductResult* popup = form->productSearch()->popup();
    ASSERT_NE(popup, nullptr);
    // Renamed once the popup is open, so that the search for the typed code is what fails.
    exec("ALTER TABLE products RENAME TO products_gone");
    searchFor(popup, QString::fromLatin1(kRice));
    ASSERT_EQ(popup->list()->display(), PagedSearchListBase::Display::firstPageError);
    EXPECT_TRUE(
        popup->list()->firstPageError()->message().contains(QString::fromStdString(S::current().err_com_007())));
    savePopupPng(popup, QStringLiteral("negotiation_product_search_failed"));
    exec("ALTER TABLE products_gone RENAME TO products");
    // The term is not typed again; the retry has to repeat the failed search by itself.
    popup->list()->firstPageError()->tryAgainButton()->click();
    settleAll();
    EXPECT_EQ(popup->list()->display(), PagedSearchListBase::Display::list);
    EXPECT_EQ(popup->list()->rowCount(), 1);
}

TEST_F(NegotiatingInfoFormTest, ContractTabFollowsTheMemberAndShowsANewNegotiationAtOnce) {
    // An older contract price, stored before the member is scanned, so that the tab has to read it
    // from the table.
    sql("INSERT INTO strategy_products (created_strategy_user_code, new_price, product_code,"
        " created_strategy_store_code, customer_code, created_time, count, store_id)"
        " VALUES ('100000000000001', 140, '49120012', 'S001', $1, '2024-02-20 10:00:00', 0, 1)",
        {std::string(kMember)});
    ContractUnitPriceCubit prices(scope.negotiation.contractPrices, scope.callsFor(stage.window()));
    auto* tab = new ContractUnitPriceView(prices, *checkOut, stage.window());
    tab->setGeometry(0, 0, 400, 500);
    tab->show();
    settle();
    EXPECT_EQ(tab->lineCount(), 0) << "no member, nothing read";

    scan(kMember);
    settle();
    ASSERT_EQ(tab->lineCount(), 1);
    EXPECT_EQ(tab->nameAt(0), QStringLiteral("商品49120012"));
    EXPECT_EQ(tab->priceAt(0), QStringLiteral("140"));

    // Given only to the checkout, with no row in strategy_products, so the tab has to show it from
    // the checkout's state. The 1,980 yen for a product listed at 1,000 pass because the form's
    // range is not asked on this way.
    StrategyProductDto negotiated = StrategyProductDto::create({.createdStrategyStoreCodeRM = "S001",
                                                                .createdStrategyUserCodeRM = "100000000000001",
                                                                .customerCodeRM = kMember,
                                                                .newPriceRM = 1980,
                                                                .productCodeRM = kRice},
                                                               DateTime::local(2024, 3, 1, 9));
    checkOut->updatePriceNegotiation(negotiated, "商品49120011");
    settle();
    ASSERT_EQ(tab->lineCount(), 2);
    // The new negotiation of 1 March stands above the one of 20 February.
    EXPECT_EQ(tab->nameAt(0), QStringLiteral("商品49120011"));
    EXPECT_EQ(tab->priceAt(0), QStringLiteral("1,980"));
    EXPECT_FALSE(checkOut->state().newNegotiation) << "taken once";
    test::savePng(tab, QStringLiteral("contract_unit_price_tab"));

    scan(kOtherMember);
    settle();
    // The other member has no contract price, so both lines, the read one and the added one, have
    // to go.
    EXPECT_EQ(tab->display(), ContractUnitPriceView::Display::empty);
    EXPECT_EQ(tab->messageText().toStdString(), S::current().inf_com_007());
    // The tab uses `prices`, a local of this test, while the window that owns the tab lives on; it
    // has to go before `prices` does.
    delete tab;
}

}  // namespace
}  // namespace pos
