/*
 * Builds the bar across the top of a screen and its usual content. TovixAppBar fills its area with
 * one colour and holds a single child. AppBarContent can be that child: it paints only a line
 * along its lower edge and sets out the back button, the actions and the trailing part from left
 * to right. The arrow and the button around it both end the nearest route through popNearestRoute.
 */
#include "design_system_widgets/app_bar/app_bar_content.h"

#include <QHBoxLayout>
#include <QPainter>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/app_bar/default_trailing.h"
#include "design_system_widgets/buttons/base_button.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/widget_support.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

HomeIcon::HomeIcon(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // The qualified call names this class's own hint, since an override further down could not be
    // reached from a constructor.
    setFixedSize(HomeIcon::sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { popNearestRoute(this); });
}

void HomeIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, AppAssets::svgPixmap(AppAssets::icBack, size(), Qt::white, devicePixelRatioF()));
}

AppBarContent::AppBarContent(const Params& params, QWidget* parent) : QWidget(parent) {
    auto* back = new QWidget;
    auto* backLayout = new QHBoxLayout(back);
    backLayout->setContentsMargins(0, 0, 0, 0);
    backLayout->setSpacing(0);
    backLayout->addWidget(new HomeIcon);
    // Only the presence of a title matters here: its text is not read, and the label shows the
    // localised "return" wording instead.
    if (params.title) {
        const TextStyle style =
            TextStyles::textStyles(AppTheme::current()).headlineSmall.withColor(Qt::white).withWeight(500);
        auto* title = new StyledLabel(QString::fromStdString(S::current().openingProcess_return()), style, Qt::white);
        title->setContentsMargins(8, 0, 8, 0);
        // A press on the words passes through the label to what lies beneath, so the text does not
        // swallow the click.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        homeTitle_ = title;
        backLayout->addWidget(title);
    }
    backButton_ = new BaseButton(BaseButton::Params{[this] { popNearestRoute(this); }, Qt::black, 0, 1, true}, back);

    auto* actions = new QWidget;
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    // Adding an action to the layout makes it a child of this row, which then deletes it.
    for (QWidget* action : params.actions) actionsLayout->addWidget(action);
    actionsLayout->addStretch();

    // The sources are used only when no trailing widget is given; DefaultTrailing throws if one it
    // needs is missing.
    trailing_ = params.trailing ? params.trailing : new DefaultTrailing(params.sources);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(0);
    layout->addWidget(backButton_);
    layout->addSpacing(16);
    // The actions and the blank stretch after them have equal factors, so they share the spare
    // width and push the trailing part to the right edge.
    layout->addWidget(actions, 1);
    layout->addStretch(1);
    layout->addWidget(trailing_);
}

QString AppBarContent::homeTitle() const {
    // Without a title the pointer is null, the cast gives null too, and the result is empty.
    const auto* title = qobject_cast<const QLabel*>(homeTitle_);
    return title ? title->text() : QString();
}

void AppBarContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(AppTheme::current().appExtension.button, 1));
    // Half a pixel up centres the pen on the last row: at height 56 it runs at 55.5 and covers 55
    // to 56.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// The theme's primary colour is read once, here, so a later theme change does not reach a bar
// already built.
TovixAppBar::TovixAppBar(QWidget* child, std::optional<QColor> color, std::optional<QSize> preferredSize,
                         QWidget* parent)
    : QWidget(parent),
      child_(child),
      color_(color.value_or(AppTheme::current().colorScheme.primary)),
      preferredSize_(preferredSize) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the height is fixed: a preferred size of 300 x 80 gives a bar 80 high that still
    // expands in width.
    setFixedHeight(TovixAppBar::sizeHint().height());
}

QSize TovixAppBar::sizeHint() const {
    return preferredSize_.value_or(QSize(QWidget::sizeHint().width(), defaultHeight));
}

void TovixAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

}  // namespace pos
