/*
 * Drives text form fields with simulated keys, clicks and focus changes in a shown window and
 * checks what comes out. A test fills a params object and usually hands it to add(), which puts
 * the field into one AppForm, so that form->validate() and form->save() reach it. Typed text runs
 * from the editor through the formatters into the controller and the field's value, and the tests
 * compare several of these ends. The test input codes are shared beyond a single test, so the
 * fixture resets them after each one. Pictures are saved along the way for looking at, not
 * compared.
 */
#include "design_system_widgets/text_fields/app_text_form_field.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "design_system_widgets/text_fields/test_input_codes.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/utils/currency.h"
#include "support/patience.h"

namespace pos {
namespace {

const QString required = QStringLiteral("入力してください");

// Returns a message for a bad value and nothing for a good one, so an empty optional means valid.
// Tests compare errorText() with the same constant to see that the message arrives unchanged.
std::optional<QString> rejectEmpty(const QString& value) {
    return value.isEmpty() ? std::optional<QString>(required) : std::nullopt;
}

// Lays out the stage's window with a plain line edit on top and the form below it. The layouts
// make the window the Qt parent of both and the form the parent of each added field, so the raw
// pointers here and in the tests own nothing.
class AppTextFormFieldTest : public test::DesignSystemTest {
protected:
    test::Stage stage{QSize(700, 400)};
    AppForm* form = nullptr;
    // A focus target outside the form. Moving the focus here first makes the next setFocus() on a
    // field a real change, since a widget that already has the focus gets no new focus event.
    QLineEdit* elsewhere = nullptr;

    void SetUp() override {
        test::DesignSystemTest::SetUp();
        form = new AppForm;
        auto* layout = new QVBoxLayout(stage.window());
        elsewhere = new QLineEdit;
        layout->addWidget(elsewhere);
        layout->addWidget(form);
        // add() goes through form->layout(), which is null until the form has been given this
        // layout.
        new QVBoxLayout(form);
    }
    // A test may have put codes into TestInputCodes::active(). Without the reset, fields built by
    // later tests would see them too, and the check that a field has no shortcuts would depend on
    // the order of the tests.
    void TearDown() override {
        TestInputCodes::active().reset();
        test::DesignSystemTest::TearDown();
    }

    // Builds the field without a parent and lets the form's layout adopt it. The stage is shown
    // after each add, because keys and focus need a visible editor. A test may add several fields,
    // and one call of form->validate() then covers them all.
    AppTextFormField* add(AppTextFormFieldParams params) {
        auto* field = new AppTextFormField(std::move(params));
        form->layout()->addWidget(field);
        stage.show();
        return field;
    }

    // Sends the text one key at a time, so a field reports each step of it: "ab" arrives as "a"
    // and then "ab". The keys go in where the cursor stands. An empty text sends no key and only
    // moves the focus.
    static void type(AppTextFormField* field, const QString& text) {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }
    // Presses Backspace count times at the cursor and does not set the focus itself, so it follows
    // a call of type(). The count is in key presses, which in a formatted field can differ from
    // the number of characters shown.
    static void erase(AppTextFormField* field, int count) {
        for (int i = 0; i < count; ++i) QTest::keyClick(field->editor(), Qt::Key_Backspace);
    }
};

// The controller's "abc" must survive although an initial "x" is given as well. Without a
// controller the field supplies its own, which holds the initial value. With neither, the value is
// an empty text and not an absent one.
TEST_F(AppTextFormFieldTest, AControllersTextWinsOverTheInitialValue) {
    TextEditingController controller(QStringLiteral("abc"));
    AppTextFormField* withController = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.controller = &controller;
        p.initialValue = QStringLiteral("x");
    }));
    AppTextFormField* withInitial = add(
        test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) { p.initialValue = QStringLiteral("x"); }));
    AppTextFormField* withNeither = add({});
    EXPECT_EQ(withController->value(), "abc");
    EXPECT_EQ(withInitial->value(), "x");
    EXPECT_EQ(withInitial->controller()->text(), "x");
    EXPECT_EQ(withNeither->value(), "");
}

