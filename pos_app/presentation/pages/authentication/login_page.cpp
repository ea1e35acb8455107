/*
 * Lays out the full-page login and moves on when its login holder changes its authorised state.
 * The page remembers the last value of isAuthorized(), so a repeated state is ignored; a change
 * first dismisses the overlay and then, without a failure, picks the next route by option number.
 */
#include "presentation/pages/authentication/login_page.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "design_system_widgets/tovix_logo.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/store_operation/opening_process_app_bar.h"
#include "utils/notification/overlay_support.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Taken off both sides, so the outlined box is 552 pixels narrower than the page.
constexpr int kSideMargin = 276;
constexpr int kLogoGap = 112;

// A box with the primary colour's outline and 8-pixel corners around `child`.
class OutlinedBox : public QWidget {
public:
    explicit OutlinedBox(QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        // The alignment keeps the child at its own preferred size in the middle; without it the
        // layout would stretch the child to fill the box.
        layout->addWidget(child, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::current().colorScheme.primary, 1));
        // The half-pixel inset puts the centre of the 1-pixel pen on pixel centres, so the
        // straight edges stay sharp under antialiasing and are not cut off at the widget's border.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

}  // namespace

void navigateToNextLoginPageOnArgument(QWidget* context, int optionNumber) {
    switch (optionNumber) {
        case 2:
            // Replacing drops the login page from the stack, while the push for option 3 leaves it
            // underneath. Without a navigator around the context neither does anything.
            if (Navigator* navigator = Navigator::of(context)) navigator->pushReplacement(routes::checkoutPage);
            break;
        case 3:
            if (Navigator* navigator = Navigator::of(context)) navigator->push(routes::closedStorePage);
            break;
        case 4:
            debugLog()->debug("Cash Inspection ");
            break;
        case 5:
            debugLog()->debug("Practice");
            break;
        case 6:
            debugLog()->debug("Setting");
            break;
        default:
            break;
    }
}

LoginPage::LoginPage(const SessionScope& scope, int optionNumber, QWidget* parent)
    : QWidget(parent), optionNumber_(optionNumber), auth_(scope.newAuthCubit(this)) {
    // A plain child widget paints no background of its own, so whatever lies behind would show
    // through.
    setAutoFillBackground(true);
    auto* button = new QPushButton(QString::fromStdString(S::current().sign_in()));
    button->setProperty("buttonKind", QStringLiteral("filled"));
    button->setFont(TextStyles::textStyles(AppTheme::current()).titleLarge.font());
    signIn_ = button;  // pressing it starts nothing: the login happens elsewhere

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addStretch();
    bodyLayout->addWidget(new TovixLogo, 0, Qt::AlignHCenter);
    bodyLayout->addSpacing(kLogoGap);
    bodyLayout->addWidget(new OutlinedBox(signIn_));
    bodyLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OpeningProcessAppBar(scope.appBarServices, scope.worker, scope.clock, nullptr, false));
    layout->addWidget(body, 1);

    subscription_ = auth_->listen([this](const AuthState& state) {
        if (state.isAuthorized() == wasAuthorized_) return;  // only a change of variant
        // Stored before the overlay and the navigator are called, so a further state arriving
        // during those calls is compared with the new value.
        wasAuthorized_ = state.isAuthorized();
        if (auto overlay = OverlaySupport::of(this)) overlay->dismiss();
        if (!state.flags().isFailure) navigateToNextLoginPageOnArgument(this, optionNumber_);
    });
}

// The callback uses the page, so it is ended before any part of the page is destroyed.
LoginPage::~LoginPage() { subscription_.cancel(); }

}  // namespace pos
