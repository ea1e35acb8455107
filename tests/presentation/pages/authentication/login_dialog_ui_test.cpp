/*
 * Operates the login dialog by on-screen keypad, scanner and keyboard, and checks what a login
 * leaves behind in the register row, the navigation and the local store. open() shows a dialog
 * whose callback appends to `results`, true for a login and false for closing without one.
 * loggedIn() waits on that list, while failed() waits on the form, because a refused login keeps
 * the dialog open and reports nothing. The form is hidden while a login runs, which the tests use
 * to prove that a second scan arrives in the middle of one.
 */
#include "presentation/pages/authentication/barcode_text_field.h"
#include "presentation/pages/authentication/login_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "support/key_bursts.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

class LoginDialogTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        configureRegister();
        stage.show();
    }

    LoginDialog* open(LoginPurpose purpose) {
        dialog = LoginDialog::open(stage.window(), scope.session, purpose,
                                   [this](bool loggedIn) { results.push_back(loggedIn); });
        // Keys and scans go to the widget with the focus, so a test may send them only once the
        // scan area has it.
        EXPECT_TRUE(waitFor([this] { return dialog->body()->scanArea()->holdsFocus(); }));
        return dialog;
    }

    // These accessors reach through the dialog opened last, so open() must come first.
    LoginBarcode& body() { return *dialog->body(); }
    AppTextFormField& field() { return *body().barcodeField()->field(); }
    QString code() { return body().controller()->text(); }

    // One button press for each character; an empty text presses nothing.
    void pressKeys(const QString& keys) {
        for (const QChar key : keys) body().barcodeField()->keypad()->key(QString(key))->click();
    }
    void press(const char* label) { body().barcodeField()->keypad()->key(QString::fromLatin1(label))->click(); }
    void signIn() { body().buttons()->confirmButton()->click(); }

    bool loggedIn() {
        // Any entry ends the wait, so `results` must be empty before the login starts, or an older
        // answer would be taken for this one.
        return waitFor([this] { return !results.empty(); }) && results.back();
    }
    // The login came back with a failure: the form is on screen again with its error.
    bool failed() {
        // The failed state and the text under the field are waited for one after the other, as the
        // text may follow later than the state.
        return waitFor([this] { return body().formShown() && dialog->auth().state().flags().isFailure; }) &&
               waitFor([this] { return field().errorText().has_value(); });
    }

    LoginDialog* dialog = nullptr;
    std::vector<bool> results;
};

TEST_F(LoginDialogTest, AStaffCodeTypedOnTheKeypadLogsInWithSignIn) {
    open(LoginPurpose::registerToSell);
    // The insets take 48 of the window's 824, which leaves a height of 776 in place of 900.
    EXPECT_EQ(dialog->panel()->size(), QSize(1100, 824 - 48)) << "1100 x 900, inside the window's insets";
    // All of it in the window 824 high: the field, the keypad and both buttons.
    const QRect panel(dialog->panel()->mapTo(stage.window(), QPoint(0, 0)), dialog->panel()->size());
    EXPECT_TRUE(stage.window()->rect().contains(panel));
    for (QWidget* part :
         std::initializer_list<QWidget*>{&field(), body().barcodeField()->keypad(), body().buttons()->returnButton(),
                                         body().buttons()->confirmButton()}) {
        // The parts have different parents, so each is mapped to the window's coordinates, the
        // ones `panel` is in.
        EXPECT_TRUE(panel.contains(QRect(part->mapTo(stage.window(), QPoint(0, 0)), part->size())));
    }
    test::saveOverPng(stage.window(), dialog, QStringLiteral("login_dialog"));

    // Thirteen characters and "00" make 15, Del leaves 14 and "1" makes 15 again, so the code ends
    // in 01. This way the double zero and the delete key are tried on the way to a valid code.
    pressKeys(QString::fromStdString(test::kCashierCode.substr(0, 13)));
    press("00");
    press("Del");
    QCoreApplication::processEvents();  // the keypad deletes once the frame is drawn
    pressKeys(QStringLiteral("1"));
    EXPECT_EQ(code().toStdString(), test::kCashierCode);
    // displayText() gives what the field paints, whereas text() would give the real code.
    const QString shown = qobject_cast<QLineEdit*>(field().editor())->displayText();
    EXPECT_EQ(shown.size(), 15);
    EXPECT_FALSE(shown.contains(QLatin1Char('7'))) << "the code is the login token: it is never shown";
    press("OK");
    test::saveOverPng(stage.window(), dialog, QStringLiteral("login_dialog_keypad_code"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.empty()) << "OK only gives the field the focus";
    EXPECT_EQ(userLinks(), 0);

    signIn();
    // Read right after the press with no events processed in between, so the form has to be hidden
    // within the click itself.
    EXPECT_FALSE(body().formShown()) << "a spinner while the login runs";
    test::saveOverPng(stage.window(), dialog, QStringLiteral("login_dialog_loading"));
    ASSERT_TRUE(loggedIn());
    settleUi();
    // The whole list is compared, so a second or an intermediate state would fail too.
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::authorized});
    EXPECT_EQ(userLinks(), 1);
    EXPECT_TRUE(local->isAuthorized());
    EXPECT_EQ(registerRow()["user_id"], 1);
    EXPECT_FALSE(scope.session.auth->state().isAuthorized()) << "the dialog's login holder is its own";
}

TEST_F(LoginDialogTest, AScannedStaffCardLogsInWithoutAnyPress) {
    open(LoginPurpose::openingProcess);
    scan(test::kCashierCode);
    ASSERT_TRUE(loggedIn());
    settleUi();
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::opening}) << "option 1 opens the store";
    EXPECT_EQ(userLinks(), 1);
}

