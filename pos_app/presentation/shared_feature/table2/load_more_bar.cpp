/*
 * Paints the bar's background and top line by hand and leaves the spinner to a layout.
 */
#include "presentation/shared_feature/table2/load_more_bar.h"

#include <QPainter>
#include <QVBoxLayout>

#include "design_system_widgets/progress_spinner.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"

namespace pos {

LoadMoreBar::LoadMoreBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(barHeight);
    auto* layout = new QVBoxLayout(this);
    // The one pixel at the top keeps the layout clear of the line paintEvent draws there.
    layout->setContentsMargins(0, 1, 0, 0);
    // Made without a parent: adding it to the layout makes the bar its owner.
    auto* spinner = new ProgressSpinner;
    spinner->setColor(AppTheme::current().colorScheme.primary);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
}

void LoadMoreBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 1), AppColors::withOpacity(AppColors::black, 0.26));
}

}  // namespace pos
