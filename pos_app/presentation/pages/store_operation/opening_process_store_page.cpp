/*
 * Builds the opening form, checks what was entered and hands it to the cubit, then follows the
 * cubit's states. One text controller holds the amount for both the field and the keypad, and the
 * same kind of reading yields the field's message and the figure sent on. A press on the check
 * button validates, passes the day, raises the loading overlay and starts the store. render() then
 * lifts the overlay once storing ends, and either shows the failure and lets the cashier try
 * again, or hands over to navigation.
 */
#include "presentation/pages/store_operation/opening_process_store_page.h"

#include <chrono>
#include <string>

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/store_operation/opening_process_app_bar.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Counts characters of the field's text, so separators take up room too: eight digits grouped by
// commas, as in 12,345,678, are ten characters and still fit.
constexpr int kMaxTypedLength = 11;
constexpr int kMaxKeypadDigits = 8;
constexpr int kKeypadSide = 430;

// The day is taken in the machine's local zone, not UTC: at UTC+9, an instant of 20:00 UTC already
// gives the next day's date.
QString dayText(std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy/MM/dd"));
}

TextStyle labelStyle() {
    return TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(26).withWeight(500).withColor(Qt::black);
}

// A label with the required-field badge beside it.
QWidget* requiredLabel(const std::string& label) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new StyledLabel(text(label), labelStyle()));
    layout->addWidget(new RequireWidget);
    layout->addStretch();
    return row;
}

// An edit that is too long is refused whole, not cut: with a limit of 11, a paste that makes 12
// characters leaves the old text and cursor as they were.
TextInputFormatter atMost(int characters) {
    return [characters](const TextEditingValue& oldValue, const TextEditingValue& edited) {
        return QString::fromStdString(edited.text).size() > characters ? oldValue : edited;
    };
}

TextInputFormatter withoutWhitespace() {
    return [](const TextEditingValue&, const TextEditingValue& edited) {
        TextEditingValue value = edited;
        std::erase_if(value.text, [](unsigned char c) { return std::isspace(c) != 0; });
        return value;
    };
}

}  // namespace

