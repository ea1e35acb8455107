/*
 * Lets the user choose flyers from a grid of tiles and hands the chosen list to the caller.
 * Presses on tiles and on the apply button go to the cubit, whose states come back through
 * render(), which updates the tiles and picks one page of the stack: blank, spinner, failure or
 * grid. The Finished state stores the chosen flyers and ends the dialog, and the callback set in
 * open() then reads them. The close button ends it without going through the cubit.
 */
#include "presentation/pages/check_out/flyer/flyer_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/dialog_header_widget.h"
#include "design_system_widgets/progress_spinner.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/check_out/flyer/flyer_button.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kGap = 24;
constexpr int kBottomInset = 32;
constexpr int kHeaderHeight = 56;

}  // namespace

FlyerDialog::FlyerDialog(QWidget* context, const CheckOutScope& scope) : ModalDialog(context) {
    setObjectName(QStringLiteral("FlyerDialog"));
    const S& s = S::current();
    const double screenHeight = hostSize().height();
    const QSizeF size = DynamicSize::dynamicSize(screenHeight).checkOutDialog;
    const DynamicHeight heights = DynamicHeight::dynamicHeight(screenHeight);
    panel()->setCornerRadius(12);

    // The applying wait is a timer of the dialog: it ends with the dialog.
    FlyerCubit::Delay delay = [this](std::chrono::milliseconds wait, std::function<void()> then) {
        QTimer::singleShot(wait, this, std::move(then));
    };

    close_ =
        CustomButton::dialogButton(s.close(), AppColors::button, AppColors::black, [this] { finish(std::nullopt); });
    // The cubit does not exist yet at this point; the lambda reads it on a press, which cannot
    // come before the constructor has returned.
    apply_ = CustomButton::dialogButton(s.apply(), AppColors::primary, AppColors::white, [this] { cubit_->apply(); });
    auto* buttons = new DialogButtonRow(close_, apply_, 12);

    // Tiles as wide as the theme's flyer button, 0.9 of it high, shrunk
    // where the window leaves less room.
    const double room =
        size.height() - kHeaderHeight - heights.flyerMarginTop - kBottomInset - buttons->sizeHint().height() - kGap;
    // Two rows of 0.9 times the side plus one gap have to fit the room. With a room of 384 the
    // limit is (384 - 24) / 1.8 = 200, so a theme width of 220 is cut to 200, and two rows of 180
    // with the gap fill the 384 exactly.
    const int side = static_cast<int>(std::min(heights.flyerButtonWidth, (room - kGap) / (2 * 0.9)));
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("flyerGrid"));
    auto* tiles = new QGridLayout(box);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(kGap);
    const FlyerTemplate templates[] = {FlyerTemplate::a, FlyerTemplate::b, FlyerTemplate::c,
                                       FlyerTemplate::d, FlyerTemplate::e, FlyerTemplate::f};
    for (std::size_t i = 0; i < std::size(templates); ++i) {
        auto* tile =
            new flyer_dialog::FlyerButton(templates[i], [this](const Flyer& flyer) { cubit_->onClick(flyer); });
        tile->setFixedSize(side, static_cast<int>(side * 0.9));
        // Three tiles to a row: index 4, template e, lands in row 1, column 1.
        tiles->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
        tiles_.push_back(tile);
    }
    // The width is fixed to the tiles and their two inner gaps, 648 for a side of 200, so that the
    // layout cannot spread the columns apart.
    box->setFixedWidth(3 * side + 2 * kGap);
    grid_ = new QWidget;
    auto* gridLayout = new QVBoxLayout(grid_);
    gridLayout->setContentsMargins(0, static_cast<int>(heights.flyerMarginTop), 0, 0);
    gridLayout->addWidget(box, 0, Qt::AlignHCenter | Qt::AlignTop);
    gridLayout->addStretch(1);

    spinnerPage_ = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage_);
    spinnerLayout->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    failure_ = new QLabel;
    failure_->setObjectName(QStringLiteral("flyerFailure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    failure_->setFont(TextStyles::textStyles(AppTheme::current()).bodyLarge.font());
    nothing_ = new QWidget;
    body_ = new QStackedWidget;
    // A stacked widget shows the first page added to it, so the blank one leads and is what stands
    // there until render() picks another.
    for (QWidget* page : std::initializer_list<QWidget*>{nothing_, spinnerPage_, failure_, grid_})
        body_->addWidget(page);

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(0, 0, 0, kBottomInset);
    layout->setSpacing(0);
    layout->addWidget(new DialogHeaderWidget(QStringLiteral("チラシ"), false));
    layout->addWidget(body_, 1);
    layout->addWidget(buttons);
    // At least 40 of the window's width and height stay free: in a window 800 wide, a themed width
    // of 900 becomes 760.
    panel()->setFixedSize(std::min(qRound(size.width()), hostSize().width() - 40),
                          std::min(qRound(size.height()), hostSize().height() - 40));

    // Made after the widgets because render() uses the tiles, the pages and the failure label. The
    // direct call to render() shows the state the cubit starts in, which the listener may not be
    // told about.
    cubit_ = std::make_unique<FlyerCubit>(scope.flyers, scope.callsFor(this), std::move(delay));
    listening_ = cubit_->listen([this](const FlyerState& state) { render(state); });
    render(cubit_->state());
}

// Cancelled first, so that no state reaches render() while the members it uses are being
// destroyed.
FlyerDialog::~FlyerDialog() { listening_.cancel(); }

FlyerDialog* FlyerDialog::open(QWidget* context, const CheckOutScope& scope, Done done) {
    auto* dialog = new FlyerDialog(context, scope);
    debugLog()->info("flyer dialog: open");
    // The callback holds a guarded pointer, so a dialog destroyed before the callback runs is
    // reported as closed without a choice instead of being read.
    QPointer<FlyerDialog> self(dialog);
    dialog->openWith([self, done = std::move(done)](ModalDialog::Result result) {
        if (!done) return;
        // The result only tells apply from close; the flyers themselves come from the dialog. An
        // empty list is still passed as a value, which the caller can tell from nullopt.
        if (result && self) {
            done(self->chosen_);
        } else {
            done(std::nullopt);
        }
    });
    return dialog;
}

// The label keeps its last message after another page is shown, so the current page decides
// whether the text counts.
QString FlyerDialog::failureText() const { return body_->currentWidget() == failure_ ? failure_->text() : QString(); }

bool FlyerDialog::showsSpinner() const { return body_->currentWidget() == spinnerPage_; }

void FlyerDialog::render(const FlyerState& state) {
    // The tiles hear every state, not just Loaded: while loading or after a failure they drop
    // their flyers and are disabled.
    for (flyer_dialog::FlyerButton* tile : tiles_) tile->render(state);
    if (std::holds_alternative<flyer_state::Loading>(state)) {
        body_->setCurrentWidget(spinnerPage_);
    } else if (const auto* failed = std::get_if<flyer_state::Failure>(&state)) {
        failure_->setText(QString::fromStdString(failed->outcome.failure));
        body_->setCurrentWidget(failure_);
    } else if (std::holds_alternative<flyer_state::Loaded>(state)) {
        body_->setCurrentWidget(grid_);
    } else if (const auto* finished = std::get_if<flyer_state::Finished>(&state)) {
        // Stored before finish(), because the callback from open() reads the list when the dialog
        // ends.
        chosen_ = finished->chosenFlyers;
        finish(1);
    } else {
        // A state that matches none of the cases above shows the blank page.
        body_->setCurrentWidget(nothing_);
    }
}

}  // namespace pos