TEST_F(AppTextFormFieldTest, ValidationShowsTheValidatorsMessageUnderTheField) {
    AppTextFormField* plain =
        add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) { p.maxLines = 1; }));
    AppTextFormField* checked = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.validator = rejectEmpty;
        p.maxLines = 1;
    }));
    AppTextFormField* disabled = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.validator = rejectEmpty;
        p.enabled = false;
        p.maxLines = 1;
    }));

    // Nothing shows before the form is validated.
    EXPECT_FALSE(checked->errorText());
    // The form must ask each field and not stop at the first failure: checked was added before
    // disabled, and both show their message after this single call.
    EXPECT_FALSE(form->validate());
    EXPECT_FALSE(plain->errorText()) << "a field without a validator is always valid";
    EXPECT_EQ(checked->errorText(), required);
    EXPECT_EQ(disabled->errorText(), required) << "a disabled field is still validated";

    type(checked, QStringLiteral("1"));
    EXPECT_EQ(checked->errorText(), required) << "without automatic re-checking the error stays until validated";
    EXPECT_FALSE(form->validate());  // the disabled one is still empty
    // The second validation fails as a whole, yet it still clears the message of the field that
    // has become valid.
    EXPECT_FALSE(checked->errorText());
    test::savePng(stage.window(), QStringLiteral("app_text_form_field_errors"));
}

TEST_F(AppTextFormFieldTest, AutomaticReCheckingShowsTheErrorAsSoonAsTheTextIsCleared) {
    AppTextFormField* field = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.initialValue = QStringLiteral("12");
        p.validator = rejectEmpty;
        p.autoValidate = true;
        p.maxLines = 1;
    }));
    // Has automatic checking but no validator, so becoming empty again must not produce an error.
    AppTextFormField* unchecked = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.autoValidate = true;
        p.maxLines = 1;
    }));
    type(unchecked, QStringLiteral("abc"));
    erase(unchecked, 3);
    EXPECT_FALSE(unchecked->errorText());

    // Typing nothing only focuses the editor, which starts with "12". The first Backspace leaves
    // "1", still valid, and the second leaves an empty text, at which point the message must
    // appear without a call of form->validate().
    type(field, QString());
    erase(field, 1);
    EXPECT_FALSE(field->errorText());
    erase(field, 1);
    ASSERT_EQ(field->errorText(), required);
    // Looks up the label actually drawn, since errorText() alone would not prove that the message
    // is visible. The assertion stops the test before a null label is used.
    auto* error = field->findChild<QLabel*>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), required);
    // The number is read as alpha, red, green, blue: FF is opaque, then DC, 33 and 3C give red
    // 220, green 51 and blue 60.
    EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFDC333C));
    EXPECT_EQ(error->font().pixelSize(), 12);
    test::savePng(field, QStringLiteral("app_text_form_field_cleared"));
}

// Separates the two ways a text can change. Keys reach onChanged and the controller, while
// setText() on the controller reaches the editor and the saved value but not onChanged.
TEST_F(AppTextFormFieldTest, EditsReachOnChangedAndCodeChangesReachTheSavedValue) {
    std::vector<QString> changes;
    std::optional<QString> saved;
    QString submitted;
    TextEditingController controller;
    AppTextFormField* field = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.controller = &controller;
        p.onChanged = [&](const QString& text) { changes.push_back(text); };
        p.onFieldSubmitted = [&](const QString& text) { submitted = text; };
        p.onSaved = [&](const std::optional<QString>& value) { saved = value; };
        p.maxLines = 1;
    }));
    type(field, QStringLiteral("ab"));
    EXPECT_EQ(changes, (std::vector<QString>{"a", "ab"}));
    EXPECT_EQ(controller.text(), "ab");
    // With one line, Return submits the text. In a field without a line limit the same key adds a
    // line break.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submitted, "ab");

    controller.setText(QStringLiteral("set by code"));
    EXPECT_EQ(changes.size(), 2u) << "a change made by code is no edit";
    EXPECT_EQ(qobject_cast<QLineEdit*>(field->editor())->text(), "set by code");
    // Saving hands over the value as it is now, so the text set by code counts although onChanged
    // never reported it.
    form->save();
    EXPECT_EQ(saved, "set by code");

    // A controller holds only text, so an absent value shows as empty there, while value() keeps
    // the difference and stays absent. Code that took the value back from the controller would
    // lose it.
    field->didChange(std::nullopt);
    EXPECT_EQ(controller.text(), "");
    EXPECT_EQ(field->value(), std::nullopt);
}

