#include "presentation/pages/authentication/login_barcode.h"

#include <string>

#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "presentation/pages/authentication/barcode_text_field.h"
#include "utils/qt_text.h"

namespace pos {

LoginBarcode::LoginBarcode(AuthCubit& auth, LoginPurpose purpose, std::function<void()> onReturn, QWidget* parent)
    : QWidget(parent), auth_(auth), purpose_(purpose), controller_(new TextEditingController(QString(), this)) {
    const S& s = S::current();
    // Every change of the code clears the last failure, before the field checks itself again.
    connect(controller_, &TextEditingController::textChanged, this, [this] { auth_.resetFailure(); });

    form_ = new AppForm;
    barcodeField_ = new BarcodeTextField(auth_, controller_);
    buttons_ = new DialogButtonRow(
        text(s.openingProcess_return()),
        [this, onReturn = std::move(onReturn)] {
            buttons_->returnButton()->setFocus();
            if (onReturn) onReturn();
        },
        text(s.sign_in()), [this] { submit(controller_->text()); });
    auto* formLayout = new QVBoxLayout(form_);
    formLayout->setContentsMargins(48, 24, 48, 32);
    formLayout->addWidget(barcodeField_, 1);
    formLayout->addWidget(buttons_);

    auto* formPage = new QWidget;
    auto* formPageLayout = new QVBoxLayout(formPage);
    formPageLayout->setContentsMargins(24, 24, 24, 0);
    formPageLayout->setSpacing(0);
    formPageLayout->addWidget(TitleWidgets::titleBand(text(s.login_title())));
    formPageLayout->addWidget(form_, 1);

    pages_ = new QStackedWidget;
    pages_->addWidget(formPage);
    pages_->addWidget(new AppLoadingWidget);

    // The scanner types into the whole dialog; its code replaces the field's. Enter alone
    // submits the code typed on the keypad.
    scanArea_ = new ScanAreaWidget(
        [this](const QString& code) {
            // Enter alone submits the code typed on the keypad.
            if (!code.isEmpty()) controller_->setText(code);
            submit(controller_->text());
        },
        pages_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scanArea_);

    subscription_ = auth_.listen([this](const AuthState& state) { render(state); });
    render(auth_.state());
}

LoginBarcode::~LoginBarcode() { controller_->disconnect(this); }

bool LoginBarcode::formShown() const { return pages_->currentIndex() == 0; }

void LoginBarcode::submit(const QString& code) { auth_.login(code.toStdString(), purpose_); }

void LoginBarcode::render(const AuthState& state) {
    const AuthState::Flags& flags = state.flags();
    const bool wasLoading = !formShown();
    pages_->setCurrentIndex(flags.isLoading ? 1 : 0);
    if (flags.isLoading) return;
    if (wasLoading) barcodeField_->focusField();
    if (flags.isFailure) {
        // Once the form is back on screen the field shows the failure.
        QTimer::singleShot(0, form_, [form = form_] { form->validate(); });
    }
}

void LoginBarcode::mousePressEvent(QMouseEvent* event) {
    // A tap on the dialog outside its controls brings the focus back to the code.
    barcodeField_->focusField();
    QWidget::mousePressEvent(event);
}

void LoginBarcode::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focused_) return;
    focused_ = true;
    barcodeField_->focusField();
}

}  // namespace pos
