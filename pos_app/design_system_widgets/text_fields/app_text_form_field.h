#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/utils/currency.h"
#include "utils/theme/text_style.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pos {
class InputBox;
}

namespace pos {

// Applied to every edit: from the value before the edit and the edited value,
// the value the input takes.
using TextInputFormatter =
    std::function<TextEditingValue(const TextEditingValue& oldValue, const TextEditingValue& newValue)>;

struct AppTextFormFieldParams {
    TextEditingController* controller = nullptr;  // not owned; none: the field makes its own
    std::optional<QString> initialValue;          // used when no controller is given
    QString hint;
    std::optional<TextStyle> hintStyle;
    std::optional<TextStyle> textStyle;
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::function<std::optional<QString>(const QString& value)> validator;  // an error text, or none when valid
    bool autoValidate = false;
    std::function<void(const QString&)> onChanged;
    std::function<void(const QString&)> onFieldSubmitted;
    std::function<void(const std::optional<QString>&)> onSaved;
    bool readOnly = false;
    bool enabled = true;
    bool autoFocus = false;
    std::optional<int> maxLines;  // 1: one line; otherwise lines without end (Enter starts a new one)
    std::vector<TextInputFormatter> inputFormatters;
    // An amount or a count: a digit typed while the field shows 0 replaces the
    // 0 (one line only), as the keypad's digits do.
    bool numberInput = false;
    QWidget* suffix = nullptr;
    std::optional<QMargins> contentPadding;
    bool autocorrect = true;
    bool enableSuggestions = true;
    bool enableIMEPersonalizedLearning = true;
    // False for a plain amount field fed only by a keypad: no codes to put in it.
    bool testInputShortcuts = true;
};

// The register's text field: a white input with the theme's outline, its error
// text under it, and (in development) three test-input shortcuts beside it. It
// belongs to the AppForm around it, keeps its value in step with its controller,
// and asks for half-width katakana input whenever it gains the focus.
class AppTextFormField : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* fakeScanCustomer = "fake scan customer";
    static constexpr const char* fakeScanUser = "fake scan user";
    static constexpr const char* fakeScanProduct = "fake scan product";

    explicit AppTextFormField(AppTextFormFieldParams params = {}, QWidget* parent = nullptr);
    ~AppTextFormField() override;

    std::optional<QString> value() const { return value_; }
    // Sets the value as a user change would (for automatic re-checking) and the
    // controller's text when it differs (the empty text for none).
    void didChange(const std::optional<QString>& value);
    // Runs the validator; the field shows the error it gives. True when valid.
    bool validate();
    void save();
    std::optional<QString> errorText() const { return error_; }

    // The owner shows the field again with another initial value.
    void setInitialValue(const std::optional<QString>& value);

    TextEditingController* controller() const { return controller_; }
    QWidget* editor() const;
    bool isSingleLine() const { return lineEdit_ != nullptr; }
    // The shortcuts' column; null outside development.
    QWidget* testInputShortcuts() const { return shortcuts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildEditor();
    void buildShortcuts();
    void userEdited(const QString& edited);
    void controllerChanged(const QString& text);
    void setEditorText(const QString& text);
    QString editorText() const;
    void showError(const std::optional<QString>& error);
    void askForKatakana();

    AppTextFormFieldParams params_;
    QPointer<TextEditingController> controller_;
    bool ownsController_ = false;
    std::optional<QString> value_;
    std::optional<QString> error_;
    bool userChanged_ = false;
    bool autoFocusDone_ = false;
    bool syncing_ = false;
    QString lastEditorText_;
    InputBox* box_ = nullptr;
    QLineEdit* lineEdit_ = nullptr;
    QPlainTextEdit* textEdit_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QWidget* shortcuts_ = nullptr;
};

// A form: validates and saves every AppTextFormField inside it, enabled or not.
class AppForm : public QWidget {
    Q_OBJECT
public:
    explicit AppForm(QWidget* parent = nullptr) : QWidget(parent) {}
    // True when every field is valid; every field shows its own error.
    bool validate();
    void save();
};

}  // namespace pos