TEST_F(AppTextFormFieldTest, AMoneyFormatterKeepsTheTypedAmountGrouped) {
    TextEditingController controller;
    AppTextFormField* field = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.controller = &controller;
        p.maxLines = 1;
        // The formatter sees each edit, not just the finished text, so the commas are placed anew
        // while the digits come in: 1, 12, 123, 1,234, 12,345.
        p.inputFormatters = {&MoneyFormatTextInputFormatter::formatEditUpdate};
    }));
    type(field, QStringLiteral("12345"));
    EXPECT_EQ(controller.text(), "12,345");
    type(field, QStringLiteral("x."));
    EXPECT_EQ(controller.text(), "12,345") << "other characters keep the amount";
    // Five presses empty a text of six characters, because each one removes a digit and the comma
    // is then set again: 12,345 becomes 1,234, then 123, 12, 1 and nothing.
    erase(field, 5);
    EXPECT_EQ(controller.text(), "");
}

// A number field that shows 0 starts a new number whatever the cursor's
// place, as the keypad does; any other field, or any other number, takes the
// digit where the cursor stands.
TEST_F(AppTextFormFieldTest, ADigitTypedIntoANumberFieldShowingZeroReplacesTheZero) {
    // The rows vary one condition at a time. "0,000" counts as zero too, so the test is for the
    // amount and not for the text "0". In "25" the 2 replaces the zero and the 5 must follow it,
    // so the cursor has to end up behind the new digit. The last row repeats the first without
    // numberInput, and the zero stays: "20".
    const struct {
        const char* name;
        bool numberInput;
        const char* shown;
        bool cursorAtStart;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"cursor before the 0", true, "0", true, "2", "2"},
        {"cursor after the 0", true, "0", false, "25", "25"},
        {"a typed 0 stays one 0", true, "0", true, "0", "0"},
        {"zeros with a comma", true, "0,000", false, "7", "7"},
        {"a letter is no digit", true, "0", false, "a", "0"},
        {"another number is extended", true, "3", false, "2", "32"},
        {"another number, cursor first", true, "3", true, "2", "23"},
        {"not a number field", false, "0", true, "2", "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditingController controller(QString::fromLatin1(c.shown));
        AppTextFormField* field = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
            p.controller = &controller;
            p.maxLines = 1;
            p.numberInput = c.numberInput;
            p.inputFormatters = {&MoneyFormatTextInputFormatter::formatEditUpdate};
        }));
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // Set after the focus, so that nothing the focus does to the cursor can change the case.
        // The cast is there because size() may return a wider type than the int this call takes.
        line->setCursorPosition(c.cursorAtStart ? 0 : static_cast<int>(line->text().size()));
        QTest::keyClicks(line, QString::fromLatin1(c.typed));
        EXPECT_EQ(controller.text(), QString::fromLatin1(c.expected));
        // The controller lives only for this turn of the loop and the field was given its address,
        // so the field has to go first. Deleting it also takes it out of the form's layout.
        delete field;
    }
}

// Each field must ask for the input mode exactly once per focus, the read-only one and the
// multi-line one included.
TEST_F(AppTextFormFieldTest, FocusingAnyFieldAsksForHalfWidthKatakana) {
    AppTextFormField* single =
        add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) { p.maxLines = 1; }));
    AppTextFormField* readOnly = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.readOnly = true;
        p.maxLines = 1;
    }));
    AppTextFormField* multi = add({});
    EXPECT_TRUE(single->isSingleLine());
    EXPECT_FALSE(multi->isSingleLine());
    for (AppTextFormField* field : {single, readOnly, multi}) {
        // Clearing before the focus moves away means that the list also catches a request made on
        // losing the focus: the single expected entry would then be two.
        ime->modes.clear();
        elsewhere->setFocus();
        field->editor()->setFocus();
        EXPECT_EQ(ime->modes, (std::vector<LanguageIme>{LanguageIme::japaneseHalfWidthKatakanaIme}));
    }
    // Losing the focus switches nothing.
    ime->modes.clear();
    elsewhere->setFocus();
    EXPECT_TRUE(ime->modes.empty());

    // A failure changes nothing: the field shows no error and takes the keys.
    ime->fail = true;
    single->editor()->setFocus();
    // The request finishes later than the setFocus() call, so the checks wait until none is
    // pending. Checking at once could pass before the failure has even arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ime->pending() == 0; }, test::kPatienceMs));
    EXPECT_EQ(ime->modes.back(), LanguageIme::japaneseHalfWidthKatakanaIme);
    EXPECT_EQ(single->errorText(), std::nullopt);
    QTest::keyClicks(single->editor(), QStringLiteral("ab"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(single->editor())->text(), QStringLiteral("ab"));
}

