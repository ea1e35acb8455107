/*
 * Keeps one text in step in three places: the editor (a QLineEdit or a QPlainTextEdit), the
 * controller and `value_`. Typing goes through `userEdited`, which runs the formatters; text set
 * on the controller comes in through `controllerChanged`. Both hand a changed text to `didChange`,
 * which writes whichever side still differs, so the signals this sets off find equal texts and
 * stop. Validation reads `value_` and shows its result under the box. The form at the end finds
 * its fields by searching its child widgets, so they need no registration.
 */
#include "design_system_widgets/text_fields/app_text_form_field.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "design_system_widgets/box_painting.h"
#include "design_system_widgets/text_fields/input_box.h"
#include "design_system_widgets/text_fields/test_input_codes.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/text_fields/zero_replacing_input.h"
#include "ime_mode_switch/ime_mode_switch.h"
#include "platform/debug_log.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int errorIndent = 16;
constexpr int errorGap = 5;

// The field's message. It wraps at blanks and between the phrases of a
// Japanese sentence, so that no character or two is left alone on a line.
class MessageLabel final : public QLabel {
public:
    static constexpr int kMaxLines = 8;

    bool hasHeightForWidth() const override { return true; }
    // The layout asks for the height at a given width, so this wraps the text with the same font,
    // line limit and wrap mode as `paintEvent`; a difference would cut lines off. An empty text
    // still counts as one line. Two lines of a font 17.2 high give 34.4, rounded up to 35, plus a
    // top margin of 5: 40.
    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        const QStringList lines =
            BoxPainting::wrappedLines(text(), font(), kMaxLines, width - margins.left() - margins.right(), kWrap);
        return margins.top() + margins.bottom() +
               static_cast<int>(std::ceil(QFontMetricsF(font()).height() *
                                          static_cast<double>(std::max<qsizetype>(1, lines.size()))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        BoxPainting::elidedText(painter, contentsRect(), text(), font(), kMaxLines, Qt::AlignLeft | Qt::AlignTop,
                                kWrap);
    }

private:
    static constexpr BoxPainting::Wrap kWrap = BoxPainting::Wrap::phrases;
};

// The formatters' values are UTF-8 with byte offsets, while Qt counts UTF-16 units: in "ア1" the
// caret after ア is 1 for Qt and 3 in bytes.
int utf8Offset(const QString& text, int position) { return static_cast<int>(text.left(position).toUtf8().size()); }

// The way back: byte 3 of "ア1" gives 1. An offset past the end is cut to the text's length.
int qtOffset(const std::string& text, int byteOffset) {
    return static_cast<int>(
        QString::fromUtf8(text.data(), std::min<int>(byteOffset, static_cast<int>(text.size()))).size());
}

}  // namespace

AppTextFormField::AppTextFormField(AppTextFormFieldParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    if (params_.controller) {
        controller_ = params_.controller;
    } else {
        controller_ = new TextEditingController(params_.initialValue.value_or(QString()), this);
        ownsController_ = true;
    }
    value_ = controller_->text();
    connect(controller_, &TextEditingController::textChanged, this, &AppTextFormField::controllerChanged);

    box_ = new InputBox;
    buildEditor();
    setEditorText(controller_->text());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box_, 1);
    buildShortcuts();
    if (shortcuts_) row->addWidget(shortcuts_);

    const TextStyle errorStyle = AppTheme::current().inputDecoration.errorStyle;
    errorLabel_ = new MessageLabel;
    errorLabel_->setFont(errorStyle.font());
    QPalette palette = errorLabel_->palette();
    // The theme's error style must have a colour: it is read without a fallback.
    palette.setColor(QPalette::WindowText, *errorStyle.color);
    errorLabel_->setPalette(palette);
    errorLabel_->setContentsMargins(errorIndent, errorGap, 0, 0);
    errorLabel_->setWordWrap(true);
    errorLabel_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(errorLabel_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEnabled(params_.enabled);
}

AppTextFormField::~AppTextFormField() {
    // The field stops listening to a controller it does not own; it never deletes it.
    if (controller_ && !ownsController_) controller_->disconnect(this);
}

