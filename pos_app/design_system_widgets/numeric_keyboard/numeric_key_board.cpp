/*
 * Turns key presses into edits of a controller's text or calls to the owner's handlers. One table
 * of places drives both the making of the buttons and their geometry, and the label ties a table
 * entry to its button in keys_. The static enterDigits() and deleteLast() work out the new text
 * without touching any state; the press methods apply it. Each resize places the keys again and
 * scales their fonts.
 */
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"

#include <algorithm>

#include <QTimer>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/utils/currency.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Row, column, rows spanned, columns spanned.
struct KeyPlace {
    const char* label;
    int row, column, rows, columns;
};

// "OK" spans two rows and "00" two columns. A label is also the map key, the object name and what
// the handlers compare with, so renaming one means changing those as well.
constexpr KeyPlace places[] = {
    {"7", 0, 0, 1, 1}, {"8", 0, 1, 1, 1},  {"9", 0, 2, 1, 1},   {"AC", 0, 3, 1, 1}, {"4", 1, 0, 1, 1},
    {"5", 1, 1, 1, 1}, {"6", 1, 2, 1, 1},  {"Del", 1, 3, 1, 1}, {"1", 2, 0, 1, 1},  {"2", 2, 1, 1, 1},
    {"3", 2, 2, 1, 1}, {"OK", 2, 3, 2, 1}, {"0", 3, 0, 1, 1},   {"00", 3, 1, 1, 2},
};

bool isDigitKey(const QString& label) { return label != "AC" && label != "Del" && label != "OK"; }

QString withoutCommas(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(','));
    return digits;
}

QString grouped(int64_t amount) { return QString::fromStdString(FormatMoneyInt::formatMoney(amount)); }

}  // namespace

// controller_ is a QPointer that turns null when the controller is destroyed; the raw pointer left
// in params_ does not, so the methods use controller_.
NumericKeyBoard::NumericKeyBoard(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), controller_(params_.controller) {
    for (const KeyPlace& place : places) {
        const QString label = QString::fromLatin1(place.label);
        CustomButtonParams key;
        key.label = label;
        key.enabled = true;
        key.backgroundColor = ThemeColors::colors(AppTheme::current()).button;
        key.borderRadius = 8;
        key.padding = QMargins();
        if (isDigitKey(label)) {
            key.onPressed = [this, label] { pressDigit(label); };
        } else if (label == "Del") {
            key.onPressed = [this] { pressDelete(); };
        } else if (label == "AC") {
            key.onPressed = [this] { pressClear(); };
        } else {
            key.onPressed = [this] { pressOk(); };
        }
        auto* button = new CustomButton(std::move(key), this);
        button->setFocusPolicy(Qt::NoFocus);  // the edited field keeps the focus
        button->setObjectName(label);
        keys_.emplace(label, button);
    }
    // Needs every button in keys_ already, since placeKeys() looks them up with at(), which throws
    // for a missing label.
    placeKeys();
}

// Commas are removed before the key is appended: "1,234" and "00" give "123400", which is read as
// a number and grouped again. With a limit of 12, eleven digits still accept "0" but not "00". The
// limit applies to money input only; the grouping applies to both kinds.
std::optional<QString> NumericKeyBoard::enterDigits(const QString& text, const QString& key, bool isMoneyInput,
                                                    int maxLength) {
    const QString candidate = withoutCommas(text) + key;
    if (isMoneyInput && candidate.size() > maxLength) return std::nullopt;  // "00" is refused whole
    const std::optional<int64_t> amount = readAmount(candidate.toStdString());
    if (!amount) return std::nullopt;
    return grouped(*amount);
}

// For money, "1,234" loses its 4, becomes "1,23", then 123, and is grouped afresh. When what is
// left is no amount, the text becomes empty.
QString NumericKeyBoard::deleteLast(const QString& text, bool isMoneyInput) {
    if (text.isEmpty()) return text;
    const QString rest = text.left(text.size() - 1);
    if (!isMoneyInput) return rest;
    const std::optional<int64_t> amount = readAmount(withoutCommas(rest).toStdString());
    return amount ? grouped(*amount) : QString();
}

CustomButton* NumericKeyBoard::key(const QString& label) const {
    const auto found = keys_.find(label);
    return found == keys_.end() ? nullptr : found->second;
}

void NumericKeyBoard::pressDigit(const QString& key) {
    if (params_.onKey) {
        params_.onKey(key);
        return;
    }
    if (!controller_) return;
    // A refused key leaves the text as it was.
    if (const auto next = enterDigits(controller_->text(), key, params_.isMoneyInput, params_.maxLength)) {
        controller_->setText(*next);
    }
}

void NumericKeyBoard::pressDelete() {
    if (params_.onDelete) {
        params_.onDelete();
        return;
    }
    // After the frame in which the key was pressed has been drawn.
    QTimer::singleShot(0, this, [this] {
        // The text is read when the timer fires, so two quick presses remove two characters. The
        // controller may be gone by then, hence the test here; if the keypad goes first, the call
        // is dropped.
        if (controller_) controller_->setText(deleteLast(controller_->text(), params_.isMoneyInput));
    });
}

void NumericKeyBoard::pressClear() {
    if (params_.onActionKey) params_.onActionKey();
    if (params_.onClear) {
        params_.onClear();
    } else if (controller_) {
        controller_->clear();
    }
}

void NumericKeyBoard::pressOk() {
    if (params_.onActionKey) params_.onActionKey();
    if (params_.onOk) params_.onOk();
}

// Must stay the same formula as in placeKeys(), or callers get a size the keys do not have.
qreal NumericKeyBoard::keySide() const { return std::min<qreal>(width(), 0.85 * height()) * 0.8 / 4; }

void NumericKeyBoard::resizeEvent(QResizeEvent*) { placeKeys(); }

void NumericKeyBoard::placeKeys() {
    // The grid is a square: four keys share 80 percent of its side and five gaps the other 20. A
    // grid of 400 gives keys of 80 and gaps of 16, and "00" is 2 * 80 + 16 = 176 wide.
    const qreal grid = std::min<qreal>(width(), 0.85 * height());
    const qreal side = grid * 0.8 / 4;
    const qreal gap = grid * 0.2 / 5;
    const QPointF origin((width() - grid) / 2, (height() - grid) / 2);
    for (const KeyPlace& place : places) {
        const QRectF box(origin.x() + gap + place.column * (side + gap), origin.y() + gap + place.row * (side + gap),
                         place.columns * side + (place.columns - 1) * gap, place.rows * side + (place.rows - 1) * gap);
        keys_.at(QString::fromLatin1(place.label))->setGeometry(box.toRect());
    }
    styleKeys(side);
}

void NumericKeyBoard::styleKeys(qreal side) {
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    for (auto& [label, button] : keys_) {
        // Starts from the button's present parameters, so its handler and colours survive; only
        // the text style changes. For a side of 80, digits are 60 high and the other labels 40.
        CustomButtonParams params = button->params();
        if (isDigitKey(label)) {
            params.textStyle = styles.titleLarge.withSize(side * 0.75);
        } else if (label == "OK") {
            params.textStyle =
                styles.titleMedium.withSize(side / 2).withColor(AppColors::color(AppColors::blue)).withWeight(500);
        } else if (label == "Del") {
            params.textStyle = styles.titleLarge.withSize(side / 2).withColor(AppColors::color(AppColors::red));
        } else {
            params.textStyle = styles.titleLarge.withSize(side / 2);
        }
        button->setParams(std::move(params));
    }
}

}  // namespace pos
