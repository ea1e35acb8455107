#include "presentation/pages/check_out/page/alert_dialog_widget.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

class TitleBand : public QWidget {
public:
    explicit TitleBand(const QString& title) : title_(title) { setFixedHeight(AlertDialogWidget::kTitleHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(AlertDialogWidget::kTitleColor));
        const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(40);
        painter.setFont(style.font());
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, title_);
    }

private:
    QString title_;
};

}  // namespace

AlertDialogWidget::AlertDialogWidget(QWidget* context, const QString& message) : ModalDialog(context) {
    setObjectName(QStringLiteral("AlertDialogWidget"));
    const ThemeData& theme = AppTheme::current();
    const TextStyles styles = TextStyles::textStyles(theme);
    const S& s = S::current();
    panel()->setCornerRadius(0);

    message_ = new StyledLabel(message, styles.bodyMedium);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setContentsMargins(150, 40, 150, 40);

    CustomButtonParams close;
    close.label = QString::fromStdString(s.close());
    close.backgroundColor = ThemeColors::colors(theme).button;
    close.foregroundColor = QColor(Qt::black);
    close.textStyle = FontWeights::bold(styles.bodyLarge).withColor(Qt::black);
    close.onPressed = [this] { finish(std::nullopt); };
    closeButton_ = new CustomButton(std::move(close));

    QVBoxLayout* layout = panelLayout();
    layout->addWidget(new TitleBand(QString::fromStdString(s.notification())));
    layout->addWidget(message_);
    layout->addWidget(closeButton_, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    // As wide as the message needs beside its insets, within the window less 40 on each side.
    const qreal room = hostSize().width() - 80;
    const qreal needed = QFontMetricsF(message_->font()).horizontalAdvance(message) + 2 + 300;
    panel()->setFixedWidth(qRound(std::clamp(needed, 480.0, std::max(480.0, room))));
}

QString AlertDialogWidget::message() const { return message_->text(); }

}  // namespace pos