// The clock is read once, so both days come from the same instant. They are fixed from then on: a
// page left open past midnight still offers the days it was made with.
ChooseDate::ChooseDate(const Clock& clock, QWidget* parent) : QWidget(parent) {
    const auto now = clock.now();
    const QStringList options{dayText(now - std::chrono::seconds(86'400)), dayText(now)};
    debugLog()->debug("opening page: the days offered are [{}]", options.join(QStringLiteral(", ")).toStdString());

    box_ = new QComboBox;
    box_->setIconSize(QSize(24, 24));
    const QIcon calendar(AppAssets::svgPixmap(QString::fromLatin1(AppAssets::icCalendar), QSize(24, 24)));
    for (const QString& option : options) box_->addItem(calendar, option);
    // The options run from yesterday to today, so index 1 is today; reordering them would change
    // the default day.
    box_->setCurrentIndex(1);
    box_->setFont(labelStyle().withWeight(400).withSize(22).font());
    box_->setMinimumHeight(56);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
}

QStringList ChooseDate::options() const {
    QStringList all;
    for (int i = 0; i < box_->count(); ++i) all << box_->itemText(i);
    return all;
}

QString ChooseDate::selected() const { return box_->currentText(); }

// The scope is only read here: the page keeps its own shares of the navigation and the login, and
// the cubit's background calls are tied to this page as their context.
OpeningProcessStorePage::OpeningProcessStorePage(const StoreDayScope& scope, QWidget* parent)
    : QWidget(parent),
      navigation_(scope.navigation),
      auth_(scope.auth),
      cubit_(std::make_unique<OpeningProcessStoreCubit>(scope.appBarServices.registers,
                                                        scope.withdrawalServices.activityLogs, scope.callsFor(this))) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(AppColors::white));
    setPalette(palette);
    const S& s = S::current();

    // Field and keypad both work on this controller, so a key press shows in the field without
    // further wiring. It is the page's child and starts at "0", not empty.
    amount_ = new TextEditingController(QStringLiteral("0"), this);

    AppTextFormFieldParams amountParams;
    amountParams.controller = amount_;
    amountParams.maxLines = 1;
    amountParams.autoValidate = true;
    amountParams.autocorrect = false;
    amountParams.enableSuggestions = false;
    amountParams.enableIMEPersonalizedLearning = false;
    amountParams.textStyle = labelStyle().withWeight(400).withSize(26);
    amountParams.inputFormatters = {atMost(kMaxTypedLength), withoutWhitespace(),
                                    &MoneyFormatTextInputFormatter::formatEditUpdate};
    amountParams.numberInput = true;
    // The message and the stored amount come from the same reading.
    amountParams.validator = [](const QString& value) -> std::optional<QString> {
        const auto reading = OpeningAmountReading::read(value.toStdString());
        // An empty message means the amount is accepted; no value tells the field that there is no
        // error.
        if (reading.message.empty()) return std::nullopt;
        return text(reading.message);
    };
    amountField_ = new AppTextFormField(std::move(amountParams));
    // Filled from the keypad: the field takes no pointer input.
    amountField_->editor()->setAttribute(Qt::WA_TransparentForMouseEvents);

    date_ = new ChooseDate(*scope.clock);

    form_ = new AppForm;
    auto* formLayout = new QVBoxLayout(form_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(16);
    formLayout->addWidget(requiredLabel(s.openingProcess_date()));
    formLayout->addWidget(date_);
    formLayout->addSpacing(32);
    formLayout->addWidget(requiredLabel(s.openingProcess_exchangedMoney()));
    formLayout->addWidget(amountField_);
    keptNote_ = new StyledLabel(text(s.openingProcess_float_kept()), labelStyle().withWeight(400).withSize(18));
    keptNote_->setWordWrap(true);
    // Hidden explicitly, because showing the page would otherwise show this child as well.
    // render() also takes the hidden note as the sign that the kept float has not been applied
    // yet.
    keptNote_->hide();
    formLayout->addWidget(keptNote_);
    formLayout->addStretch();

    NumericKeyBoard::Params keypadParams;
    keypadParams.controller = amount_;
    keypadParams.isMoneyInput = true;
    keypadParams.maxLength = kMaxKeypadDigits;
    keypad_ = new NumericKeyBoard(std::move(keypadParams));
    keypad_->setFixedSize(kKeypadSide, kKeypadSide);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(70, 24, 70, 0);
    middle->setSpacing(96);
    middle->addWidget(form_, 1);
    middle->addWidget(keypad_, 0, Qt::AlignTop);

    failure_ = new StyledLabel(QString(),
                               labelStyle().withWeight(400).withSize(20).withColor(QColor::fromRgba(AppColors::error)));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->hide();

    CustomButtonParams back;
    back.label = text(s.openingProcess_return());
    back.iconAsset = QString::fromLatin1(AppAssets::icBack);
    back.iconAlignment = IconAlignment::start;
    back.onPressed = [this] { auth_->logout(); };
    return_ = new CustomButton(std::move(back));

    CustomButtonParams check;
    check.label = text(s.check_peripherals());
    check.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    check.iconAlignment = IconAlignment::end;
    check.onPressed = [this] { checkPeripherals(); };
    check_ = new CustomButton(std::move(check));

    auto* buttons = new DialogButtonRow(return_, check_);
    buttons->setContentsMargins(70, 0, 70, 24);

    auto* title = new QWidget;
    auto* titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(70, 24, 70, 0);
    titleLayout->addWidget(TitleWidgets::titleBand(text(s.mainMenu_openingProcess())));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // No menu state is passed, so the bar's content is not rebuilt while the page is open, and the
    // user's name is left out.
    layout->addWidget(new OpeningProcessAppBar(scope.appBarServices, scope.worker, scope.clock, nullptr, false));
    layout->addWidget(title);
    layout->addLayout(middle, 1);
    layout->addWidget(failure_);
    layout->addSpacing(16);
    layout->addWidget(buttons);

    // Comes after all the widgets are made, since render() uses the buttons, both labels, the
    // field and the keypad without null checks. It comes before readKeptFloat(), so that the float
    // read there reaches render().
    subscription_ = cubit_->listen([this](const OpeningProcessStoreState& state) { render(state); });
    cubit_->readKeptFloat();
    debugLog()->info("opening page: open");
}

// Listening stops first, so no state reaches render() while the page is being torn down. The
// overlay is dismissed here for a page destroyed while still storing, when render() can no longer
// do it.
OpeningProcessStorePage::~OpeningProcessStorePage() {
    subscription_.cancel();
    if (loading_) loading_->dismiss();
}

// Ignored while a store is running or after the opening has finished, so one opening is not sent
// twice. The day goes to the cubit before editUserInfo(), which is given only the amount.
void OpeningProcessStorePage::checkPeripherals() {
    if (cubit_->state().isStoring || finished_) return;
    if (!form_->validate()) return;
    cubit_->changeDate(date_->selected().toStdString());
    const auto reading = OpeningAmountReading::read(amount_->text().toStdString());
    if (!reading.amount) return;  // the field shows why
    // Raised before the store starts, so that the overlay already exists when render() hears the
    // end, however soon that comes.
    loading_ = showOverlay([] { return new LoadingIndicator; }, this);
    cubit_->editUserInfo(*reading.amount);
}

// Runs on each state the cubit reports and may see the same outcome again, so the one-time steps
// guard themselves: the kept float by its hidden note, the overlay by being reset, the hand-over
// by finished_. Both buttons stay off while storing and after success, and come back on after a
// failure.
void OpeningProcessStorePage::render(const OpeningProcessStoreState& state) {
    check_->setEnabled(!state.isStoring && !state.isNext());
    return_->setEnabled(!state.isStoring && !state.isNext());
    failure_->setText(text(state.outcome.failure));
    failure_->setVisible(state.outcome.failed());
    // isHidden() looks at the note's own flag, not at whether the page is on screen, so the float
    // is applied once even if it arrives before the page is shown.
    if (state.keptFloat && keptNote_->isHidden()) {
        // An opening after a logout: the day's float stands and takes no other figure.
        amount_->setText(QString::fromStdString(FormatMoneyInt::formatMoney(*state.keptFloat)));
        amountField_->setEnabled(false);
        keypad_->setEnabled(false);
        keptNote_->show();
    }
    // The overlay must stay up while storing; what follows is for a state at rest, whether stored,
    // failed or not yet started.
    if (state.isStoring) return;
    if (loading_) {
        loading_->dismiss();
        loading_.reset();
    }
    if (state.isNext() && !finished_) {
        // The authorized section opens on the check-in list: this page pushes none.
        finished_ = true;
        navigation_->finishOpening();
    }
}

}  // namespace pos