void AppTextFormField::buildEditor() {
    const ThemeData& theme = AppTheme::current();
    const TextStyle textStyle = params_.textStyle.value_or(*theme.textTheme.titleMedium);
    const TextStyle hintStyle = params_.hintStyle.value_or(theme.inputDecoration.hintStyle);
    const QMargins padding = params_.contentPadding.value_or(theme.inputDecoration.contentPadding);

    Qt::InputMethodHints hints = Qt::ImhNone;
    if (!params_.autocorrect || !params_.enableSuggestions) hints |= Qt::ImhNoPredictiveText;
    if (!params_.enableIMEPersonalizedLearning) hints |= Qt::ImhSensitiveData;

    QWidget* editor = nullptr;
    QPalette palette;
    palette.setColor(QPalette::Text, textStyle.colorOr(Qt::black));
    palette.setColor(QPalette::PlaceholderText, hintStyle.colorOr(QColor::fromRgba(0x66000000)));
    palette.setColor(QPalette::Base, Qt::transparent);
    // The application's style sheet styles bare line edits; this one draws inside the field's own box.
    const QString plain = QStringLiteral("border: none; background: transparent; padding: 0px; color: %1;")
                              .arg(textStyle.colorOr(Qt::black).name(QColor::HexArgb));
    // An unset `maxLines` does not equal 1, so a field that leaves it out gets the many-line
    // editor, without `onFieldSubmitted` and the zero replacement.
    if (params_.maxLines == 1) {
        lineEdit_ = new QLineEdit;
        lineEdit_->setFrame(false);
        lineEdit_->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(plain));
        lineEdit_->setPlaceholderText(params_.hint);
        lineEdit_->setAlignment(params_.textAlign | Qt::AlignVCenter);
        lineEdit_->setReadOnly(params_.readOnly);
        if (params_.numberInput) replaceZeroWhenTyped(lineEdit_);
        // `textEdited` fires for the user's edits and not for `setText`, so this side needs no
        // `syncing_` check.
        connect(lineEdit_, &QLineEdit::textEdited, this, &AppTextFormField::userEdited);
        connect(lineEdit_, &QLineEdit::returnPressed, this, [this] {
            if (params_.onFieldSubmitted) params_.onFieldSubmitted(lineEdit_->text());
        });
        editor = lineEdit_;
    } else {
        textEdit_ = new QPlainTextEdit;
        textEdit_->setFrameShape(QFrame::NoFrame);
        textEdit_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(plain));
        textEdit_->setPlaceholderText(params_.hint);
        textEdit_->setReadOnly(params_.readOnly);
        textEdit_->setTabChangesFocus(true);
        textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        textEdit_->document()->setDocumentMargin(0);
        connect(textEdit_, &QPlainTextEdit::textChanged, this, [this] {
            // `textChanged` also fires when code sets the text; without the check `setEditorText`
            // would come back here as if the user had typed.
            if (!syncing_) userEdited(textEdit_->toPlainText());
        });
        // The box grows with its lines (up to maxLines when one is given).
        const auto fit = [this] {
            // With `maxLines` 3 and a line spacing of 20, two lines give 2 * 20 + 4 = 44 pixels
            // and no scroll bar; five lines stop at 3 * 20 + 4 = 64 and scroll.
            const int lines = std::max(1, textEdit_->document()->lineCount());
            const int shown = params_.maxLines ? std::min(lines, *params_.maxLines) : lines;
            textEdit_->setFixedHeight(shown * textEdit_->fontMetrics().lineSpacing() + 4);
            textEdit_->setVerticalScrollBarPolicy(shown < lines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            box_->updateGeometry();
        };
        connect(textEdit_->document(), &QTextDocument::contentsChanged, this, fit);
        editor = textEdit_;
        // The font has to be set before the first `fit`, which measures with it.
        textEdit_->setFont(textStyle.font());
        fit();
    }
    editor->setFont(textStyle.font());
    editor->setPalette(palette);
    editor->setInputMethodHints(hints);
    editor->installEventFilter(this);

    auto* layout = new QHBoxLayout(box_);
    layout->setContentsMargins(padding);
    layout->addWidget(editor, 1);
    if (params_.suffix) layout->addWidget(params_.suffix);
    box_->setFocusProxy(editor);
    setFocusProxy(editor);
}

void AppTextFormField::buildShortcuts() {
    const std::optional<TestInputCodes>& codes = TestInputCodes::active();
    if (!codes || !params_.testInputShortcuts) return;
    shortcuts_ = new QWidget;
    auto* column = new QVBoxLayout(shortcuts_);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(0);
    const std::pair<const char*, std::string> links[] = {
        {fakeScanCustomer, codes->customerCode},
        {fakeScanUser, codes->staffCode},
        {fakeScanProduct, codes->productCode},
    };
    for (const auto& [text, code] : links) {
        auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(text)));
        link->setObjectName(QString::fromLatin1(text));
        link->setFont(AppTheme::current().inputDecoration.helperStyle.font());
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        const QString value = QString::fromStdString(code);
        // Goes straight to `didChange`, so the code skips the formatters and `onChanged` is not
        // called.
        connect(link, &QLabel::linkActivated, this, [this, value] { didChange(value); });
        column->addWidget(link);
    }
}

QWidget* AppTextFormField::editor() const {
    if (lineEdit_) return lineEdit_;
    return textEdit_;
}

QString AppTextFormField::editorText() const { return lineEdit_ ? lineEdit_->text() : textEdit_->toPlainText(); }