// Default params set no line limit, so Return is an ordinary character here and ends up in the
// value as a line break.
TEST_F(AppTextFormFieldTest, AFieldWithoutALineLimitTakesNewLines) {
    AppTextFormField* field = add({});
    type(field, QStringLiteral("1"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::keyClicks(field->editor(), QStringLiteral("2"));
    EXPECT_EQ(field->value(), "1\n2");
}

TEST_F(AppTextFormFieldTest, TestInputShortcutsExistOnlyInDevelopmentAndTypeTheirCode) {
    // The shortcuts used below type the second code for the user and the third for the product.
    const TestInputCodes codes{"12345678901234567890", "123456789012345", "49012345"};
    EXPECT_FALSE(TestInputCodes::forEnvironment("prod", codes));
    EXPECT_FALSE(TestInputCodes::forEnvironment("staging", codes));
    AppTextFormField* production =
        add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) { p.maxLines = 1; }));
    EXPECT_EQ(production->testInputShortcuts(), nullptr);

    // The codes must be active before the login field is built. The field above was built while
    // there were none and therefore has no shortcuts.
    TestInputCodes::active() = TestInputCodes::forEnvironment("dev", codes);
    int changed = 0;
    TextEditingController controller;
    AppTextFormField* login = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.controller = &controller;
        p.hint = QStringLiteral("社員コード");
        p.onChanged = [&](const QString&) { ++changed; };
        p.maxLines = 1;
    }));
    ASSERT_NE(login->testInputShortcuts(), nullptr);
    test::savePng(login, QStringLiteral("app_text_form_field_shortcuts"));
    auto* user = login->findChild<QLabel*>(AppTextFormField::fakeScanUser);
    ASSERT_NE(user, nullptr);
    // Emits the label's signal directly, which does the same as clicking its link but needs no
    // knowledge of where the link is drawn.
    Q_EMIT user->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(login->value(), "123456789012345");
    EXPECT_EQ(controller.text(), "123456789012345");
    EXPECT_EQ(changed, 0) << "a shortcut is no edit";
    // The product code must replace the user code already in the field, not be added behind it.
    Q_EMIT login->findChild<QLabel*>(AppTextFormField::fakeScanProduct)->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(controller.text(), "49012345");
}

// A new initial value overwrites the current text in both the value and the controller. An absent
// one empties the controller.
TEST_F(AppTextFormFieldTest, ANewInitialValueReplacesTheText) {
    AppTextFormField* field = add(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.initialValue = QStringLiteral("1");
        p.maxLines = 1;
    }));
    field->setInitialValue(QStringLiteral("2"));
    EXPECT_EQ(field->value(), "2");
    EXPECT_EQ(field->controller()->text(), "2");
    field->setInitialValue(std::nullopt);
    EXPECT_EQ(field->controller()->text(), "");
}

TEST_F(AppTextFormFieldTest, TitledFieldsAndSearchBoxesRender) {
    auto* common = new CommonTextField(QStringLiteral("備考"), QStringLiteral("メモを入力"), new TextEditingController);
    QString searched;
    auto* search = new SearchBox(
        nullptr, [&](const QString& text) { searched = text; }, QStringLiteral("検索"),
        new TextEditingController(QStringLiteral("りんご")));
    form->layout()->addWidget(common);
    form->layout()->addWidget(search);
    // These two widgets are put into the layout directly instead of through add(), so the stage
    // has to be shown here before the button can be clicked.
    stage.show();
    EXPECT_EQ(common->height(), 84 + 16);
    // The click passes on the text held by the box's controller. Nothing was typed, so the
    // callback must read the current text and not wait for an edit.
    QTest::mouseClick(search->button(), Qt::LeftButton);
    EXPECT_EQ(searched, "りんご");
    test::savePng(stage.window(), QStringLiteral("common_text_field_and_search_box"));
}

}  // namespace
}  // namespace pos