TEST_F(LoginDialogTest, AFailedLoginShowsItsMessageUnderTheFieldUntilTheCodeChanges) {
    struct Case {
        const char* name;
        LoginPurpose purpose;
        std::string code;
        const char* message;
    };
    // The short code is the cashier's without its first character, 14 in place of 15. The settings
    // row uses the full, valid code, so there it is the missing role that refuses the login.
    const Case cases[] = {
        {"blocked user", LoginPurpose::registerToSell, test::kBlockedCode, "アカウントがブロックされています"},
        {"wrong code", LoginPurpose::registerToSell, test::kUnknownCode, "販売員コードが間違っています"},
        {"code too short", LoginPurpose::closingProcess, test::kCashierCode.substr(1), "バーコードが存在していません"},
        {"settings without the role", LoginPurpose::settings, test::kCashierCode, "アカウントは権限がありません"},
        {"empty code", LoginPurpose::registerToSell, "", "入力してください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        open(c.purpose);
        scan(c.code);
        ASSERT_TRUE(failed());
        EXPECT_EQ(field().errorText(), QString::fromUtf8(c.message));
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        EXPECT_TRUE(results.empty());
        if (std::string(c.name) == "blocked user") {
            test::saveOverPng(stage.window(), dialog, QStringLiteral("login_dialog_failure"));
        }

        // One key is enough: it changes the text, which has to take back both the failure and its
        // message without a new login.
        press("1");
        EXPECT_FALSE(dialog->auth().state().flags().isFailure) << "a new code clears the failure";
        EXPECT_EQ(field().errorText(), std::nullopt);
        body().buttons()->returnButton()->click();
        // Exactly one false: the failed login added no entry, only the closing did.
        ASSERT_EQ(results, std::vector<bool>{false});
        settleUi();
    }
    // Checked after the loop, so it covers all the cases, including the one with a valid code but
    // no role.
    EXPECT_TRUE(navigationSeen.empty());
    EXPECT_EQ(userLinks(), 0);
    EXPECT_FALSE(local->isAuthorized());
}

TEST_F(LoginDialogTest, EitherEnterKeySubmitsTheKeypadsCodeOrTheScannedOne) {
    using test::burst, test::keypadEnter, test::Keys, test::returnKey, test::send;
    const QString code = QString::fromStdString(test::kCashierCode);
    // `onScreenKeypad` is typed first and `keys` follow from the keyboard. In the last row a scan
    // that was appended to "123" would give 18 characters and no login, so success shows that the
    // typed text was replaced.
    const struct {
        const char* name;
        QString onScreenKeypad;  // typed on the dialog's keypad first
        Keys keys;               // then sent from the keyboard
    } cases[] = {
        {"on-screen keypad, Return", code, returnKey()},
        {"on-screen keypad, the keyboard's keypad Enter", code, keypadEnter()},
        {"a scan at scanner speed, equal digits marked as repeats", {}, burst(code) + returnKey()},
        {"the keyboard's keypad digits and Enter", {}, burst(code, Qt::KeypadModifier) + keypadEnter()},
        {"a scan replaces what the on-screen keypad typed", QStringLiteral("123"), burst(code) + returnKey()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        open(LoginPurpose::registerToSell);
        pressKeys(c.onScreenKeypad);
        send(c.keys);
        // When no login comes, the error under the field is printed as the reason.
        ASSERT_TRUE(loggedIn()) << field().errorText().value_or(QString()).toStdString();
        EXPECT_EQ(registerRow()["user_id"], 1);
        settleUi();
    }
}

TEST_F(LoginDialogTest, AScanWhileALoginRunsStartsNoSecondOne) {
    // Made before the dialog opens, so that it covers the whole login.
    test::LogCapture log;
    open(LoginPurpose::registerToSell);
    scan(test::kCashierCode);
    // Proves that the first login is still running; otherwise the second scan would not be tried
    // in the middle of it.
    ASSERT_FALSE(body().formShown());
    scan(test::kManagerCode);
    ASSERT_TRUE(loggedIn());
    settleUi();
    EXPECT_EQ(userLinks(), 1);
    EXPECT_EQ(registerRow()["user_id"], 1) << "the first card's user";
    EXPECT_EQ(log.text().find(test::kCashierCode), std::string::npos) << "no staff code in the log";
}

TEST_F(LoginDialogTest, ACardScannedWhileSignInsLoginRunsSendsNoSecondLogin) {
    open(LoginPurpose::registerToSell);
    pressKeys(QString::fromStdString(test::kCashierCode));
    signIn();
    ASSERT_FALSE(body().formShown());
    // Here the running login was started by the button and not by a scan, so this is the other way
    // in which a card could start a second one.
    scan(test::kManagerCode);
    ASSERT_TRUE(loggedIn());
    settleUi();
    // A single entry also shows that the callback ran once.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(userLinks(), 1);
    EXPECT_EQ(registerRow()["user_id"], 1) << "the code Sign In sent";
}

TEST_F(LoginDialogTest, ReturnAndATapOutsideCloseWithoutALogin) {
    open(LoginPurpose::registerToSell);
    // A typed code must be dropped on closing, not sent.
    pressKeys(QStringLiteral("7"));
    body().buttons()->returnButton()->click();
    EXPECT_EQ(results, std::vector<bool>{false});

    open(LoginPurpose::registerToSell);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    // `results` is not cleared in between, so the second closing adds its own false. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    settleUi();
    EXPECT_TRUE(navigationSeen.empty());
    EXPECT_EQ(userLinks(), 0);
}

}  // namespace
}  // namespace pos