void AppTextFormField::setEditorText(const QString& text) {
    // Remembered even when the editor already shows the text: the next edit's formatters get it as
    // the old value.
    lastEditorText_ = text;
    // While the user types, `didChange` ends up here with the text already shown; setting it again
    // would throw the caret to the end.
    if (editorText() == text) return;
    syncing_ = true;
    // A text set by code replaces the selection: the caret goes to the end.
    if (lineEdit_) {
        lineEdit_->setText(text);
        lineEdit_->setCursorPosition(static_cast<int>(text.size()));
    } else {
        textEdit_->setPlainText(text);
        textEdit_->moveCursor(QTextCursor::End);
    }
    syncing_ = false;
}

void AppTextFormField::userEdited(const QString& edited) {
    QString text = edited;
    if (!params_.inputFormatters.empty()) {
        const int cursor = lineEdit_ ? lineEdit_->cursorPosition() : textEdit_->textCursor().position();
        const std::string before = lastEditorText_.toStdString();
        TextEditingValue oldValue{before, TextRange{static_cast<int>(before.size()), static_cast<int>(before.size())},
                                  std::nullopt};
        TextEditingValue value{edited.toStdString(), TextRange{utf8Offset(edited, cursor), utf8Offset(edited, cursor)},
                               std::nullopt};
        // Each formatter gets the previous one's result, but all get the same old value, so their
        // order matters.
        for (const TextInputFormatter& formatter : params_.inputFormatters) value = formatter(oldValue, value);
        text = QString::fromStdString(value.text);
        if (text != edited) {
            setEditorText(text);
            // `setEditorText` has just moved the caret to the end. If the formatters turned "1a2"
            // with the caret at 2 into "12" with the caret at 1, this lets typing go on between
            // the two digits.
            if (lineEdit_ && value.selection) lineEdit_->setCursorPosition(qtOffset(value.text, value.selection->end));
        }
    }
    lastEditorText_ = text;
    if (text == value_.value_or(QString())) return;  // an edit the formatters refused
    didChange(text);
    // By the time `onChanged` runs, the value, the controller and, with `autoValidate`, the error
    // are up to date.
    if (params_.onChanged) params_.onChanged(text);
}

void AppTextFormField::controllerChanged(const QString& text) {
    setEditorText(text);
    // This also runs when `didChange` itself set the controller; `value_` is equal by then and the
    // loop ends. A change by other code goes on to `didChange` but not to `onChanged`.
    if (text != value_.value_or(QString())) didChange(text);
}

void AppTextFormField::didChange(const std::optional<QString>& value) {
    // Has to come before the controller's `setText`: its signal calls `controllerChanged`, which
    // would see the old value and call `didChange` again.
    value_ = value;
    userChanged_ = true;
    const QString text = value.value_or(QString());
    if (controller_ && controller_->text() != text) controller_->setText(text);
    setEditorText(text);
    if (params_.autoValidate) validate();
}

void AppTextFormField::setInitialValue(const std::optional<QString>& value) {
    // The same initial value again leaves what the user typed. A new one replaces it, and since
    // `value_` is set before the controller, no validation runs.
    if (value == params_.initialValue) return;
    params_.initialValue = value;
    value_ = value;
    const QString text = value.value_or(QString());
    if (controller_->text() != text) controller_->setText(text);
    setEditorText(text);
}

bool AppTextFormField::validate() {
    // No validator means no error, which also clears an old one; a missing value is checked as the
    // empty text.
    showError(params_.validator ? params_.validator(value_.value_or(QString())) : std::nullopt);
    return !error_;
}

void AppTextFormField::save() {
    if (params_.onSaved) params_.onSaved(value_);
}

void AppTextFormField::showError(const std::optional<QString>& error) {
    error_ = error;
    errorLabel_->setText(error.value_or(QString()));
    // A hidden label takes no room in the column, so the field is taller only while it shows an
    // error.
    errorLabel_->setVisible(error.has_value());
    box_->setError(error.has_value());
}

void AppTextFormField::askForKatakana() {
    // The callback captures nothing of the field, so it may run after the field is gone. A failure
    // is only logged.
    ImeModeSwitch().setLanguageIme(LanguageIme::japaneseHalfWidthKatakanaIme, [](const ImeSwitchResult& result) {
        if (result.failure) debugLog()->debug("setLanguageIme: {}", result.failure->describe());
    });
}

bool AppTextFormField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && event->type() == QEvent::FocusIn) askForKatakana();
    return QWidget::eventFilter(watched, event);
}

void AppTextFormField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing takes the focus; a field hidden and shown again leaves it where it
    // is.
    if (params_.autoFocus && !autoFocusDone_) {
        autoFocusDone_ = true;
        editor()->setFocus(Qt::OtherFocusReason);
    }
}

bool AppForm::validate() {
    bool valid = true;
    // `validate()` stands first so that it runs for every field; after `valid &&` the fields
    // behind the first wrong one would keep their old message.
    for (AppTextFormField* field : findChildren<AppTextFormField*>()) valid = field->validate() && valid;
    return valid;
}

void AppForm::save() {
    for (AppTextFormField* field : findChildren<AppTextFormField*>()) field->save();
}

}  // namespace pos
